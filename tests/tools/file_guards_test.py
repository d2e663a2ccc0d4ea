#!/usr/bin/env python3
"""vamplet-cli around files it should not harm or wait for: a chord file a window holds, a
write-protected one, a pipe in a file's place, a damaged recovery sidecar, and notices that hold
a NUL or would name the window's controls."""
import json
import os
import stat
import subprocess
import sys
import tempfile
import unittest

CLI = None


def run(*args, env=None, timeout=30):
    return subprocess.run([CLI, *args], capture_output=True, timeout=timeout, env=env)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def fnv1a(data):
    h = 14695981039346656037
    for b in data:
        h ^= b
        h = (h * 1099511628211) % (1 << 64)
    return h


class FileGuardsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.path("runtime"),
                        XDG_STATE_HOME=self.path("state"))
        os.mkdir(self.path("runtime"))
        write(self.path("in.cho"), b"{title: Converted}\n[C]La [G]la\n")

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.tmp.name, name)

    def hold_as_a_window(self, chord_file):
        """Writes the lock a Vamplet window takes, owned by this (running) test process."""
        folder = os.path.join(self.path("runtime"), "vamplet")
        os.makedirs(folder, mode=0o700, exist_ok=True)
        full = os.path.realpath(chord_file).encode()
        write(os.path.join(folder, "%016x.lock" % fnv1a(full)),
              b"%d\n\n\n%s\n" % (os.getpid(), full))

    def test_convert_leaves_a_file_a_window_holds_or_that_is_protected_unless_forced(self):
        held = self.path("held.crd")
        write(held, b"T:The window's\r\n")
        self.hold_as_a_window(held)
        protected = self.path("protected.crd")
        write(protected, b"T:Protected\r\n")
        os.chmod(protected, 0o444)
        for target, reason in ((held, b"is open in Vamplet (process %d)" % os.getpid()),
                               (protected, b"is write-protected")):
            with self.subTest(target=target):
                before = read(target)
                result = run("convert", self.path("in.cho"), target, env=self.env)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(reason, result.stderr)
                self.assertIn(b"add --force", result.stderr)
                self.assertEqual(read(target), before)
                result = run("convert", self.path("in.cho"), target, "--force", env=self.env)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(read(target).startswith(b"T:Converted\r\n"))
        # A file no window holds is written as before.
        result = run("convert", self.path("in.cho"), self.path("free.crd"), env=self.env)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_pipe_or_folder_in_a_files_place_is_named_at_once(self):
        os.mkfifo(self.path("pipe.crd"))
        os.mkdir(self.path("folder.crd"))
        os.symlink(self.path("gone.crd"), self.path("link.crd"))
        for name, what in (("pipe.crd", b"a named pipe (FIFO)"), ("folder.crd", b"a folder"),
                           ("link.crd", b"a link to \"%s\", which does not exist" %
                            self.path("gone.crd").encode())):
            for args in (("songs", self.path(name)), ("events", self.path(name)),
                         ("convert", self.path(name), self.path("out.cho"))):
                with self.subTest(args=args):
                    result = run(*args, timeout=10)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    said = (json.loads(result.stdout)["error"].encode() if args[0] == "songs"
                            else result.stderr)
                    self.assertIn(b"Cannot open \"%s\": it is %s." % (self.path(name).encode(), what),
                                  said)

    def test_notices_are_whole_and_speak_of_the_command_line(self):
        write(self.path("nul.crd"), b"T:First\r\nT:Second\r\nQ:99999\x00abc\r\n")
        result = run("events", self.path("nul.crd"))
        self.assertEqual(result.returncode, 1)
        message = result.stderr.decode()
        self.assertIn("the tempo value 99999\u2400abc lies outside -32768 to 32767. Only the songs "
                      "up to that line were read; correct that line to read the rest.\n", message)

        write(self.path("fast.crd"), b"T:Fast\r\nQ:5000\r\nB:40\r\n.C|\r\n")
        write(self.path("wide.crd"), b"T:Wide\r\nB:40\r\n.C|\r\n")
        write(self.path("prose.crd"), b"{title: Not ours}\n")
        for name, words in (("fast.crd", "change it in the song's file (a chord file's Q: line)."),
                            ("wide.crd", "in the song's file (a chord file's B: line)."),
                            ("prose.crd", "'vamplet-cli convert' reads ChordPro")):
            with self.subTest(name=name):
                result = run("events", self.path(name))
                self.assertEqual(result.returncode, 1)
                message = result.stderr.decode()
                self.assertIn(words, message)
                for window in ("drag", "press Play", "File >", "Settings >", "Help >"):
                    self.assertNotIn(window, message)

    def test_a_recovered_collection_with_a_damaged_sidecar_is_listed(self):
        folder = os.path.join(self.path("state"), "vamplet", "recovery")
        os.makedirs(folder)
        write(os.path.join(folder, "lost.crd"), b"T:Still here\r\n")
        write(os.path.join(folder, "lost.json"), b"{damaged")
        write(os.path.join(folder, "named.crd"), b"T:Named\r\n")
        write(os.path.join(folder, "named.json"),
              b'{"original": "/songs/a\\u0000b.crd", "session": "1-2", "pid": 1}')
        result = run("recover", "--list", env=self.env)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = sorted(result.stdout.decode().splitlines())
        self.assertEqual(len(lines), 2, lines)
        self.assertTrue(lines[0].startswith("lost.crd\t") and lines[0].endswith("\t1\t(unknown origin)"),
                        lines[0])
        self.assertTrue(lines[1].endswith("\t1\t/songs/a\u2400b.crd"), lines[1])
        result = run("recover", "lost.crd", "-o", self.path("rescued.crd"), env=self.env)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("rescued.crd")), b"T:Still here\r\n")


if __name__ == "__main__":
    CLI = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
