// Transposed chords and their written names.
#include "player/played_chord.h"

#include <string_view>

#include "chords/chart_transposer.h"
#include "chords/voicing.h"

namespace vamplet {

namespace {

int8_t AccidentalAfterShift(int16_t pitch, int8_t written) {
  if (!Voicing::IsBlackKey(pitch)) return 0;
  return written != 0 ? written : int8_t{1};
}

constexpr std::u32string_view kSharpNames[12] = {U"C",  U"C#", U"D",  U"D#", U"E",  U"F",
                                                 U"F#", U"G",  U"G#", U"A",  U"A#", U"B"};
constexpr std::u32string_view kFlatNames[12] = {U"C",  U"Db", U"D",  U"Eb", U"E",  U"F",
                                                U"Gb", U"G",  U"Ab", U"A",  U"Bb", U"B"};

Text NoteName(int16_t pitch, int8_t accidental) {
  const auto index = static_cast<size_t>(((pitch % 12) + 12) % 12);
  return Text(accidental < 0 ? kFlatNames[index] : kSharpNames[index]);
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
