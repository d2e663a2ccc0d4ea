// Tests of the form a chart is played in: repeats, endings, counts, D.C., D.S., coda and fine,
// as iReal Pro links write them, and what cannot be resolved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/chart_import.h"
#include "interchange/chart_lines.h"

namespace vamplet {
namespace {

struct Played {
  std::string chords;  // each measure's first chord, one a measure: "A B C"
  std::string braces;  // the brace text of the measures that have any, " / " between
  std::vector<std::string> skipped;
};

Played PlayLink(const std::string& progression) {
  const std::string text = "irealbook://Form=Tester=Swing=C=n=" + progression + "\n";
  const ImportResult result = ImportChartBytes(text, ChartFormat::PlainText, U"form.txt");
  Played played;
  for (const Text& line : result.skipped) played.skipped.push_back(ToUtf8(line));
  if (result.songs.size() != 1) return played;
  for (const ChartPart& part : SplitChart(result.songs[0].SongText)) {
    for (const ChartMeasure& measure : part.measures) {
      played.chords += (played.chords.empty() ? "" : " ") +
                       ToUtf8(measure.beats.empty() ? Text() : TrimSpaces(measure.beats[0]));
      if (!measure.brace.empty())
        played.braces += (played.braces.empty() ? "" : " / ") + ToUtf8(measure.brace);
    }
  }
  return played;
}

TEST(ChartFormTest, JumpsEndingsAndCountsArePlayedInTheirOrder) {
  struct Case {
    const char* progression;
    const char* chords;
  } cases[] = {
      // The segno, the To Coda sign at the end of D's measure, the coda after it.
      {"A |S B |C |<D.S. al Coda>D Q|Q E Z", "A B C D B C D E"},
      {"A Q|B |<D.C. al Coda>C |Q D Z", "A B C A D"},
      {"A |B <Fine>|C |<D.C. al Fine>D Z", "A B C D A B"},
      {"A |S B |C <Fine>|<D.S. al Fine>D Z", "A B C D B C"},
      // One coda sign before the jump: the coda is what follows the jump.
      {"A |B Q|<D.C. al Coda>C |D Z", "A B C A B D"},
      // Three endings: every pass plays its own.
      {"{A |N1B }N2C }N3D |E Z", "A B A C A D E"},
      // A count with two endings: the first ending until the last pass.
      {"{A <3x>|N1B }N2C Z", "A B A B A C"},
      // The count after the position prefix "*64".
      {"{A <*644x>|B }C Z", "A B A B A B A B C"},
      {"{A |B <*643x>}C Z", "A B A B A B C"},
      // After the jump, no repeat is taken and the ending named is played.
      {"S{A |N1B }N2C }N3D ]E <D.S. al 2nd End.>|F Z", "A B A C A D E A C E F"},
      // A repeat closing on the jump's measure is played out before the jump.
      {"{A |S B |<D.S.>C }D Z", "A B C A B C B C D"},
  };
  for (const Case& c : cases) {
    const Played played = PlayLink(c.progression);
    EXPECT_EQ(played.chords, c.chords) << c.progression;
    EXPECT_TRUE(played.skipped.empty()) << c.progression << ": " << played.skipped.at(0);
  }
}

TEST(ChartFormTest, WhatCannotBeResolvedIsReportedWithTheMeasure) {
  struct Case {
    const char* progression;
    const char* chords;
    const char* report;
  } cases[] = {
      {"A |B |<D.S.>C |D Z", "A B C A B C D",
       "Form: measure 3: the D.S. has no segno before it to go back to; it goes back to the "
       "start."},
      {"A |S B |<D.S. al Coda>C |D Z", "A B C B C D",
       "Form: measure 3: the D.S. al Coda finds no To Coda sign to leave at; after the jump "
       "the chart plays on past it."},
      {"A |<D.C. al Fine>B |C Z", "A B A B C",
       "Form: measure 2: the D.C. al Fine finds no Fine; after the jump the chart plays to its "
       "end."},
      {"{A <20x>}B Z", "A A A A A A A A A A A A A A A A B",
       "Form: measure 1: the repeat is played 16 times, not the 20 its count asks for."},
      {"A |N1B |C Z", "A B C",
       "Form: measure 2: an ending without a repeat sign to go back from; its measures are all "
       "played once, in order."},
      // A jump inside a first ending that the last pass skips is never taken.
      {"{A |N1<D.C.>B }N2C Z", "A B A C",
       "Form: measure 2: the D.C. is never reached as the chart is played, so it is not taken."},
  };
  for (const Case& c : cases) {
    const Played played = PlayLink(c.progression);
    EXPECT_EQ(played.chords, c.chords) << c.progression;
    EXPECT_EQ(played.skipped, std::vector<std::string>{c.report}) << c.progression;
  }
}

TEST(ChartFormTest, MarksOfTheFormLeaveNoTextInTheChart) {
  // The position prefix never shows; jump words are carried out, not written.
  EXPECT_EQ(PlayLink("<*72Solos>A |B Z").braces, "Solos");
  EXPECT_EQ(PlayLink("A |S B |<D.S. al Coda>C Q|Q D Z").braces, "");
  // A plain link keeps its comments: "<3x>" is no HTML tag that ends the link.
  EXPECT_EQ(PlayLink("{A <3x>|B }C Z").chords, "A B A B A B C");
  const ImportResult page = ImportChartBytes(
      "<p>irealbook://Tag=Me=Swing=C=n=A |B Z</p><br>irealbook://Two=Me=Swing=C=n=C |D Z<br>",
      ChartFormat::IRealLinks, U"page.html");
  ASSERT_EQ(page.songs.size(), 2u);
  EXPECT_EQ(ToUtf8(page.songs[1].SongText), ". C , , , | D , , , |");
}

}  // namespace
}  // namespace vamplet
