"""vamplet-cli play in real time: a missing port, the click port, and Ctrl-C, SIGTERM and SIGHUP
ending a repeat."""
import os
import signal
import subprocess
import tempfile
import time

from cli_checks import CLI, check, finish, run


def catches(pid, number):
    """True once the process has its own handler for signal `number` (the SigCgt mask of
    /proc)."""
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("SigCgt:"):
                    return int(line.split()[1], 16) & (1 << (number - 1)) != 0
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

    # A repeat never ends by itself: Ctrl-C, and the requests to end that kill and a closed
    # terminal send, from the moment the program listens for them, end it cleanly with exit 0.
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        name = signal.Signals(number).name
        player = subprocess.Popen([CLI, "play", chords, "--port", "0", "--repeat"],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        listening = wait_until(lambda: catches(player.pid, number) or player.poll() is not None,
                               10)
        check(listening and player.poll() is None, "play listens for %s while it repeats" % name)
        player.send_signal(number)
        try:
            player.communicate(timeout=10)
            check(player.returncode == 0,
                  "play stops on %s with exit 0: %d" % (name, player.returncode))
        except subprocess.TimeoutExpired:
            player.kill()
            player.communicate()
            check(False, "play did not stop on %s" % name)

finish()
