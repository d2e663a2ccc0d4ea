"""What the vamplet-cli test scripts share: the program under test, checks that collect
failures instead of stopping at the first, and the summary that sets the exit status."""
import subprocess
import sys

CLI = sys.argv[1] if len(sys.argv) > 1 else ""
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True, timeout=60)


def finish():
    """Prints the failures and exits 1, or prints ok."""
    if failures:
        print("\n".join(failures))
        sys.exit(1)
    print("ok")
