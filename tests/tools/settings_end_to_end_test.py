#!/usr/bin/env python3
"""The settings files end to end: the real vamplet on Qt's offscreen platform, settings chosen
in it as a user would, then SIGKILL or SIGTERM; and two copies that each change one setting."""
import json
import os
import signal
import struct
import subprocess
import sys
import time
import unittest

from program_folder import ProgramInAFolder

VAMPLET = None
DEADLINE_S = 60


class SettingsEndToEndTest(ProgramInAFolder):
    def start(self, choose, title=None, runtime=None):
        """The program in the working folder, choosing the menu items and check boxes named in
        `choose` (and first typing `title` as the song's title) once it has started."""
        variables = {"VAMPLET_TEST_CHOOSE": ",".join(choose)}
        if title:
            variables["VAMPLET_TEST_TYPE_TITLE"] = title
        return self.launch(VAMPLET, variables, runtime)

    def preferences(self):
        try:
            with open(os.path.join(self.work, "vamplet.json"), encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def repeat_checked(self):
        """The Repeat check box as rifflo.CFG stores it: its last 16-bit field."""
        try:
            with open(os.path.join(self.work, "rifflo.CFG"), "rb") as f:
                data = f.read()
        except OSError:
            return False
        return len(data) >= 22 and struct.unpack("<h", data[-2:])[0] == 1

    def wait_for(self, condition, processes, what):
        deadline = time.monotonic() + DEADLINE_S
        while time.monotonic() < deadline:
            for process in processes:
                self.assertIsNone(process.poll(), "vamplet ended early")
            if condition():
                return
            time.sleep(0.05)
        self.fail("%s did not happen within %d s" % (what, DEADLINE_S))

    def end(self, process, number):
        process.send_signal(number)
        return process.wait(timeout=DEADLINE_S)

    def leftovers(self):
        return [name for name in os.listdir(self.work) if ".tmp-" in name]

    def test_settings_chosen_a_moment_before_sigkill_survive(self):
        process = self.start(["transposeUpAction", "transposeUpAction", "seamlessAction",
                              "Repeat"])
        self.wait_for(lambda: self.preferences().get("transpose") == 2
                      and self.preferences().get("seamlessRepeat") is True
                      and self.repeat_checked(), [process], "writing the chosen settings")
        self.assertEqual(self.end(process, signal.SIGKILL), -signal.SIGKILL)
        self.assertEqual(self.preferences().get("transpose"), 2)
        self.assertTrue(self.repeat_checked())
        self.assertEqual(self.leftovers(), [])

    def test_sigterm_keeps_the_edit_and_the_settings_and_ends_cleanly(self):
        process = self.start(["transposeUpAction"], title="Typed before TERM")
        # The title was typed just before the item was chosen; the autosave is not due yet.
        self.wait_for(lambda: self.preferences().get("transpose") == 1, [process],
                      "writing the transposition")
        self.assertEqual(self.preferences().get("windowGeometry", ""), "")
        self.assertEqual(self.end(process, signal.SIGTERM), 0)

        kept = [name for name in os.listdir(self.recovery) if name.endswith(".crd")]
        self.assertEqual(len(kept), 1, kept)
        with open(os.path.join(self.recovery, kept[0]), "rb") as f:
            self.assertTrue(f.read().startswith(b"T:Typed before TERM\r\n"))
        # The window's place is noted as the program ends: the settings were written then too.
        self.assertNotEqual(self.preferences().get("windowGeometry", ""), "")
        self.assertEqual(self.preferences().get("transpose"), 1)

    def test_two_copies_keep_each_others_changes(self):
        first = self.start(["transposeUpAction"])
        second = self.start(["seamlessAction"], runtime=os.path.join(self.tmp.name, "second"))
        self.wait_for(lambda: self.preferences().get("transpose") == 1
                      and self.preferences().get("seamlessRepeat") is True, [first, second],
                      "both copies' settings in the file")
        self.assertEqual(self.end(second, signal.SIGTERM), 0)
        self.assertEqual(self.end(first, signal.SIGHUP), 0)
        self.assertEqual(self.preferences().get("transpose"), 1)
        self.assertIs(self.preferences().get("seamlessRepeat"), True)


if __name__ == "__main__":
    VAMPLET = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
