#!/usr/bin/env python3
"""Runs `vamplet-cli convert` on the interchange fixtures and checks its files, messages and exit codes."""
import os
import subprocess
import sys
import tempfile
import unittest

CLI = None
FIXTURES = None
SAMPLE = None


def convert(*args, stdin=None):
    return subprocess.run([CLI, "convert", *args], input=stdin, capture_output=True, timeout=60)


def fixture(name):
    return os.path.join(FIXTURES, name)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class ConvertCommandTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def out(self, name):
        return os.path.join(self.tmp.name, name)

    def test_imports_by_extension_and_reports_approximations_on_stderr(self):
        for source, expected in (("odd_spellings.cho", "odd_spellings.crd"),
                                 ("plain_chart.txt", "plain_chart.crd"),
                                 ("standards.html", "standards.crd")):
            target = self.out(expected)
            result = convert(fixture(source), target)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(read(target), read(fixture(expected)), source)
        result = convert(fixture("odd_spellings.cho"), self.out("x.crd"))
        self.assertIn(b"vamplet-cli convert: Imported 1 song. 4 chords play otherwise than "
                      b"written.\n", result.stderr)
        self.assertIn(b"\n  Odd Spellings: Gm9b5 is played as Gm7b5\n", result.stderr)

    def test_what_was_left_out_is_reported_and_the_songs_still_come_in(self):
        result = convert(fixture("forgiving.cho"), self.out("x.crd"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"  {metronome}\n", result.stderr)
        self.assertTrue(os.path.exists(self.out("x.crd")))

    def test_standard_input_and_output_take_the_format_from_options(self):
        result = convert("-", "-", "--from", "cho", "--to", "crd",
                         stdin=read(fixture("grid_repeats.cho")))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, read(fixture("grid_repeats.crd")))
        # A chord file on standard input, written as ChordPro.
        result = convert("-", "-", "--from", "crd", "--to", "cho",
                         stdin=read(fixture("grid_repeats.crd")))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"{start_of_grid}\n| {Intro} D . . | A7 . . |", result.stdout)

    def test_the_sample_collection_plays_the_same_after_a_trip_through_chordpro(self):
        cho, crd = self.out("sample.cho"), self.out("sample.crd")
        self.assertEqual(convert(SAMPLE, cho).returncode, 0)
        self.assertEqual(convert(cho, crd).returncode, 0)

        def events(path, song):
            result = subprocess.run([CLI, "events", path, "--song", str(song), "--intro",
                                     "--fill"], capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            # Highlights address chart positions, which a rewritten chart moves.
            return [line for line in result.stdout.splitlines() if " select " not in line]

        song = 1
        while True:
            before = subprocess.run([CLI, "events", SAMPLE, "--song", str(song)],
                                    capture_output=True, timeout=60)
            if before.returncode != 0:
                break
            self.assertEqual(events(crd, song), events(SAMPLE, song), "song %d" % song)
            song += 1
        self.assertGreater(song, 3)

    def test_a_midi_file_is_the_performance_export_writes(self):
        direct, via = self.out("direct.mid"), self.out("via.mid")
        result = convert(fixture("standards.html"), direct, "--song", "2", "--intro")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(convert(fixture("standards.html"), self.out("s.crd")).returncode, 0)
        exported = subprocess.run([CLI, "export", self.out("s.crd"), "-o", via, "--song", "2",
                                   "--intro"], capture_output=True, timeout=60)
        self.assertEqual(exported.returncode, 0, exported.stderr)
        self.assertTrue(read(direct).startswith(b"MThd"))
        self.assertEqual(read(direct), read(via))
        result = convert(fixture("standards.html"), direct, "--song", "3")
        self.assertEqual(result.returncode, 2)

    def test_broken_input_exits_1_with_one_sentence_and_writes_nothing(self):
        for name in ("empty.cho", "junk.pro", "scrambled.html", "no_songs.cho", "missing.cho"):
            target = self.out("never.crd")
            result = convert(fixture(name), target)
            self.assertEqual(result.returncode, 1, name)
            lines = result.stderr.decode("utf-8").splitlines()
            self.assertEqual(len(lines), 1, result.stderr)
            self.assertTrue(lines[0].startswith("vamplet-cli convert: ") and
                            lines[0].endswith("."), lines[0])
            self.assertFalse(os.path.exists(target), name)

    def test_musicxml_comes_in_and_goes_out(self):
        for source in ("lead_sheet.musicxml", "lead_sheet.mxl"):
            target = self.out("lead.crd")
            result = convert(fixture(source), target)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(read(target), read(fixture("lead_sheet.crd")), source)
        # Out as MusicXML and in again: the same chart.
        xml = self.out("waltz.musicxml")
        result = convert(fixture("form.crd"), xml)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"<score-partwise", read(xml))
        result = convert(xml, "-", "--to", "crd")
        self.assertEqual(result.returncode, 0, result.stderr)
        # The score's key of no sharps or flats comes back as the info line.
        self.assertEqual(result.stdout.replace(b"I:Key C\r\n", b"I:\r\n"), read(fixture("form.crd")))
        result = convert("-", "-", "--from", "mxl", "--to", "crd",
                         stdin=read(fixture("lead_sheet.mxl")))
        self.assertEqual(result.stdout, read(fixture("lead_sheet.crd")))
        # A broken score is an error with one sentence; one song only goes out as MusicXML.
        broken = self.out("broken.musicxml")
        with open(broken, "wb") as f:
            f.write(b"<score-partwise><part>")
        result = convert(broken, self.out("never.crd"))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertIn(b"cannot be read as MusicXML", result.stderr)
        self.assertFalse(os.path.exists(self.out("never.crd")))
        self.assertEqual(convert(fixture("form.crd"), xml, "--song", "2").returncode, 2)
        self.assertEqual(convert(fixture("form.crd"), self.out("a.mxl")).returncode, 2)

    def test_usage_errors_exit_2(self):
        for args in ((), (fixture("grid_repeats.cho"),),
                     ("-", self.out("a.crd")),
                     (fixture("grid_repeats.cho"), "-"),
                     (fixture("grid_repeats.cho"), self.out("a.txt")),
                     (fixture("grid_repeats.cho"), self.out("a.crd"), "--from", "doc"),
                     (fixture("grid_repeats.cho"), self.out("a.crd"), "--to"),
                     (self.out("a.mid"), self.out("a.crd")),
                     (fixture("grid_repeats.cho"), self.out("a.mid"), "--channel", "17")):
            result = convert(*args)
            self.assertEqual(result.returncode, 2, args)
            self.assertIn(b"usage: vamplet-cli convert IN OUT", result.stderr)


if __name__ == "__main__":
    CLI, FIXTURES, SAMPLE = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1])
