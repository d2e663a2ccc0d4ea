"""vamplet-cli play in real time: a missing port, the click port, and Ctrl-C ending a repeat."""
import os
import signal
import subprocess
import tempfile
import time

from cli_checks import CLI, check, finish, run


def catches_ctrl_c(pid):
    """True once the process has its own handler for SIGINT (the SigCgt mask of /proc)."""
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("SigCgt:"):
                    return int(line.split()[1], 16) & (1 << (signal.SIGINT - 1)) != 0
    except OSError:
        pass
    return False


def wait_until(condition, seconds):
    """Polls `condition` until it holds or `seconds` have passed; its last answer."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() >= deadline:
            return condition()
        time.sleep(0.005)
    return True


with tempfile.TemporaryDirectory() as work:
    chords = os.path.join(work, "two.crd")
    with open(chords, "wb") as f:
        f.write(b"T:Export\r\nB:3\r\nQ:100\r\nlyrics\r\n.C,G7|Bbm7{f},,F#dim|\r\n.Ab|\r\n")

    # Port item 0 sends the chord port nothing.
    r = run("play", chords, "--port", "99")
    check(r.returncode == 2 and "ports" in r.stderr, "play to a missing port: " + r.stderr)
    # Without clicks nothing opens the built-in synthesizer, so a machine without sound says
    # nothing; with clicks, a failure says what failed and that playing goes on.
    r = run("play", chords, "--port", "0", "--stop-at", "100")
    check(r.returncode == 0 and r.stderr == "", "play without clicks opens no port: " + r.stderr)
    r = run("play", chords, "--port", "0", "--intro", "--stop-at", "100")
    check(r.returncode == 0 and (r.stderr == "" or (
        "built-in synthesizer" in r.stderr and "without clicks" in r.stderr)),
        "a failed click port is explained: " + r.stderr)

    # A repeat never ends by itself: Ctrl-C, from the moment the program listens for it, ends
    # it cleanly with exit 0.
    player = subprocess.Popen([CLI, "play", chords, "--port", "0", "--repeat"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    listening = wait_until(lambda: catches_ctrl_c(player.pid) or player.poll() is not None, 10)
    check(listening and player.poll() is None, "play listens for Ctrl-C while it repeats")
    player.send_signal(signal.SIGINT)
    try:
        player.communicate(timeout=10)
        check(player.returncode == 0, "play stops on Ctrl-C with exit 0: %d" % player.returncode)
    except subprocess.TimeoutExpired:
        player.kill()
        player.communicate()
        check(False, "play did not stop on Ctrl-C")

finish()
