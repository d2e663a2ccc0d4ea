// Transposition: the played root, and the chart rewrite that touches nothing but the chords.
#include "chords/chart_transposer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chords/chart_scanner.h"
#include "fakes/fake_chart_view.h"

namespace vamplet {
namespace {

using test::FakeChartView;

// Lyrics, braces (with an F and chord-like words in them), slash chords, lower case, odd
// spacing, a measure across two chart lines, a root the scanner does not know (H) and a lone
// LF line break.
constexpr std::string_view kFixture =
    "Intro: C G Am F (not a chart line)\n"
    ".  {Intro F} C ,  , g7 |Bbm7{F Dm}  ,,F#dim|\n"
    "Amazing grace, how sweet the sound\n"
    ". C/E , Ebmaj7 , x |{\t}Db7(b9) ,  Ab/C|Cm7b5,\n"
    ".  F#m  |\n"
    "  . not a chart line: C D E|\n"
    ".{}B|Hm|";

Text Fixture() { return FakeChartView::Crlf(kFixture) + U"\n.D|"; }

// Every beat's root and type as the scanner reads them, measure by measure.
std::vector<std::pair<int16_t, int16_t>> Chords(const Text& chart) {
  FakeChartView view(chart);
  ChordTypeTable types;
  ChartScanner scanner(view, types);
  scanner.NextChartLine();
  std::vector<std::pair<int16_t, int16_t>> chords;
  do {
    const Measure measure = scanner.SeekMeasure();
    for (const SpelledChord& chord : measure.chords) chords.emplace_back(chord.root, chord.type);
  } while (scanner.MeasuresRead() > 0);
  return chords;
}

// The pieces of `text` around the ranges the edits replaced, before (`after` false) or after
// the edits were applied.
std::vector<Text> Around(const Text& text, const std::vector<ChordEdit>& edits, bool after) {
  std::vector<Text> pieces;
  size_t from = 0;
  long shift = 0;
  for (const ChordEdit& edit : edits) {
    const size_t start = static_cast<size_t>(edit.start + (after ? shift : 0));
    pieces.push_back(text.substr(from, start - from));
    from = start + (after ? edit.text.size() : static_cast<size_t>(edit.length));
    shift += static_cast<long>(edit.text.size()) - edit.length;
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

TEST(ChartTransposerTest, ShiftRootWrapsBothWaysAndKeepsNoChord) {
  for (int16_t root = 0; root < 12; ++root) {
    for (int semitones = -11; semitones <= 11; ++semitones) {
      const int16_t shifted = ShiftRoot(root, semitones);
      EXPECT_GE(shifted, 0);
      EXPECT_LT(shifted, 12);
      EXPECT_EQ((shifted - root - semitones) % 12, 0) << root << " " << semitones;
    }
  }
  EXPECT_EQ(ShiftRoot(-1, 3), -1);
}

TEST(ChartTransposerTest, RewriteKeepsEveryOtherCharacterAndReadsBackShifted) {
  const Text chart = Fixture();
  ChordTypeTable types;
  const auto original = Chords(chart);
  for (int semitones = -11; semitones <= 11; ++semitones) {
    for (const Accidentals accidentals : {Accidentals::Sharps, Accidentals::Flats}) {
      SCOPED_TRACE(std::to_string(semitones) +
                   (accidentals == Accidentals::Flats ? " flats" : " sharps"));
      const auto edits = TransposeChartEdits(chart, semitones, accidentals, types);
      const Text moved = ApplyChordEdits(chart, edits);
      EXPECT_EQ(Around(chart, edits, false), Around(moved, edits, true));
      const auto read = Chords(moved);
      ASSERT_EQ(read.size(), original.size());
      for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].first, ShiftRoot(original[i].first, semitones)) << "beat " << i;
        EXPECT_EQ(read[i].second, original[i].second) << "beat " << i;
      }
    }
  }
}

TEST(ChartTransposerTest, RewrittenChordsAreSpeltAsChosen) {
  const Text chart = FakeChartView::Crlf(kFixture);
  ChordTypeTable types;
  // A word that is no chord stays as written, though the scanner plays "Coda" as C.
  const Text words = FakeChartView::Crlf(".Coda, x, Bb7sus, C/H|");
  EXPECT_TRUE(TransposeChartEdits(words, 3, Accidentals::Sharps, types).empty());
  struct Case {
    int semitones;
    Accidentals accidentals;
    std::string_view expected;
  } cases[] = {
      {2, Accidentals::Sharps,
       "Intro: C G Am F (not a chart line)\n"
       ".  {Intro F} D ,  , a7 |Cm7{F Dm}  ,,G#dim|\n"
       "Amazing grace, how sweet the sound\n"
       ". D/F# , Fmaj7 , x |{\t}D#7(b9) ,  A#/D|Dm7b5,\n"
       ".  G#m  |\n"
       "  . not a chart line: C D E|\n"
       ".{}C#|Hm|"},
      {-1, Accidentals::Flats,
       "Intro: C G Am F (not a chart line)\n"
       ".  {Intro F} B ,  , gb7 |Am7{F Dm}  ,,Fdim|\n"
       "Amazing grace, how sweet the sound\n"
       ". B/Eb , Dmaj7 , x |{\t}C7(b9) ,  G/B|Bm7b5,\n"
       ".  Fm  |\n"
       "  . not a chart line: C D E|\n"
       ".{}Bb|Hm|"},
      // Nothing moves, only the spelling changes.
      {0, Accidentals::Sharps,
       "Intro: C G Am F (not a chart line)\n"
       ".  {Intro F} C ,  , g7 |A#m7{F Dm}  ,,F#dim|\n"
       "Amazing grace, how sweet the sound\n"
       ". C/E , D#maj7 , x |{\t}C#7(b9) ,  G#/C|Cm7b5,\n"
       ".  F#m  |\n"
       "  . not a chart line: C D E|\n"
       ".{}B|Hm|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.semitones);
    EXPECT_EQ(ToUtf8(ApplyChordEdits(
                  chart, TransposeChartEdits(chart, c.semitones, c.accidentals, types))),
              ToUtf8(FakeChartView::Crlf(c.expected)));
  }
}

}  // namespace
}  // namespace vamplet
