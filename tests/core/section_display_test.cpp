// What the window is told about the keyboard's sections, and the notices about section words
// and unknown chord types, from the core that computes them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "chords/unknown_chords.h"
#include "conductor/section_notices.h"
#include "fakes/player_rig.h"

namespace vamplet {
namespace {

using test::Kind;
using test::Lines;
using test::Rig;

// Four measures, each naming a section in braces; the Fill is written after the G, yet in the
// Yamaha case below it still takes the third measure's bar line at 1920.
constexpr std::string_view kSections = ".{Intro}C|{Main B}F|G{Fill}|{Ending}C|\n";

// "T text" for every change of the sections shown.
struct SectionsSeen {
  // The callback captures `this` and the rig by reference, so a SectionsSeen must stay where it
  // was built and must not outlive its rig.
  explicit SectionsSeen(Rig& rig) {
    rig.listener.sectionsShown = [this, &rig](const Text& sections) {
      // The clock's time is cast to int, so the times read "920", not "920.000" as in the played
      // lines.
      lines.push_back(std::to_string(static_cast<int>(rig.clock.Now())) + " " +
                      ToUtf8(sections));
    };
  }
  Lines lines;
};

// Each Case pairs a keyboard preference and a chart with the exact list of section lines the
// window is told, in order.
TEST(SectionDisplayTest, ShowsTheSectionPlayingAndTheOneQueuedAsTheMessagesGoOut) {
  struct Case {
    const char* name;
    std::string keyboard;
    std::string_view chart;
    Lines seen;
  };
  // Before anything plays, the shown section is a dash. Each later section is queued 40 ms before
  // its bar line and shown playing from the bar line itself.
  const std::vector<Case> cases = {
      {"Yamaha: queued at the message, playing from its bar line; a fill for its measure",
       "yamaha",
       kSections,
       {"0 \u2013, next: Intro 1", "0 Intro 1", "920 Intro 1, next: Main B", "960 Main B",
        "1880 Main B, next: Fill", "1920 Fill", "2840 Fill, next: Ending 1", "2880 Ending 1",
        "3820 "}},  // Stop: nothing known any more
      {"a fill leads back into the main at the next bar line",
       "yamaha",
       ".{Main C}C|{Fill}F|G|\n",
       {"0 \u2013, next: Main C", "0 Main C", "920 Main C, next: Fill", "960 Fill", "1920 Main C",
        "2860 "}},
      {"Ketron shows only what it can be sent", "ketron", ".{Intro}C|{Main B}F|{Fill}G|\n",
       {"920 \u2013, next: Main B", "960 Main B", "2860 "}},
      {"Generic shows nothing", "generic", kSections, {}},
  };
  // A fresh rig per case keeps one case's listener and lines out of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.chart);
    rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.keyboard = c.keyboard; });
    // Built after the keyboard is set, so only what the listener is told from then on is recorded.
    SectionsSeen seen(rig);
    rig.Play();
    EXPECT_EQ(seen.lines, c.seen);
  }
}

TEST(SectionDisplayTest, SeamlessRepeatSendsTheFirstSectionAtTheLoopWithoutRestarting) {
  Rig rig(kSections);
  rig.engine.ChangePreferences([&](Preferences& preferences) { preferences.keyboard = "yamaha"; });
  rig.engine.ChangePreferences(
      [&](Preferences& preferences) { preferences.seamlessRepeat = true; });
  rig.engine.ChangeSettings([&](Settings& settings) { settings.Repeat = true; });
  // Stop falls at 4500, inside the second pass, which begins at 3840.
  rig.StopAt(4500);
  SectionsSeen seen(rig);
  // Only system exclusive messages (status F0), Start (FA) and Stop (FC) are kept.
  Lines cues;
  for (const std::string& line : rig.Play())
    if (Kind(line).starts_with("chord F0") || Kind(line) == "chord FA" || Kind(line) == "chord FC")
      cues.push_back(line);
  // The intro goes out where the next measure's section would, two clocks before the loop.
  const Lines expected = {"0.000 chord F0 43 7E 00 00 7F F7",
                          "0.000 chord FA",
                          "920.000 chord F0 43 7E 00 09 7F F7",
                          "1920.000 chord F0 43 7E 00 11 7F F7",
                          "2840.000 chord F0 43 7E 00 20 7F F7",
                          "3800.000 chord F0 43 7E 00 00 7F F7",
                          "4500.000 chord FC"};
  // A single FA shows that the loop goes on without a second Start. The message at 3800 carries
  // the same bytes as the one at 0.
  EXPECT_EQ(cues, expected);
  // After the ending, the intro is queued and then shown playing. No dash line appears, because
  // nothing restarted before Stop cleared the display.
  EXPECT_EQ(std::vector<std::string>(seen.lines.end() - 3, seen.lines.end()),
            (Lines{"3800 Ending 1, next: Intro 1", "3840 Intro 1", "4500 "}));
}

