"""vamplet-cli events --follow-ticks: the performance on a keyboard's clock sends what the
program's own clock sends, clock, Start and Stop left out, each message at its clock; the input
ports that play --follow takes."""
import os
import subprocess
import sys
import tempfile
import unittest

CLI = sys.argv[1] if __name__ == "__main__" else ""

CHART = (b"T:Lead\r\nB:3\r\nQ:100\r\n.{Intro}C,G7|{Main B}Bbm7{f},,F#dim|\r\n"
         b".{Fill}Ab,,Eb/G|{Ending}C|\r\n")


def events(*args):
    return subprocess.run([CLI, "events", *args], capture_output=True, text=True, timeout=60)


def body(line):
    return line.split(" ", 1)[1]


class FollowTicksTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.chart = os.path.join(cls.work.name, "lead.crd")
        with open(cls.chart, "wb") as f:
            f.write(CHART)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_same_messages_in_the_same_order_as_the_own_clock_sends(self):
        # A ritardando from 10 to 40 ms a clock, longer than the song.
        times, t = [], 0.0
        for i in range(400):
            t += 10 + 30 * i / 399
            times.append("%.3f" % t)
        ticks = ",".join(times)
        for options in [[], ["--fill", "--fingering", "1"], ["--select", "30:2"],
                        ["--keyboard", "yamaha"], ["--keyboard", "korg", "--chords", "exact"],
                        ["--transpose", "-2", "--channel", "5"]]:
            with self.subTest(options=options):
                own = events(self.chart, *options)
                followed = events(self.chart, *options, "--follow-ticks", ticks)
                self.assertEqual(followed.returncode, 0, followed.stderr)
                expected = [body(l) for l in own.stdout.splitlines()
                            if body(l) not in ("chord F8", "chord FA", "chord FC")]
                self.assertEqual([body(l) for l in followed.stdout.splitlines()], expected)
                # Every message leaves at the time of a clock (or of the Start).
                stamps = {"0.000"} | set(times)
                for line in followed.stdout.splitlines():
                    self.assertIn(line.split(" ")[0], stamps, line)

    def test_transport_items_and_usage_errors(self):
        r = events(self.chart, "--follow-ticks", "25,50:stop,60:spp=12,70:continue,95")
        self.assertEqual(r.returncode, 0, r.stderr)
        keys = [l for l in r.stdout.splitlines() if " keys " in l and not l.endswith("-")]
        # Twelve sixteenths are the second measure's first beat: Bbm7 sounds at Continue.
        self.assertEqual(keys[-1].split(" ")[0], "70.000")
        for bad in ["", "20,x", "20,10", "20:pause", "20:spp=-1"]:
            with self.subTest(bad=bad):
                r = events(self.chart, "--follow-ticks", bad)
                self.assertEqual(r.returncode, 2)
                self.assertIn("--follow-ticks", r.stderr)
                self.assertEqual(r.stdout, "")


    def test_input_ports_and_a_missing_input(self):
        r = subprocess.run([CLI, "ports", "--inputs"], capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        for number, line in enumerate(r.stdout.splitlines(), 1):
            self.assertRegex(line, r"^%d\t\S" % number)
        r = subprocess.run([CLI, "play", self.chart, "--port", "0", "--follow", "999"],
                           capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 2)
        self.assertIn("no input port 999", r.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
