#!/usr/bin/env python3
"""The autosave end to end: the real vamplet on Qt's offscreen platform, an edit typed into it,
SIGKILL, and `vamplet-cli recover` finding what it left; two copies keep to their own files."""
import os
import signal
import subprocess
import sys
import time
import unittest

from program_folder import ProgramInAFolder

VAMPLET = CLI = None
DEADLINE_S = 60


class RecoveryEndToEndTest(ProgramInAFolder):
    def start(self, title, runtime=None):
        """The program in the working folder that holds chords.crd, typing `title` as the
        song's title once it has read the file; `runtime` replaces its runtime folder."""
        return self.launch(VAMPLET, {"VAMPLET_TEST_TYPE_TITLE": title}, runtime)

    def autosave_of(self, process, title):
        """Waits until the recovery file of `process` holds `title`; returns its path."""
        wanted = ("T:%s\r\n" % title).encode()
        deadline = time.monotonic() + DEADLINE_S
        while time.monotonic() < deadline:
            self.assertIsNone(process.poll(), "vamplet ended early")
            for name in os.listdir(self.recovery) if os.path.isdir(self.recovery) else []:
                if name.endswith(".crd") and ".%d-" % process.pid in name:
                    path = os.path.join(self.recovery, name)
                    with open(path, "rb") as f:
                        if f.read().startswith(wanted):
                            return path
            time.sleep(0.1)
        self.fail("no recovery file of %r appeared within %d s" % (title, DEADLINE_S))

    def kill(self, process):
        process.send_signal(signal.SIGKILL)
        process.wait()

    def recover(self, *args):
        return subprocess.run([CLI, "recover", *args], env=self.env, capture_output=True,
                              text=True, timeout=30)

    def listed(self):
        result = self.recover("--list")
        self.assertEqual(result.returncode, 0, result.stderr)
        return [line.split("\t") for line in result.stdout.splitlines()]

    def test_an_edit_survives_sigkill_and_recover_writes_it_out(self):
        process = self.start("Typed before the crash")
        path = self.autosave_of(process, "Typed before the crash")
        self.kill(process)

        rows = self.listed()
        self.assertEqual(len(rows), 1)
        name, written, songs, original = rows[0]
        self.assertEqual(name, os.path.basename(path))
        self.assertTrue(name.startswith("chords."))
        self.assertRegex(written, r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$")
        self.assertEqual((songs, original), ("1", os.path.join(self.work, "chords.crd")))
        # The chord file itself was never written by the autosave.
        with open(os.path.join(self.work, "chords.crd"), "rb") as f:
            self.assertEqual(f.read(), b"T:On disk\r\n. C |\r\n")

        out = os.path.join(self.work, "rescued.crd")
        result = self.recover(name, "-o", out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, "rb") as f:
            self.assertTrue(f.read().startswith(b"T:Typed before the crash\r\n"))
        # An existing file is replaced only when asked to.
        self.assertEqual(self.recover(name, "-o", out).returncode, 1)
        self.assertEqual(self.recover(name, "-o", out, "--force").returncode, 0)
        self.assertEqual(self.recover("nothing.crd", "-o", out).returncode, 1)

        self.assertEqual(self.recover("--discard", name).returncode, 0)
        self.assertEqual(self.listed(), [])
        self.assertEqual(os.listdir(self.recovery), [])

    def test_two_running_copies_keep_to_their_own_files(self):
        first = self.start("First copy")
        # The chord file's lock lives in the runtime folder: with one of its own the second
        # copy opens the file without asking, and only the autosave's own files are shared.
        second = self.start("Second copy", os.path.join(self.tmp.name, "second_runtime"))
        first_file = self.autosave_of(first, "First copy")
        second_file = self.autosave_of(second, "Second copy")
        self.assertNotEqual(first_file, second_file)
        # Both still run: nothing is left over, and nothing of theirs can be discarded.
        self.assertEqual(self.listed(), [])
        self.assertEqual(self.recover("--discard", os.path.basename(first_file)).returncode, 1)

        self.kill(second)
        self.assertEqual([row[0] for row in self.listed()], [os.path.basename(second_file)])
        with open(first_file, "rb") as f:
            self.assertTrue(f.read().startswith(b"T:First copy\r\n"))


if __name__ == "__main__":
    VAMPLET, CLI = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1])