TEST(SectionNoticesTest, SectionWordsThatCannotActAreToldOnceARun) {
  // "Intro D" reads as Intro 4, which is why the Generic notice below names Intro 4.
  const Text marked = U".{Intro D}C|{Main B}F|{Fill}G|{Ending 4}C|\r\n";
  const Text plain = U".C|F|\r\n";
  SectionNotices notices;
  // A chart without section words gives an empty notice.
  EXPECT_EQ(notices.BeforePlay(plain, KeyboardProfile::Generic), U"");
  EXPECT_EQ(notices.BeforePlay(marked, KeyboardProfile::Generic),
            U"The section words of this chart (Intro 4, Main B, Fill, Ending 4) do nothing with "
            U"the keyboard Generic; Settings > Keyboard lets them switch your keyboard's "
            U"sections.");
  // The same chart and keyboard a second time on the same SectionNotices object give nothing.
  EXPECT_EQ(notices.BeforePlay(marked, KeyboardProfile::Generic), U"");
  // Every section here has a Yamaha message, so there is nothing to tell.
  EXPECT_EQ(notices.BeforePlay(marked, KeyboardProfile::Yamaha), U"");
  // Korg names only the sections it has no message for.
  EXPECT_EQ(notices.BeforePlay(marked, KeyboardProfile::Korg),
            U"Korg Pa has no message for Intro 4, Ending 4: those section words are passed over.");
  EXPECT_EQ(notices.BeforePlay(marked, KeyboardProfile::Korg), U"");
  // A chart with an added line gives a new notice, with Intro 1 listed last in chart order.
  EXPECT_EQ(notices.BeforePlay(marked + U".{Intro}C|\r\n", KeyboardProfile::Ketron),
            U"Ketron has no message for Intro 4, Fill, Ending 4, Intro 1: those section words "
            U"are passed over.");
  // With one section the notice uses the singular wording.
  EXPECT_EQ(notices.BeforePlay(U".{Main C}C|\r\n", KeyboardProfile::Ketron),
            U"Ketron has no message for Main C: that section word is passed over.");
}

TEST(SectionNoticesTest, PlayTellsTheWindowOnce) {
  Rig rig(kSections);
  // The record follows the chart box.
  rig.engine.EditSongs(
      [&rig](SongCollection& songs) { songs.Songs[1].SongText = rig.recorder.ChartText(); });
  Lines told;
  rig.engine.WatchNotices([&told](const Text& notice) { told.push_back(ToUtf8(notice)); });
  rig.Play();
  // The second Play must not tell the window again.
  rig.Play();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].starts_with("The section words of this chart (Intro 1, Main B, Fill"));
}

TEST(UnknownChordsTest, FindsWhatPlaysAsMajorAndWhereItsTypeIsWritten) {
  struct Case {
    std::u32string chart;
    bool slashChords;
    std::vector<std::u32string> notices;
    std::vector<int32_t> typeAt;
  };
  // The index at which the type is written counts from the chart's start. In ".C|Bbm9" it is 5
  // (the m), and after the 16-character lyrics line, "F#min" puts its "min" at 19. For direction
  // marks it points at the first mark, 1 and 4.
  const std::vector<Case> cases = {
      {U".C|Bbm9, Am7|\r\n", false,
       {U"Bbm9 plays as Bb (unknown chord type m9); see Help > Chord names"}, {5}},
      {U"Bbm9 in lyrics\r\n.F#min|C {Fill}|C7x|\r\n", false,
       {U"F#min plays as F# (unknown chord type min); see Help > Chord names",
        U"C7x plays as C (unknown chord type 7x); see Help > Chord names"},
       {19, 33}},
      // A slash chord is C major unless Exact reads its bass; then only its type can be unknown.
      {U".C/E|G7x/B|\r\n", false,
       {U"C/E plays as C (unknown chord type /E); see Help > Chord names",
        U"G7x/B plays as G (unknown chord type 7x/B); see Help > Chord names"},
       {2, 6}},
      {U".C/E|G7x/B|\r\n", true,
       {U"G7x/B plays as G/B (unknown chord type 7x); see Help > Chord names"}, {6}},
      // Direction marks before a root hide the chord: they are named, the whole symbol marked.
      {U".\u202AC|\u200F\u2067Am7\u2069|G|\r\n", false,
       {U"C plays no chord: invisible direction marks (U+202A) stand in it; delete them and type "
        U"the chord again; see Help > Chord names",
        U"Am7 plays no chord: invisible direction marks (U+200F, U+2067, U+2069) stand in it; "
        U"delete them and type the chord again; see Help > Chord names"},
       {1, 4}},
      // Known types in any case, words that are no chord, and an unclosed measure say nothing.
      {U".CMAJ7|am|N.C.|x7|\r\n.Cfoo\r\n", false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.chart));
    std::vector<std::u32string> notices;
    std::vector<int32_t> typeAt;
    // Notices and type positions are collected in the order FindUnknownChords returns them.
    for (const UnknownChord& chord : FindUnknownChords(c.chart, c.slashChords)) {
      notices.push_back(UnknownChordNotice(chord));
      typeAt.push_back(chord.typeAt);
    }
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(typeAt, c.typeAt);
  }
}

}  // namespace
}  // namespace vamplet
