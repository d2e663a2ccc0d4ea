// Spelling: black keys, note names, and transposed chords written as the key they land in.
#include "chords/spelling.h"

#include <gtest/gtest.h>

#include <string>

#include "chords/song_key.h"

namespace vamplet {
namespace {

TEST(SpellingTest, BlackKeysFollowTheKeyboardPattern) {
  const std::string pattern = "wbwbwwbwbwbw";  // C to B
  for (int note = 0; note < 128; ++note)
    EXPECT_EQ(IsBlackKey(note), pattern[static_cast<size_t>(note % 12)] == 'b') << note;
}

TEST(SpellingTest, NoteNamesKeepTheWrittenLetterWhenItNamesThePitch) {
  const struct {
    SpelledNote note;
    std::string name;
  } cases[] = {
      {{1, 1}, "C#"},
      {{1, -1}, "Db"},
      {{11, -1}, "Cb"},
      {{5, 1}, "E#"},
      {{4, -1}, "Fb"},
      {{7, 0}, "G"},
      {{3, 0}, "Eb"},
      {{1, 0}, "C#"},
      {{10, 0}, "Bb"},
      // A sign that names no letter of the pitch: the pitch's usual name.
      {{2, 1}, "D"},
      {{4, 1}, "E"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToUtf8(NoteName(c.note)), c.name) << c.note.pitch << " " << int{c.note.accidental};
}

// The tonic chord of every key moved by every transposition reads as the key it lands in is
// named, and every black key of that key is written with its key signature's accidental.
TEST(SpellingTest, EveryKeyMovedByEveryTranspositionSpellsAsItsTargetKey) {
  const char* const kMajor[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
  const char* const kMinor[12] = {"Cm",  "C#m", "Dm",  "Ebm", "Em",  "Fm",
                                  "F#m", "Gm",  "G#m", "Am",  "Bbm", "Bm"};
  const ChordTypeTable types;
  for (int16_t tonic = 0; tonic < 12; ++tonic) {
    for (const bool minor : {false, true}) {
      const Key key{tonic, minor};
      SpelledChord tonicChord;
      tonicChord.root = tonic;
      tonicChord.accidental = IsBlackKey(tonic) ? int8_t{1} : int8_t{0};
      tonicChord.type = minor ? types.TypeNamed(U"m") : int16_t{0};
      for (int semitones = -11; semitones <= 11; ++semitones) {
        if (semitones == 0) continue;
        SCOPED_TRACE(ToUtf8(KeyName(key)) + " moved " + std::to_string(semitones));
        const size_t target = static_cast<size_t>(ShiftRoot(tonic, semitones));
        const std::string name = minor ? kMinor[target] : kMajor[target];
        const Accidentals blackKeys = TargetAccidentals(key, semitones);
        EXPECT_EQ(ToUtf8(ChordSymbol(TransposedChord(tonicChord, semitones, blackKeys), types)),
                  name);
        EXPECT_EQ(ToUtf8(KeyName({static_cast<int16_t>(target), minor})), name);
        const bool flatKey = name.find('b') != std::string::npos || name == "F" || name == "Fm" ||
                             name == "Dm" || name == "Gm" || name == "Cm";
        EXPECT_EQ(blackKeys, flatKey ? Accidentals::Flats : Accidentals::Sharps);
        for (int16_t pitch = 0; pitch < 12; ++pitch) {
          const SpelledNote moved = Transposed({pitch, 0}, semitones, blackKeys);
          const std::string written = ToUtf8(NoteName(moved));
          EXPECT_EQ(written.size() == 2, IsBlackKey(moved.pitch)) << written;
          if (written.size() == 2) {
            EXPECT_EQ(written[1], flatKey ? 'b' : '#') << written;
          }
        }
      }
    }
  }
}

TEST(SpellingTest, GUpOneReadsAbEb7DbAndNothingMovesUntransposed) {
  const ChordTypeTable types;
  const Key g = SongKey(U"", U".G,,D7,|C/E,,,|");
  EXPECT_EQ(g, (Key{7, false}));
  const auto moved = [&](int16_t root, int8_t accidental, const char* type, int16_t bass,
                         int semitones) {
    SpelledChord chord{root, accidental, types.TypeNamed(FromUtf8(type)), bass, 0};
    return ToUtf8(
        ChordSymbol(TransposedChord(chord, semitones, TargetAccidentals(g, semitones)), types));
  };
  EXPECT_EQ(moved(7, 0, "", -1, 1), "Ab");
  EXPECT_EQ(moved(2, 0, "7", -1, 1), "Eb7");
  EXPECT_EQ(moved(0, 0, "", 4, 1), "Db/F");
  EXPECT_EQ(moved(7, 0, "", -1, -1), "Gb");   // the key of Gb
  EXPECT_EQ(moved(2, 0, "7", -1, 4), "F#7");  // B major writes sharps
  // At 0 the chart's own spelling stays, even one the key would not write.
  EXPECT_EQ(moved(10, 1, "m7", 3, 0), "A#m7/Eb");
  SpelledChord cFlat{11, -1, 0, -1, 0};
  EXPECT_EQ(TransposedChord(cFlat, 0, Accidentals::Sharps), cFlat);
}

TEST(SpellingTest, TheKeyComesFromTheKeyMarkElseTheFirstChord) {
  const struct {
    const char* info;
    const char* chart;
    Key key;
  } cases[] = {
      {"Key Eb", ".C|", {3, false}},
      {"Key Am", ".C|", {9, true}},
      {"Key A-", ".C|", {9, true}},
      {"key: F# minor", ".C|", {6, true}},
      {"Key Bb major", ".Gm|", {10, false}},
      {"KEY bb", ".C|", {10, false}},
      // No key mark: the first chord of the chart lines, past lyrics and brace text.
      {"Tune \"New Britain\"", "Words C D\n. {Intro F} Em7 , | A7 |", {4, true}},
      {"Keys: a Yamaha", ".  , Db7 |", {1, false}},
      {"", "no chart line at all", {0, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info);
    EXPECT_EQ(SongKey(FromUtf8(c.info), FromUtf8(c.chart)), c.key);
  }
}

}  // namespace
}  // namespace vamplet
