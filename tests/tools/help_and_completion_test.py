#!/usr/bin/env python3
"""vamplet-cli --version and --help, and the bash completion that offers its commands."""
import re
import subprocess
import sys
import unittest

CLI = VERSION = COMPLETION = None


def cli(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True, timeout=30)


def complete(*words):
    """The completion function's answer for the command line `vamplet-cli WORDS`, the last
    word being the one under the cursor."""
    script = ('source "$1"; shift; COMP_WORDS=(vamplet-cli "$@"); COMP_CWORD=$#; '
              '_vamplet_cli; printf "%s\\n" "${COMPREPLY[@]}"')
    result = subprocess.run(["bash", "-c", script, "bash", COMPLETION, *words],
                            capture_output=True, text=True, timeout=30, check=True)
    return set(result.stdout.split())


class HelpAndVersionTest(unittest.TestCase):
    def test_version_names_the_build_version(self):
        result = cli("--version")
        self.assertEqual((result.returncode, result.stdout), (0, "vamplet-cli %s\n" % VERSION))

    def test_help_and_usage_errors(self):
        for args, status, stream in [(["--help"], 0, "stdout"), (["-h"], 0, "stdout"),
                                     ([], 2, "stderr"), (["--versio"], 2, "stderr")]:
            with self.subTest(args=args):
                result = cli(*args)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn("usage: vamplet-cli COMMAND", getattr(result, stream))

    def test_help_explains_every_command_and_option(self):
        text = cli("--help").stdout
        for command in ["songs", "events", "export", "ports", "play"]:
            self.assertRegex(text, r"(?m)^  %s\b" % command)
        for option in ["--song", "--select", "--fingering", "--channel", "--intro", "--fill",
                       "--repeat", "--seamless", "--no-chords", "--stop-at", "--port", "-o",
                       "--version", "--follow", "--follow-ticks"]:
            self.assertRegex(text, r"(?m)^\s+%s\b.*\S" % re.escape(option))


class CompletionTest(unittest.TestCase):
    def test_the_script_registers_a_completion(self):
        result = subprocess.run(["bash", "-c", 'source "$1"; complete -p vamplet-cli', "bash",
                                 COMPLETION], capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("-F _vamplet_cli vamplet-cli", result.stdout)

    def test_offers_every_command_the_help_names(self):
        commands = set(re.findall(r"(?m)^  ([a-z]+) ", cli("--help").stdout))
        self.assertTrue(commands)
        self.assertLessEqual(commands | {"--help", "--version"}, complete(""))

    def test_offers_each_commands_own_options(self):
        shared = {"--song", "--select", "--fingering", "--channel", "--intro", "--fill",
                  "--repeat", "--seamless", "--no-chords", "--stop-at"}
        for command, own in [("events", {"--follow-ticks"}), ("export", {"-o"}),
                             ("play", {"--port", "--follow"})]:
            with self.subTest(command=command):
                self.assertEqual(complete(command, "song.crd", "-"), shared | own)
        self.assertEqual(complete("export", "song.crd", "--fingering", ""), set("01234"))
        self.assertEqual(complete("songs", "-"), set())


if __name__ == "__main__":
    CLI, VERSION, COMPLETION = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1])
