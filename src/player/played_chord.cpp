// Transposed chords and their written names.
#include "player/played_chord.h"

#include "chords/chart_transposer.h"
#include "chords/voicing.h"

namespace vamplet {

namespace {

int8_t AccidentalAfterShift(int16_t pitch, int8_t written) {
  if (!Voicing::IsBlackKey(pitch)) return 0;
  return written != 0 ? written : int8_t{1};
}

Text NoteName(int16_t pitch, int8_t accidental) {
  return PitchName(static_cast<int16_t>(((pitch % 12) + 12) % 12),
                   accidental < 0 ? Accidentals::Flats : Accidentals::Sharps);
}

}  // namespace

SpelledChord TransposedChord(SpelledChord chord, int semitones) {
  if (semitones == 0) return chord;
  chord.root = ShiftRoot(chord.root, semitones);
  chord.accidental = AccidentalAfterShift(chord.root, chord.accidental);
  if (chord.bass >= 0) {
    chord.bass = ShiftRoot(chord.bass, semitones);
    chord.bassAccidental = AccidentalAfterShift(chord.bass, chord.bassAccidental);
  }
  return chord;
}

Text ChordSymbol(const SpelledChord& chord, const ChordTypeTable& types) {
  if (chord.root < 0) return {};
  Text symbol = NoteName(chord.root, chord.accidental);
  if (chord.type > 0 && chord.type < kChordTypeCount) symbol += types.ChordTypes[chord.type].Name;
  if (chord.bass >= 0) symbol += U"/" + NoteName(chord.bass, chord.bassAccidental);
  return symbol;
}

}  // namespace vamplet
