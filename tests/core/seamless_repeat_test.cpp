// Seamless repeat on the virtual clock: passes follow one another on the running clock, each
// with its measures whole, without Stop, Start or count-in between them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fakes/player_rig.h"

namespace vamplet {
namespace {

using test::Kind;
using test::Lines;
using test::OfKind;
using test::Rig;
using test::Time;

// Five measures of two beats over two chart lines.
constexpr std::string_view kChart = ".C,G|Am|F,C|\n.Dm,G7|C|\n";

std::vector<double> TimesOf(const Lines& lines) {
  std::vector<double> times;
  for (const std::string& line : lines) times.push_back(std::stod(Time(line)));
  return times;
}

TEST(SeamlessRepeatTest, PassesFollowOnTheRunningClockWithEveryMeasureWhole) {
  struct Case {
    const char* name;
    int16_t tempo;
    double tick;              // ms
    std::string_view from;    // the selection starts right after this text ("" the start)
    std::string_view to;      // and ends right after this ("" the caret alone)
    int passClocks;           // clocks of one pass
    std::vector<std::string> highlights;  // in order, over the first two passes and a bit
  };
  const std::vector<Case> cases = {
      // Measures 2 and 3: the last beat keeps its 24th clock (96, not 95).
      {"a selection at 125", 125, 20.0, ".C,G|A", "F,", 96, {"Am", "F,C", "Am", "F,C", "Am"}},
      {"the whole chart at 100", 100, 25.0, "", "", 240,
       {"C,G", "Am", "F,C", "Dm,G7", "C", "C,G", "Am", "F,C", "Dm,G7", "C", "C,G"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(kChart, 2, c.tempo);
    rig.engine.ChangeSettings([&](Settings& settings) { settings.Repeat = true; });
    rig.engine.ChangeSettings([&](Settings& settings) {
      settings.Intro = true;
    });  // counts in once, before the first pass only
    rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.seamlessRepeat = true; });
    const double countIn = 48 * c.tick;
    // Stop pressed in the middle of the third pass.
    const double stopAt = countIn + (2 * c.passClocks + 30) * c.tick + c.tick / 2;
    rig.StopAt(stopAt);
    const int32_t start = c.from.empty() ? 0 : rig.At(c.from) + static_cast<int32_t>(c.from.size());
    const int32_t end = c.to.empty() ? start : rig.At(c.to) + static_cast<int32_t>(c.to.size());
    const Lines lines = rig.Play(start, end - start);

    // One Start after the count-in's two clicks, one Stop when Stop is pressed.
    EXPECT_EQ(OfKind(lines, "click 99").size(), 2u);
    EXPECT_EQ(TimesOf(OfKind(lines, "chord FA")), std::vector<double>{countIn});
    EXPECT_EQ(TimesOf(OfKind(lines, "chord FC")), std::vector<double>{stopAt});
    // Every clock on one grid, from Start to Stop: 2 passes and 31 clocks of the third.
    const std::vector<double> clocks = TimesOf(OfKind(lines, "chord F8"));
    ASSERT_EQ(clocks.size(), static_cast<size_t>(2 * c.passClocks + 31));
    for (size_t i = 0; i < clocks.size(); ++i)
      ASSERT_DOUBLE_EQ(clocks[i], countIn + static_cast<double>(i) * c.tick) << "clock " << i;

    // The next pass's first measure is highlighted after the 23rd clock of the last beat, and
    // its first chord goes out right after the 24th, a tick before the pass's first clock.
    const Lines selects = OfKind(lines, "select");
    std::vector<std::string> highlighted;
    for (size_t i = 0; i + 1 < selects.size(); ++i) {
      int at = 0, length = 0;
      std::sscanf(Kind(selects[i]).c_str(), "select %d %d", &at, &length);
      highlighted.push_back(ToUtf8(rig.recorder.ChartText().substr(at, length)));
    }
    EXPECT_EQ(highlighted, c.highlights);
    const double passEnd = countIn + c.passClocks * c.tick;
    EXPECT_DOUBLE_EQ(std::stod(Time(selects[c.highlights.size() / 2])), passEnd - 2 * c.tick);
    const std::string firstChord = Kind(OfKind(lines, "keys ").at(1));
    Lines atLoop;
    for (const std::string& line : OfKind(lines, "keys "))
      if (std::stod(Time(line)) == passEnd - c.tick) atLoop.push_back(Kind(line));
    EXPECT_EQ(atLoop, (Lines{"keys -", firstChord}));
  }
}

TEST(SeamlessRepeatTest, EachPassCountsAsARepeatForThePracticeLoop) {
  Rig rig(kChart);
  rig.engine.ChangeSettings([&](Settings& settings) { settings.Repeat = true; });
  rig.engine.ChangePreferences(
      [&](Preferences& preferences) { preferences.seamlessRepeat = true; });
  rig.engine.ChangePreferences(
      [&](Preferences& preferences) { preferences.speedUpRepeats = true; });
  rig.engine.ChangePreferences([&](Preferences& preferences) {
    preferences.speedUpStep = 25;
  });  // 125, then 150: ticks of 20 ms, then 16.667
  rig.engine.ChangePreferences([&](Preferences& preferences) { preferences.speedUpTarget = 200; });
  rig.StopAt(96 * 20 + 50 * 16.0);
  const int32_t start = rig.At("Am") + 1;
  const Lines lines = rig.Play(start, rig.At("F,") + 2 - start);
  const std::vector<double> clocks = TimesOf(OfKind(lines, "chord F8"));
  ASSERT_GT(clocks.size(), 130u);
  EXPECT_DOUBLE_EQ(clocks[95] - clocks[94], 20.0);
  EXPECT_NEAR(clocks[120] - clocks[119], 60000.0 / (24 * 150), 0.01) << "the second pass";
}

TEST(SeamlessRepeatTest, WithoutRepeatTheSettingChangesNothing) {
  auto play = [](bool seamless) {
    Rig rig(kChart);
    rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.seamlessRepeat = seamless; });
    const int32_t start = rig.At("Am") + 1;
    return rig.Play(start, rig.At("F,") + 2 - start);
  };
  const Lines seamless = play(true);
  EXPECT_EQ(OfKind(seamless, "chord F8").size(), 95u);  // a range's last beat: 23 clocks
  EXPECT_EQ(seamless, play(false));
}

}  // namespace
}  // namespace vamplet
