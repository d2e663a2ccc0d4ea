// Spelling notes: the pitch-name table and the key signatures.
#include "chords/spelling.h"

#include <array>
#include <string_view>

namespace vamplet {

namespace {

// Every pitch class's names, and which a chart writes most often for a black key. The one
// table of pitch names.
struct PitchNames {
  std::u32string_view sharp;
  std::u32string_view flat;
  bool usuallyFlat;
};
constexpr std::array<PitchNames, 12> kPitchNames = {{
    {U"C", U"C", false},
    {U"C#", U"Db", false},
    {U"D", U"D", false},
    {U"D#", U"Eb", true},
    {U"E", U"E", false},
    {U"F", U"F", false},
    {U"F#", U"Gb", false},
    {U"G", U"G", false},
    {U"G#", U"Ab", true},
    {U"A", U"A", false},
    {U"A#", U"Bb", true},
    {U"B", U"B", false},
}};

// Adding 12 after the first % brings negative values into 0..11: -1 gives (-1 + 12) % 12 = 11.
int16_t PitchClass(int pitch) { return static_cast<int16_t>((pitch % 12 + 12) % 12); }

// The tonics, major and minor, whose key signature holds flats.
constexpr std::array<bool, 12> kFlatMajor = {false, true,  false, true,  false, true,
                                             true,  false, true,  false, true,  false};
// Both tables are indexed by the tonic's pitch class; minor keys differ from major ones because
// their signatures differ.
constexpr std::array<bool, 12> kFlatMinor = {true,  false, true,  true,  false, true,
                                             false, true,  false, false, true,  false};

}  // namespace

bool IsBlackKey(int note) {
  // Only black keys have a two-character sharp name, so the name's length tells the key's colour.
  const std::u32string_view sharp = kPitchNames[static_cast<size_t>(PitchClass(note))].sharp;
  return sharp.size() > 1;
}

int16_t ShiftRoot(int16_t pitch, int semitones) {
  if (pitch < 0) return pitch;
  // PitchClass folds the negative sum back: pitch 2 moved by -14 gives PitchClass(2 - 2) = 0.
  return PitchClass(pitch + semitones % 12);
}

SpelledNote Transposed(SpelledNote note, int semitones, Accidentals blackKeys) {
  if (semitones == 0 || note.pitch < 0) return note;
  note.pitch = ShiftRoot(note.pitch, semitones);
  // The landing pitch alone decides the sign: a white key drops any accidental, a black key takes
  // the sign of blackKeys; Bb (10, -1) moved up 2 gives C (0, 0).
  note.accidental = !IsBlackKey(note.pitch)           ? int8_t{0}
                    : blackKeys == Accidentals::Flats ? int8_t{-1}
                                                      : int8_t{1};
  return note;
}

Text PitchName(int16_t pitch, Accidentals blackKeys) {
  const PitchNames& names = kPitchNames[static_cast<size_t>(PitchClass(pitch))];
  return Text(blackKeys == Accidentals::Flats ? names.flat : names.sharp);
}

Text NoteName(SpelledNote note) {
  const int16_t pitch = PitchClass(note.pitch);
  // Stepping back by the accidental finds the written letter: Db (1, -1) gives 2, D.
  const int16_t letter = PitchClass(pitch - note.accidental);
  // A sign on a white letter is written as it stands, even Cb and E#: pitch 11 with -1 gives
  // letter 0, so "C" + "b".
  if (note.accidental != 0 && !IsBlackKey(letter))
    return Text(kPitchNames[static_cast<size_t>(letter)].sharp) +
           (note.accidental > 0 ? U"#" : U"b");
  // No sign, or a sign whose letter would be a black key, falls back to the usual name: pitch 3
  // gives "Eb", pitch 6 "F#".
  return PitchName(pitch, kPitchNames[static_cast<size_t>(pitch)].usuallyFlat
                              ? Accidentals::Flats
                              : Accidentals::Sharps);
}

SpelledChord TransposedChord(SpelledChord chord, int semitones, Accidentals blackKeys) {
  const SpelledNote root = Transposed({chord.root, chord.accidental}, semitones, blackKeys);
  const SpelledNote bass = Transposed({chord.bass, chord.bassAccidental}, semitones, blackKeys);
  chord.root = root.pitch;
  chord.accidental = root.accidental;
  chord.bass = bass.pitch;
  chord.bassAccidental = bass.accidental;
  return chord;
}

Text ChordSymbol(const SpelledChord& chord, const ChordTypeTable& types) {
  if (chord.root < 0) return {};
  Text symbol = NoteName({chord.root, chord.accidental});
  // Type 0 adds no suffix, and a type outside the table is not looked up.
  if (chord.type > 0 && chord.type < kChordTypeCount)
    symbol += types.ChordTypes[static_cast<size_t>(chord.type)].Name;
  if (chord.bass >= 0) symbol += U"/" + NoteName({chord.bass, chord.bassAccidental});
  return symbol;
}

Accidentals KeyAccidentals(Key key) {
  const size_t tonic = static_cast<size_t>(PitchClass(key.tonic));
  return (key.minor ? kFlatMinor : kFlatMajor)[tonic] ? Accidentals::Flats : Accidentals::Sharps;
}

Text KeyName(Key key) {
  // The tonic uses its own key's signature: tonic 8 major finds flats, so "Ab".
  return PitchName(key.tonic, KeyAccidentals(key)) + (key.minor ? U"m" : U"");
}

Accidentals TargetAccidentals(Key key, int semitones) {
  // Only the tonic moves; the mode stays: C major moved by 5 lands in F, which writes flats.
  return KeyAccidentals({ShiftRoot(PitchClass(key.tonic), semitones), key.minor});
}

}  // namespace vamplet
