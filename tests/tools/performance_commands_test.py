"""vamplet-cli events and export on a small chord file; the MIDI file is read back with mido."""
import os
import resource
import subprocess
import tempfile

import mido

from cli_checks import CLI, check, finish, run


with tempfile.TemporaryDirectory() as work:
    chords = os.path.join(work, "two.crd")
    with open(chords, "wb") as f:
        f.write(b"T:Export\r\nB:3\r\nQ:100\r\nlyrics\r\n.C,G7|Bbm7{f},,F#dim|\r\n.Ab|\r\n"
                b"T:Silent\r\nQ:0\r\n.C|\r\n")

    # events: timing and formats of the lines.
    r = run("events", chords, "--channel", "3", "--fingering", "1")
    check(r.returncode == 0, "events exits 0: " + r.stderr)
    lines = r.stdout.splitlines()
    check(lines[0] == "0.000 select 9 4", "first highlight: " + lines[0])
    check(lines[1] == "0.000 chord FA", "Start follows: " + lines[1])
    check("0.000 chord 92 24 64" in lines, "C on channel 3 in three fingers")
    check("0.000 keys 36,40,43" in lines, "keys of C")
    clocks = [l for l in lines if l.endswith(" chord F8")]
    check(len(clocks) == 3 * 24 * 3, "three measures of clock: %d" % len(clocks))
    check(clocks[1].startswith("25.000 "), "tick period at 100: " + clocks[1])
    check(lines[-2].endswith(" chord FC") and lines[-1] == lines[-2].split()[0] + " select 0 0",
          "Stop then the restored selection: %s" % lines[-2:])

    for args, status in [
        (["events", chords, "--repeat"], 2),
        (["events", chords, "--channel", "17"], 2),
        (["events", chords, "--bogus"], 2),
        (["events", chords, "--song", "3"], 2),
        (["events", os.path.join(work, "missing.crd")], 1),
        (["events", chords, "--song", "2"], 1),
        (["export", chords], 2),
        (["events", chords, "--keyboard", "casio"], 2),
        (["events", chords, "--chords", "full"], 2),
        (["events", chords, "--control-channel", "0"], 2),
    ]:
        r = run(*args)
        check(r.returncode == status and r.stderr.strip(),
              "%s: exit %d (%s)" % (" ".join(args[2:]) or args[0], r.returncode, r.stderr))

    r = run("events", chords, "--repeat", "--stop-at", "6000")
    check(r.returncode == 0 and r.stdout.count("chord FA") == 2, "repeat until the Stop time")
    # Seamless: one Start and one Stop, the clock on one grid across the loop.
    r = run("events", chords, "--repeat", "--seamless", "--stop-at", "5990")
    clocks = [float(l.split()[0]) for l in r.stdout.splitlines() if l.endswith(" chord F8")]
    check(r.returncode == 0 and r.stdout.count("chord FA") == 1 and
          r.stdout.count("chord FC") == 1, "seamless: one Start, one Stop")
    check(clocks == [25.0 * i for i in range(240)], "seamless: 216 clocks a pass, then 24")

    # A chord of unknown type is named once on standard error; standard output is as before.
    unknown = os.path.join(work, "unknown.crd")
    with open(unknown, "wb") as f:
        f.write(b"T:Unknown\r\nB:2\r\nQ:125\r\n.Bbm9,C|Bbm9|C7x|\r\n")
    r = run("events", unknown)
    check(r.returncode == 0 and r.stderr.splitlines() == [
        "vamplet-cli: Bbm9 plays as Bb (unknown chord type m9); see \"Chord names Vamplet "
        "does not know\" in Vamplet's help",
        "vamplet-cli: C7x plays as C (unknown chord type 7x); see \"Chord names Vamplet does "
        "not know\" in Vamplet's help"],
        "unknown chord types: " + r.stderr)
    check(" chord F8" in r.stdout and "vamplet-cli" not in r.stdout, "events still printed")

    # A chart line of 8,192 measures: some 900,000 events, written as they come rather than
    # held, so the command stays within 64 MB of data however long the chart.
    long_line = os.path.join(work, "long.crd")
    with open(long_line, "wb") as f:
        f.write(b"T:Long\r\nB:4\r\nQ:120\r\n." + b"C|" * 8192 + b"\r\n")

    def limit_data():
        resource.setrlimit(resource.RLIMIT_DATA, (64 << 20, 64 << 20))

    # AddressSanitizer maps its shadow memory as data, so under it the bound cannot be set: the
    # events are still checked, the bound is the normal build's.
    sanitized = b"libasan" in subprocess.run(["ldd", CLI], stdout=subprocess.PIPE).stdout
    if sanitized:
        print("SKIPPED: the 64 MB bound of a long chart line (AddressSanitizer build)")
    r = subprocess.run([CLI, "events", long_line], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       preexec_fn=None if sanitized else limit_data, timeout=120)
    check(r.returncode == 0 and r.stdout.count(b" select ") == 8193,
          "events of a long chart line within 64 MB: exit %d, %s" % (r.returncode, r.stderr[-300:]))

    # export
    out = os.path.join(work, "out.mid")
    r = run("export", chords, "-o", out, "--intro", "--fill", "--channel", "2")
    check(r.returncode == 0, "export exits 0: " + r.stderr)
    midi = mido.MidiFile(out)
    check(midi.type == 1 and midi.ticks_per_beat == 480 and len(midi.tracks) == 3, "layout")

    def absolute(track):
        tick = 0
        for message in track:
            tick += message.time
            yield tick, message

    conductor = list(absolute(midi.tracks[0]))
    tempos = [m.tempo for _, m in conductor if m.type == "set_tempo"]
    check(tempos == [600000], "tempo 100: %s" % tempos)
    signatures = [(m.numerator, m.denominator) for _, m in conductor if m.type == "time_signature"]
    check(signatures == [(3, 4)], "time signature: %s" % signatures)
    markers = [(t, m.text) for t, m in conductor if m.type == "marker"]
    # The count-in takes one measure; each measure's marker stands at its first clock.
    check(markers == [(1440, "C,G7"), (2880, "Bbm7{f},,F#dim"), (4320, "Ab")],
          "markers: %s" % markers)

    chord_track = list(absolute(midi.tracks[1]))
    notes_on = [(t, m.note) for t, m in chord_track if m.type == "note_on"]
    check(all(m.channel == 1 for _, m in chord_track if m.type in ("note_on", "note_off")),
          "chord notes on channel 2")
    check(notes_on[:3] == [(1440, 36), (1440, 40), (1440, 43)], "C at Start: %s" % notes_on[:3])
    # G7 comes one clock (20 ticks) ahead of its beat.
    check((1900, 43) in notes_on, "G7 one clock ahead of beat 2")
    ons = sum(1 for _, m in chord_track if m.type == "note_on")
    offs = sum(1 for _, m in chord_track if m.type == "note_off")
    check(ons == offs and ons > 0, "every note released: %d on, %d off" % (ons, offs))
    chord_events = [(t, tuple(m.data)) for t, m in chord_track if m.type == "sequencer_specific"]
    expected = [
        (1440, (0x43, 0x7B, 0x01, 0x31, 0, 0x7F, 0x7F)),    # C
        (1900, (0x43, 0x7B, 0x01, 0x35, 19, 0x7F, 0x7F)),   # G7
        (2860, (0x43, 0x7B, 0x01, 0x27, 10, 0x7F, 0x7F)),   # Bbm7
        (3820, (0x43, 0x7B, 0x01, 0x44, 17, 0x7F, 0x7F)),   # F#dim
        (4300, (0x43, 0x7B, 0x01, 0x26, 0, 0x7F, 0x7F)),    # Ab
    ]
    check(chord_events == expected, "chord events: %s" % chord_events)

    clicks = [(t, m.type) for t, m in absolute(midi.tracks[2])
              if m.type in ("note_on", "note_off")]
    check(all(m.channel == 9 and m.note == 60 for _, m in absolute(midi.tracks[2])
              if m.type in ("note_on", "note_off")), "clicks on channel 10, key 60")
    count_in = [(0, "note_on"), (20, "note_off"), (480, "note_on"), (500, "note_off"),
                (960, "note_on"), (980, "note_off")]
    fill = [(2880 + 480 * b + d, k) for b in range(3) for d, k in ((0, "note_on"), (20, "note_off"))]
    check(clicks == count_in + fill, "count-in and fill clicks: %s" % clicks)

    # Keyboard profiles: section and chord messages, one "chord" line each with all its bytes,
    # and the same messages as SysEx events of the exported file.
    marked = os.path.join(work, "marked.crd")
    with open(marked, "wb") as f:
        f.write(b"T:Marked\r\nB:2\r\nQ:125\r\n.{Intro}C#m|{Main B}Db/F|\r\n")
    profile = ["--keyboard", "yamaha", "--chords", "exact"]
    r = run("events", marked, *profile)
    check(r.returncode == 0, "events with a profile exits 0: " + r.stderr)
    lines = r.stdout.splitlines()
    sysex = [l for l in lines if " chord F0 " in l]
    expected_sysex = [
        "0.000 chord F0 43 7E 00 00 7F F7",       # Intro, before Start
        "0.000 chord F0 43 7E 02 41 08 7F 7F F7",  # C#m
        "920.000 chord F0 43 7E 00 09 7F F7",     # Main B, two clocks before its bar line
        "940.000 chord F0 43 7E 02 22 00 34 7F F7",  # Db over F
    ]
    check(sysex == expected_sysex, "yamaha messages: %s" % sysex)
    check(lines.index("0.000 chord F0 43 7E 00 00 7F F7") < lines.index("0.000 chord FA"),
          "the intro is chosen before Start")
    check(not [l for l in lines if " chord 9" in l], "exact chords send no notes")

    r = run("events", marked, "--keyboard", "korg", "--control-channel", "5", "--chord-channel",
            "6", "--chords", "exact")
    lines = r.stdout.splitlines()
    check("0.000 chord C4 50" in lines and "920.000 chord C4 54" in lines,
          "korg program changes on the control channel")
    check("940.000 chord 95 1D 64" in lines, "korg: the on-bass F below Db on the chord channel")

    r = run("events", marked)
    check(r.returncode == 0 and " chord F0" not in r.stdout, "generic sends no SysEx")

    out = os.path.join(work, "marked.mid")
    r = run("export", marked, "-o", out, *profile)
    check(r.returncode == 0, "export with a profile exits 0: " + r.stderr)
    midi = mido.MidiFile(out)
    # 125 beats a minute at 480 ticks a beat: one tick a millisecond.
    exported = [(t, [0xF0, *m.data, 0xF7]) for t, m in absolute(midi.tracks[1]) if m.type == "sysex"]
    predicted = [(round(float(l.split()[0])), [int(b, 16) for b in l.split()[2:]]) for l in sysex]
    check(exported == predicted, "exported SysEx: %s" % exported)
    # Beside each chord message the file sounds the chord's notes on the chord channel, so an
    # ordinary player plays it; --exact-only leaves them out, as events shows the keyboard's
    # messages.
    notes = [(t, m.channel, m.note) for t, m in absolute(midi.tracks[1])
             if m.type == "note_on" and m.velocity > 0]
    check(notes[:3] == [(0, 0, 37), (0, 0, 40), (0, 0, 44)] and (940, 0, 29) in notes,
          "exported chord notes: %s" % notes)
    r = run("export", marked, "-o", out, "--exact-only", *profile)
    check(r.returncode == 0, "export --exact-only exits 0: " + r.stderr)
    check(not [m for m in mido.MidiFile(out).tracks[1] if m.type == "note_on"],
          "--exact-only exports the chord messages alone")
    r = run("events", marked, "--exact-only", *profile)
    check(r.returncode == 2, "--exact-only belongs to export: exit %d" % r.returncode)

finish()
