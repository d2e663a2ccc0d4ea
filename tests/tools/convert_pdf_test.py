#!/usr/bin/env python3
"""Runs `vamplet-cli convert IN OUT.pdf` and reads the PDF back through pdftotext and pdfinfo:
titles, chords in order, the table of contents, the set-list sheet, page size, errors."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

CLI = None
SAMPLE = None


def convert(*args):
    return subprocess.run([CLI, "convert", *args], capture_output=True, text=True, timeout=60)


def pdf_text(path, page=None):
    """The text in reading order, line by line as the page shows it."""
    pages = ["-f", str(page), "-l", str(page)] if page else []
    return subprocess.run(["pdftotext", "-layout", *pages, path, "-"], capture_output=True,
                          text=True, check=True).stdout


def pdf_info(path):
    return subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout


def page_count(path):
    return int(re.search(r"Pages:\s+(\d+)", pdf_info(path)).group(1))


def long_song(lines):
    """A chord file of two songs; the first so long it runs over pages. Each chart line opens
    with the brace text rN and has the lyric "lyric N" under it."""
    names = ["C", "Dm7", "Em", "F#m7b5", "G7", "Bb", "Am", "E7(b9)"]
    chords, chart = [], []
    for n in range(lines):
        row = [names[(4 * n + m) % len(names)] for m in range(4)]
        chords += row
        chart.append(". {r%d} %s |" % (n, " | ".join(row)))
        chart.append("lyric %d" % n)
    text = "T:Long Song\r\nC:Writer\r\nB:4\r\nQ:100\r\nR:Rock\r\n" + "\r\n".join(chart)
    text += "\r\nT:Short Song\r\nB:3\r\nQ:90\r\nI:Piano only\r\n. G , , D7 | G |\r\n"
    return text, chords


class ConvertPdfTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name, content=None):
        path = os.path.join(self.tmp.name, name)
        if content is not None:
            with open(path, "w", newline="") as f:
                f.write(content)
        return path

    def test_songbook_has_contents_every_chord_in_order_and_lyrics_beside_their_line(self):
        text, chords = long_song(70)
        crd = self.path("long.crd", text)
        out = self.path("book.pdf")
        result = convert(crd, out)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        pages = page_count(out)
        self.assertGreater(pages, 3)
        contents = pdf_text(out, 1)
        self.assertIn("Contents", contents)
        self.assertRegex(contents, r"Long Song\s+2")
        self.assertRegex(contents, r"Short Song\s+%d" % pages)
        self.assertIn("Short Song", pdf_text(out, pages))
        # Every chord, in order: the chord words of the whole text are exactly the chart's.
        words = pdf_text(out).split()
        self.assertEqual([w for w in words if w in set(chords)], chords)
        # Each lyric stands on the page of its chart line.
        for page in range(2, pages):
            page_text = pdf_text(out, page)
            for n in re.findall(r"lyric (\d+)", page_text):
                self.assertRegex(page_text, r"\br%s\b" % n, "page %d, line %s" % (page, n))

    def test_one_song_and_paper_size(self):
        text, _ = long_song(2)
        out = self.path("song.pdf")
        result = convert(self.path("two.crd", text), out, "--song", "2", "--paper", "letter")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("612 x 792", pdf_info(out))
        printed = pdf_text(out)
        self.assertIn("Short Song", printed)
        self.assertIn("Piano only", printed)
        self.assertNotIn("Long Song", printed)
        self.assertNotIn("Contents", printed)
        self.assertIn("595 x 842", pdf_info(self.convert_sample("--song", "1")))

    def convert_sample(self, *args):
        out = self.path("sample.pdf")
        result = convert(SAMPLE, out, *args)
        self.assertEqual(result.returncode, 0, result.stderr)
        return out

    def test_set_list_songs_and_sheet(self):
        text, _ = long_song(2)
        crd = self.path("two.crd", text)
        setlist = self.path("evening.setlist", "Short Song\nNobody's Song\nLong Song\n")
        out = self.path("set.pdf")
        result = convert(crd, out, "--set-list", setlist)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Nobody's Song", result.stderr)
        printed = pdf_text(out)
        self.assertLess(printed.index("Short Song"), printed.index("Long Song"))

        sheet = self.path("sheet.pdf")
        result = convert(crd, sheet, "--set-list", setlist, "--sheet", "--transpose", "+2")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(page_count(sheet), 1)
        lines = [line.split() for line in pdf_text(sheet).splitlines()]
        rows = [line for line in lines if line and line[0] in ("1", "2")]
        # Position, title, key as played (its last chord G, two semitones up), tempo, style
        # and setup.
        self.assertEqual(rows[0][:5], ["1", "Short", "Song", "A", "90"])
        self.assertIn("Piano", rows[0])
        self.assertEqual(rows[1][:3], ["2", "Long", "Song"])
        self.assertIn("100", rows[1])
        self.assertIn("Rock", rows[1])

    def test_errors_are_one_sentence(self):
        text, _ = long_song(2)
        crd = self.path("two.crd", text)
        for args, status, words in (
                (["--song", "9"], 1, "there is no song 9"),
                (["--sheet"], 2, "--sheet needs --set-list"),
                (["--paper", "a5"], 2, "--paper takes a4 or letter"),
                (["--fill"], 2, "no option of a PDF"),
                (["--set-list", self.path("missing.setlist")], 1, "missing.setlist")):
            result = convert(crd, self.path("x.pdf"), *args)
            self.assertEqual(result.returncode, status, args)
            self.assertIn(words, result.stderr, args)
            self.assertFalse(os.path.exists(self.path("x.pdf")), args)


if __name__ == "__main__":
    CLI, SAMPLE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
