// Chord names as other chart formats spell them, mapped onto the 34 chord types of a chart.
#pragma once

#include <optional>
#include <vector>

#include "core/text.h"

namespace vamplet {

struct MappedChord {
  Text symbol;            // as a chart writes it: root as spelt, the type's name, "/bass"
  int16_t root = 0;       // 0 = C ... 11 = B
  int8_t accidental = 0;  // as written after the root letter: -1 flat, 0 none, +1 sharp
  int16_t type = 0;       // index into the chord type table
  int16_t bass = -1;      // a slash chord's bass note, -1 none
  int8_t bassAccidental = 0;
  bool nearest = false;  // no alias names the suffix: the type keeping most of its function
  bool Exact() const { return !nearest; }
};

// Maps a chord name such as "Bbmaj7", "F#-7", "C6/9", "G7/B" or "Dø". The root is a letter
// A-G (or H for B) with an optional #, b, ♯ or ♭, as NoteSpelling::Imported reads it.
// Nothing when `name` is not a chord name at all. A suffix that no alias names becomes the
// type that keeps the chord's function: its third and seventh first, then the alterations
// written, the fifth, the other extensions. With `transpose`, the chord is moved by that many
// semitones (see TransposedChord).
std::optional<MappedChord> MapChordName(const Text& name, int transpose = 0);

// The chord moved by `semitones`, its new root and bass spelt with sharps going up and flats
// going down, as transposed charts are.
MappedChord TransposedChord(const MappedChord& chord, int semitones);

// The import report's line for a chord that is not played as written, else empty. A slash
// chord of a type other than major is one: outside the chord mode Exact a chart plays it as
// the major chord of its root.
Text ApproximationNote(const Text& written, const MappedChord& chord);

// Adds the note of `chord` to `report` unless it is there already.
void NoteApproximation(const Text& written, const MappedChord& chord, std::vector<Text>& report);

}  // namespace vamplet
