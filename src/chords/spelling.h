// Spelling notes and chords: the one table of pitch names, black keys, moving a spelled note
// or chord, writing a chord's symbol, and which accidentals a key writes.
#pragma once

#include <cstdint>

#include "chords/chord_types.h"
#include "chords/spelled_chord.h"
#include "core/text.h"

namespace vamplet {

// How black keys are written: C# or Db.
enum class Accidentals { Sharps, Flats };

// Whether MIDI note `note` (or pitch class, 0 or above) is a black key: C#, D#, F#, G#, A#.
bool IsBlackKey(int note);

// `pitch` (0..11) moved by `semitones`, again 0..11; a pitch below 0 (no chord) stays as it is.
int16_t ShiftRoot(int16_t pitch, int semitones);

// A note as a chart writes it: its pitch class and the sign after its letter.
struct SpelledNote {
  int16_t pitch = -1;     // 0..11
  int8_t accidental = 0;  // -1 flat, 0 none, +1 sharp
};

// `note` moved by `semitones`: a white key is written plain, a black key with the sign of
// `blackKeys`. Nothing moves at 0 semitones, so a chart played untransposed keeps its spelling.
SpelledNote Transposed(SpelledNote note, int semitones, Accidentals blackKeys);

// The name of a pitch class (0..11): "C", "C#" or "Db", ... "B".
Text PitchName(int16_t pitch, Accidentals blackKeys);

// The name of `note` as written: its letter and sign when they name its pitch ("Db", "Cb",
// "E#"), else the pitch's most usual name (C#, Eb, F#, Ab, Bb for the black keys).
Text NoteName(SpelledNote note);

// `chord` moved by `semitones`, root and on-bass as Transposed moves a note, so a chord
// message names them as the key they land in writes them.
SpelledChord TransposedChord(SpelledChord chord, int semitones, Accidentals blackKeys);

// "F#m7", "Bb/D": the root and on-bass named by NoteName, the type's name from the table; an
// empty text for no chord.
Text ChordSymbol(const SpelledChord& chord, const ChordTypeTable& types);

// A key: its tonic (0..11) and whether it is minor.
struct Key {
  int16_t tonic = 0;
  bool minor = false;
  bool operator==(const Key&) const = default;
};

// The accidentals the key signature of `key` writes: flats for F, Bb, Eb, Ab, Db, Gb and the
// minor keys d, g, c, f, bb, eb; sharps for every other key (C and a minor included).
Accidentals KeyAccidentals(Key key);

// "Ab", "C#m": the tonic as its own key signature writes it, "m" for a minor key.
Text KeyName(Key key);

// How a chord moved by `semitones` from a song in `key` spells its black keys: as the key it
// lands in writes them.
Accidentals TargetAccidentals(Key key, int semitones);

}  // namespace vamplet
