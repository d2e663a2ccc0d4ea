// Tests of the chord-name alias table, the nearest-type rule and the placing of cells on beats.
#include "interchange/chord_names.h"

#include <gtest/gtest.h>

#include "fakes/scanned_chart.h"
#include "interchange/chart_builder.h"

namespace vamplet {
namespace {

struct NameCase {
  const char* written;
  const char* heard;  // as ScannedChart writes a beat: "root:type"
  bool exact;
};

// Every spelling must reach the player as the chord it names, so each symbol goes through
// the chart scanner rather than being compared as text.
const NameCase kNames[] = {
    {"C", "0:", true},
    {"CM", "0:", true},
    {"Cmaj", "0:", true},
    {"CΔ7", "0:Maj7", true},
    {"CM7", "0:Maj7", true},
    {"Cma7", "0:Maj7", true},
    {"C^", "0:", true},
    {"Cm", "0:m", true},
    {"C-", "0:m", true},
    {"Cmin7", "0:m7", true},
    {"C-7", "0:m7", true},
    {"Cø", "0:m7b5", true},
    {"Ch7", "0:m7b5", true},
    {"Cm7(b5)", "0:m7b5", true},
    {"C°", "0:dim", true},
    {"Co7", "0:dim7", true},
    {"C+", "0:aug", true},
    {"C7+", "0:7aug", true},
    {"Caug7", "0:7aug", true},
    {"Cmaj7#5", "0:Maj7aug", true},
    {"Csus", "0:sus4", true},
    {"Csus2", "0:1+2+5", true},
    {"C5", "0:1+5", true},
    {"C6/9", "0:6(9)", true},
    {"C69", "0:6(9)", true},
    {"Cadd9", "0:add(9)", true},
    {"Cmadd9", "0:madd(9)", true},
    {"Cm9", "0:m7(9)", true},
    {"Cm11", "0:m7(11)", true},
    {"Cm(maj7)", "0:mMaj7", true},
    {"C-^7", "0:mMaj7", true},
    {"CmMaj9", "0:mMaj7(9)", true},
    {"C9", "0:7(9)", true},
    {"C13", "0:7(13)", true},
    {"C7-9", "0:7(b9)", true},
    {"C7#9", "0:7(#9)", true},
    {"C7alt", "0:7(#9)", true},
    {"C7#11", "0:7(#11)", true},
    {"Cmaj7#11", "0:Maj7(#11)", true},
    {"C7sus", "0:7sus4", true},
    {"Cmaj9", "0:Maj7(9)", true},
    {"C1+8", "0:1+8", true},
    {"C7(b13)", "0:7(b13)", true},
    {"Bb", "10:", true},
    {"B♭m7", "10:m7", true},
    {"F#m", "6:m", true},
    {"Gb7", "6:7", true},
    {"H7", "11:7", true},
    {"Cb", "11:", true},
    {"E#m", "5:m", true},
    // Without an alias: the type sharing the most tones, and the import report says so.
    // A slash chord keeps its bass; the type ends at the slash.
    {"G7/B", "7:7", true},
    {"Am/G", "9:m", true},
    // Without an alias: the type keeping the third and seventh, then what was written out.
    {"C9sus4", "0:7sus4", false},
    {"Cm9b5", "0:m7b5", false},
    {"C7b9#11", "0:7(b9)", false},
    {"Cmaj13", "0:Maj7(9)", false},
    {"C13b9", "0:7(b9)", false},
    {"C13#11", "0:7(#11)", false},
    {"C7#9b5", "0:7(#9)", false},
    {"C-69", "0:m6", false},
    {"C7b9sus", "0:7sus4", false},
};

TEST(ChordNamesTest, EverySpellingIsHeardAsTheChordItNames) {
  for (const NameCase& c : kNames) {
    const std::optional<MappedChord> chord = MapChordName(FromUtf8(c.written));
    ASSERT_TRUE(chord) << c.written;
    EXPECT_EQ(chord->Exact(), c.exact) << c.written;
    const std::vector<std::string> heard = test::ScannedChart(U". " + chord->symbol + U" |", true);
    ASSERT_EQ(heard.size(), 1u) << c.written;
    EXPECT_EQ(heard[0], c.heard) << c.written << " written as " << ToUtf8(chord->symbol);
  }
}

// What a ChordPro file and a chart both write: the root and bass as spelt, moved by a
// transposition with sharps going up and flats going down.
TEST(ChordNamesTest, SymbolsKeepTheSpellingAndTheBassThroughATransposition) {
  struct Case {
    const char* written;
    int transpose;
    const char* symbol;
  } cases[] = {
      {"G/B", 0, "G/B"}, {"Db7/Ab", 0, "Db7/Ab"}, {"C#m7/G#", 0, "C#m7/G#"},
      {"Hm", 0, "Bm"},   {"G/B", 2, "A/C#"},      {"G/B", -2, "F/A"},
      {"Bb", 2, "C"},    {"C", 1, "C#"},          {"C", -1, "B"},
      {"E/E", 0, "E"},   {"C6/9", 0, "C6(9)"},    {"D13b9", 12, "D7(b9)"},
  };
  for (const Case& c : cases) {
    const std::optional<MappedChord> chord = MapChordName(FromUtf8(c.written), c.transpose);
    ASSERT_TRUE(chord) << c.written;
    EXPECT_EQ(ToUtf8(chord->symbol), c.symbol) << c.written << " " << c.transpose;
  }
}

TEST(ChordNamesTest, WordsThatAreNoChordNamesAreRefused) {
  for (const char* word : {"", "N.C.", "x", "Intro", "%", "|", "*Rit."}) {
    EXPECT_FALSE(MapChordName(FromUtf8(word))) << word;
  }
}

TEST(ChordNamesTest, TheReportNamesEachApproximationOnce) {
  std::vector<Text> report;
  for (const char* written : {"C13b9", "C", "G7/B", "C13b9", "Cm9b5"}) {
    const Text name = FromUtf8(written);
    NoteApproximation(name, *MapChordName(name), report);
  }
  EXPECT_EQ(report, (std::vector<Text>{U"C13b9 is played as C7(b9)", U"Cm9b5 is played as Cm7b5"}));
}

TEST(ChordNamesTest, CellsArePlacedOnBeatsByTheirCount) {
  struct Case {
    std::vector<Text> cells;
    int beats;
    std::vector<Text> placed;
  } cases[] = {
      {{U"C"}, 4, {U"C", U"", U"", U""}},
      {{U"C", U"G"}, 4, {U"C", U"", U"G", U""}},
      {{U"C", U"G", U"F"}, 4, {U"C", U"", U"G", U"F"}},
      {{U"C", U"", U"G", U"F"}, 4, {U"C", U"", U"G", U"F"}},
      {{U"C", U"G"}, 3, {U"C", U"G", U""}},
      {{U"C", U"G", U"F", U"D", U"E"}, 4, {U"C", U"G", U"F", U"D", U"E"}},
      {{}, 2, {U"", U""}},
      // Eight cells in 4/4 are two a beat; a chord between beats takes the next free beat.
      {{U"C", U"", U"", U"", U"G", U"", U"F", U""}, 4, {U"C", U"", U"G", U"F"}},
      {{U"C", U"G", U"", U"", U"", U"", U"", U""}, 4, {U"C", U"G", U"", U""}},
      // "~" shares a cell's time.
      {{U"C~G", U"", U"F~", U""}, 4, {U"C", U"G", U"F", U""}},
      {{U"C", U"G~D"}, 4, {U"C", U"", U"G", U"D"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceCells(c.cells, c.beats).beats, c.placed) << c.cells.size() << " in " << c.beats;
  }
}

}  // namespace
}  // namespace vamplet
