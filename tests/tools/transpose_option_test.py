"""vamplet-cli events and export with --transpose: every chord moved, nothing else changed."""
import os
import tempfile

import mido

from cli_checks import CLI, check, finish, run


def note_ons(lines):
    """(time, note) of every chord note-on line "T chord 9c NN VV"."""
    out = []
    for line in lines:
        parts = line.split()
        if parts[1] == "chord" and len(parts) == 5 and parts[2].startswith("9"):
            out.append((parts[0], int(parts[3], 16)))
    return out


def keys(lines):
    return [int(k) for line in lines if " keys " in line and not line.endswith("keys -")
            for k in line.split()[2].split(",")]


with tempfile.TemporaryDirectory() as work:
    chords = os.path.join(work, "song.crd")
    with open(chords, "wb") as f:
        f.write("T:Café\r\nB:2\r\nQ:125\r\nLyrics C D E\r\n.C,Bbm7|F#dim,B|{Fill} Ab/C,Emaj7|\r\n"
                .encode("utf-8"))

    base = run("events", chords, "--fill")
    check(base.returncode == 0, "events exits 0: " + base.stderr)
    base_lines = base.stdout.splitlines()

    # With 0 everything is byte for byte as without the option; "+2" reads as 2.
    check(run("events", chords, "--fill", "--transpose", "0").stdout == base.stdout, "0 changes nothing")
    check(run("events", chords, "--fill", "--transpose", "+2").stdout ==
          run("events", chords, "--fill", "--transpose", "2").stdout, "+2 is 2")

    for shift in range(-6, 7):
        r = run("events", chords, "--fill", "--transpose", str(shift))
        check(r.returncode == 0, "--transpose %d exits 0: %s" % (shift, r.stderr))
        lines = r.stdout.splitlines()
        moved = note_ons(lines)
        written = note_ons(base_lines)
        check(len(moved) == len(written) and len(lines) == len(base_lines),
              "--transpose %d: as many events" % shift)
        check(all(t == u and (n - m - shift) % 12 == 0 for (t, n), (u, m) in zip(moved, written)),
              "--transpose %d: every note moved by the shift at its time" % shift)
        check(all(36 <= k <= 59 for k in keys(lines)), "--transpose %d: keys on the keyboard" % shift)
        # Highlights, clock, Start, Stop and clicks are those of the written chart.
        same = [l for l in lines if " chord 9" not in l and " chord 8" not in l and " keys " not in l]
        base_same = [l for l in base_lines
                     if " chord 9" not in l and " chord 8" not in l and " keys " not in l]
        check(same == base_same, "--transpose %d: everything else unchanged" % shift)

    # The exported file's chord events name the moved chords.
    out = os.path.join(work, "down.mid")
    r = run("export", chords, "-o", out, "--transpose", "-3")
    check(r.returncode == 0, "export exits 0: " + r.stderr)
    track = mido.MidiFile(out).tracks[1]
    roots = [m.data[3] for m in track if m.type == "sequencer_specific"]
    # A, G, D#, G#, F, C#: C, Bb, F#, B, Ab, E moved down three, spelt as the live chord
    # message spells them.
    check(roots == [0x36, 0x35, 0x42, 0x45, 0x34, 0x41], "chord roots: %s" % [hex(x) for x in roots])

    for value in ["7", "-7", "x", "2.5", "+-2", ""]:
        r = run("events", chords, "--transpose", value)
        check(r.returncode == 2 and "--transpose" in r.stderr,
              "--transpose %r is refused: %d %s" % (value, r.returncode, r.stderr))
    r = run("events", chords, "--transpose")
    check(r.returncode == 2 and "needs a value" in r.stderr, "--transpose without a value")

finish()
