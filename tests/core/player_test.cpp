// The playback engine run on a virtual clock: order and timing of everything it sends.
#include "player/player.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fakes/player_rig.h"
#include "platform/steady_clock.h"
#include "player/play_recorder.h"
#include "player/virtual_clock.h"

namespace vamplet {
namespace {

using test::Clocks;
using test::Compact;
using test::Kind;
using test::Lines;
using test::OfKind;
using test::Rig;
using test::Time;

// Five measures over two chart lines, after a line that is not played.
constexpr std::string_view kChart = "Song line\n.C,G|Am|F,C|\n.Dm,G7|C|\n";

// The chart text of every highlight, the final restore of the selection left out.
std::vector<std::string> Highlights(const Rig& rig, const Lines& lines) {
  // The last "select" is the restore of the selection after Stop, so the loop stops one short of
  // it; each other select gives a start and length, cut out of the recorder's chart text.
  std::vector<std::string> out;
  const Lines selects = OfKind(lines, "select");
  for (size_t i = 0; i + 1 < selects.size(); ++i) {
    int start = 0, length = 0;
    std::sscanf(Kind(selects[i]).c_str(), "select %d %d", &start, &length);
    out.push_back(ToUtf8(rig.recorder.ChartText().substr(start, length)));
  }
  return out;
}

// The recorder's chart text counts each line break as two characters: "Dm" starts at 26, "C" of
// the last measure at 32, and the caret after "D" at 27.
TEST(PlayerTest, PlaysFromTheCaretMeasureWithChordsClockAndHighlightInOrder) {
  Rig rig(kChart);
  // The caret stands inside "Dm", so playing begins with the whole measure "Dm,G7".
  const int32_t caret = rig.At("m,G7");
  const Lines lines = rig.Play(caret);
  // At 20 ms a clock and 24 clocks a beat, a beat lasts 480 ms, and a measure here has two beats.
  // A chord change goes out at the time of the previous beat's last clock: G7 at 460, and C at 940
  // after the single clock of that time. Stop comes with the 96th clock at 1900. FA is Start, FC
  // is Stop, 90 and 80 switch a note on and off, and the note numbers are the keys in hex, e.g. 26
  // = 38.
  const Lines expected = {
      "0.000 select 26 5",  // Dm,G7
      "0.000 chord FA",          "0.000 keys -",
      "0.000 chord 90 26 64",    "0.000 chord 90 29 64",
      "0.000 chord 90 2D 64",    "0.000 keys 38,41,45",
      "0.000 clock x24",         "460.000 chord 80 26 64",
      "460.000 chord 80 29 64",  "460.000 chord 80 2D 64",
      "460.000 keys -",          "460.000 chord 90 2B 64",
      "460.000 chord 90 2F 64",  "460.000 chord 90 32 64",
      "460.000 chord 90 35 64",  "460.000 keys 43,47,50,53",
      "480.000 clock x23",
      "920.000 select 32 1",  // the next measure, right after the 23rd clock of the last beat
      "940.000 clock x1",        "940.000 chord 80 2B 64",
      "940.000 chord 80 2F 64",  "940.000 chord 80 32 64",
      "940.000 chord 80 35 64",  "940.000 keys -",
      "940.000 chord 90 24 64",  "940.000 chord 90 28 64",
      "940.000 chord 90 2B 64",  "940.000 keys 36,40,43",
      "960.000 clock x48",  // the second beat has no chord: C sounds on
      "1900.000 chord 80 24 64", "1900.000 chord 80 28 64",
      "1900.000 chord 80 2B 64", "1900.000 keys -",
      "1900.000 chord FC",       "1900.000 select 27 0",
  };
  EXPECT_EQ(Compact(lines), expected);
  // After Stop the selection is back at the caret, with no length.
  EXPECT_EQ(rig.recorder.SelStart(), caret);
  EXPECT_EQ(rig.recorder.SelLength(), 0);
}

// The first "keys" line that marks notes.
std::string FirstChordKeys(const Lines& lines) {
  // Release lines "keys -" are passed over; a run that marks no notes gives "".
  for (const std::string& line : lines)
    if (Kind(line).starts_with("keys ") && Kind(line) != "keys -") return Kind(line).substr(5);
  return "";
}

// Clocks count the measures played: 5 × 48 = 240, 3 × 48 = 144, and a selected range ends one
// clock short, 143 or 191.
TEST(PlayerTest, CaretAndSelectionChooseTheMeasuresPlayed) {
  struct Case {
    const char* name;
    std::string_view from;  // the selection starts where this text starts in the chart;
                            // empty: right after the last bar, before the final line break
    int fromOffset;
    std::string_view to;  // and ends there (the caret alone when empty)
    int toOffset;
    std::vector<std::string> measures;
    int clocks;
    std::string firstKeys;
  };
  const std::vector<Case> cases = {
      {"caret at the start", "Song", 0, "", 0, {"C,G", "Am", "F,C", "Dm,G7", "C"}, 240, "36,40,43"},
      {"caret inside measure 3", "F,C", 1, "", 0, {"F,C", "Dm,G7", "C"}, 144, "41,45,48"},
      {"caret right after the bar of measure 2",
       "F,C",
       0,
       "",
       0,
       {"F,C", "Dm,G7", "C"},
       144,
       "41,45,48"},
      {"caret right before that bar",
       "|F,C",
       0,
       "",
       0,
       {"Am", "F,C", "Dm,G7", "C"},
       192,
       "45,48,52"},
      // The last beat of a selected range gets 23 clocks.
      {"selection inside 2 to inside 4", "Am", 1, "Dm", 1, {"Am", "F,C", "Dm,G7"}, 143, "45,48,52"},
      {"selection ending right after the bar of 4",
       "Am",
       1,
       "G7|",
       3,
       {"Am", "F,C", "Dm,G7", "C"},
       191,
       "45,48,52"},
      {"selection ending right before that bar",
       "Am",
       1,
       "|C|",
       0,
       {"Am", "F,C", "Dm,G7"},
       143,
       "45,48,52"},
      // The seek runs off the end: the chart's last chord sounds for one beat.
      {"caret after the last bar", "", 0, "", 0, {""}, 24, "36,40,43"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(kChart);
    // Size minus 2 lies between the last bar and the two characters of the final line break.
    const int32_t start = c.from.empty() ? static_cast<int32_t>(rig.recorder.ChartText().size()) - 2
                                         : rig.At(c.from) + c.fromOffset;
    // With no end text, the length is 0 and the caret alone chooses the start.
    const int32_t end = c.to.empty() ? start : rig.At(c.to) + c.toOffset;
    const Lines lines = rig.Play(start, end - start);
    EXPECT_EQ(Highlights(rig, lines), c.measures);
    EXPECT_EQ(Clocks(lines), c.clocks);
    EXPECT_EQ(FirstChordKeys(lines), c.firstKeys);
    // Every run ends with the same three lines: keys released, Stop, then the selection restored
    // as it was.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Kind(lines[lines.size() - 3]), "keys -");  // released before Stop
    EXPECT_EQ(Kind(lines[lines.size() - 2]), "chord FC");
    EXPECT_EQ(Kind(lines.back()),
              "select " + std::to_string(start) + " " + std::to_string(end - start));
    EXPECT_EQ(rig.recorder.SelStart(), start);
    EXPECT_EQ(rig.recorder.SelLength(), end - start);
  }
}

// Start, Stop and clicks only: the frame of each pass.
Lines Frame(const Lines& lines) {
  Lines out;
  for (const std::string& line : lines) {
    const std::string kind = Kind(line);
    // Kind drops the time, and the "click" prefix keeps the note on and off lines of each click.
    if (kind == "chord FA" || kind == "chord FC" || kind.starts_with("click")) out.push_back(line);
  }
  return out;
}

TEST(PlayerTest, RepeatFramesEveryPassWithCountInStartAndStopUntilStopIsPressed) {
  Rig rig(kChart);
  // With Repeat and Intro set, each pass gets its own count-in and its own Start and Stop.
  rig.engine.ChangeSettings([&](Settings& settings) {
    settings.Repeat = true;
    settings.Intro = true;
  });
  // The virtual clock stops the run at 5010 ms, during the second pass.
  rig.StopAt(5010);
  // The range runs from inside "Am" to one past the start of "Dm", so "Dm,G7" is the last measure.
  const Lines lines = rig.Play(rig.At("Am") + 1, rig.At("Dm") - rig.At("Am"));
  // The count-in clicks twice, at 0 and 480, each click ending 20 ms later, so Start comes at 960.
  // After 143 clocks the first pass stops at 960 + 142 × 20 = 3800, and the next count-in starts
  // at that same time.
  const Lines expected = {
      "0.000 click 99 3C 64",    "20.000 click 89 3C 64",   "480.000 click 99 3C 64",
      "500.000 click 89 3C 64",  "960.000 chord FA",
      "3800.000 chord FC",  // 143 clocks after Start
      "3800.000 click 99 3C 64", "3820.000 click 89 3C 64", "4280.000 click 99 3C 64",
      "4300.000 click 89 3C 64", "4760.000 chord FA",       "5010.000 chord FC",
  };
  EXPECT_EQ(Frame(lines), expected);
  // The second pass highlights "Am" again before the stop at 5010 ends it.
  EXPECT_EQ(Highlights(rig, lines), (std::vector<std::string>{"Am", "F,C", "Dm,G7", "Am"}));
  EXPECT_FALSE(rig.engine.player().Playing);
}

TEST(PlayerTest, CountInClicksEachBeatWithoutClockAndRunsOutAtOnceAfterStop) {
  {
    // One measure of three beats: C, then two beats with no chord.
    Rig rig(".C,,|", 3);
    rig.engine.ChangeSettings([&](Settings& settings) { settings.Intro = true; });
    const Lines lines = rig.Play();
    const Lines frame = Frame(lines);
    // Three clicks 480 ms apart, then Start at 3 × 480 = 1440, and Stop 71 clocks later at 1440 +
    // 1420 = 2860.
    const Lines expected = {"0.000 click 99 3C 64",   "20.000 click 89 3C 64",
                            "480.000 click 99 3C 64", "500.000 click 89 3C 64",
                            "960.000 click 99 3C 64", "980.000 click 89 3C 64",
                            "1440.000 chord FA",      "2860.000 chord FC"};
    EXPECT_EQ(frame, expected);
    // No clock before Start; the first chord comes with Start.
    const size_t start = std::find(lines.begin(), lines.end(), "1440.000 chord FA") - lines.begin();
    // Only the lines before Start are counted here.
    EXPECT_EQ(Clocks(Lines(lines.begin(), lines.begin() + static_cast<long>(start))), 0);
    EXPECT_EQ(Clocks(lines), 72);
  }
  {
    Rig rig(".C,,|", 3);
    rig.engine.ChangeSettings([&](Settings& settings) { settings.Intro = true; });
    // Stopped at 110, the count-in's remaining clicks go out at that time, followed at once by
    // Start and Stop.
    rig.StopAt(110);
    const Lines lines = rig.Play();
    const Lines expected = {"0.000 click 99 3C 64",   "20.000 click 89 3C 64",
                            "110.000 click 99 3C 64", "110.000 click 89 3C 64",
                            "110.000 click 99 3C 64", "110.000 click 89 3C 64",
                            "110.000 chord FA",       "110.000 chord FC"};
    EXPECT_EQ(Frame(lines), expected);
    EXPECT_EQ(Clocks(lines), 0);
    EXPECT_EQ(FirstChordKeys(lines), "");  // a chord due after Stop never starts
    // The caption goes from Stop back to Play, and one more Play follows.
    EXPECT_EQ(rig.controls.captions, (std::vector<Text>{U"Stop", U"Play", U"Play"}));
  }
}

TEST(PlayerTest, FirstBeatWithoutChordCarriesTheLastChordParsed) {
  struct Case {
    std::string_view chart;
    std::string_view caret;  // the caret stands right after this text
    std::string firstKeys;
    std::string firstKeysTime;
  };
  const std::vector<Case> cases = {
      {".F|,G7|", ".F|", "43,47,50,53", "0.000"},            // a later beat of the same measure
      {".Dm|,|", ".Dm|", "38,41,45", "0.000"},               // the measures skipped before it
      {".C|Dm7b5|,|", ".C|Dm7b5|", "38,41,44,48", "0.000"},  // root and type
      {".,|C|", ".", "36,40,43", "940.000"},                 // nothing parsed: silent until C
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chart));
    Rig rig(c.chart);
    // Each chart begins with its caret text, so that text's length is the caret position.
    const Lines lines = rig.Play(static_cast<int32_t>(c.caret.size()));
    EXPECT_EQ(FirstChordKeys(lines), c.firstKeys);
    // Only the first line marking these keys is timed.
    for (const std::string& line : lines) {
      if (Kind(line) == "keys " + c.firstKeys) {
        EXPECT_EQ(Time(line), c.firstKeysTime);
        break;
      }
    }
  }
}

TEST(PlayerTest, FillClicksSoundOnEveryBeatOfAMarkedMeasureOnlyWhenChecked) {
  struct Case {
    std::string_view chart;
    bool fill;
    Lines clicks;
  };
  // Two beats of the marked measure, each click ending 20 ms after it starts.
  const Lines fillOfFirstMeasure = {"0.000 click 99 3C 64", "20.000 click 89 3C 64",
                                    "480.000 click 99 3C 64", "500.000 click 89 3C 64"};
  // Both "{F}" and "{fill}" mark a measure; "{x}" does not, and with Fill unchecked no mark
  // clicks.
  const std::vector<Case> cases = {
      {".C{F}|G|", true, fillOfFirstMeasure},
      {".C{fill}|G|", true, fillOfFirstMeasure},
      {".C{F}|G|", false, {}},
      {".C{x}|G|", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chart));
    Rig rig(c.chart);
    rig.engine.ChangeSettings([&](Settings& settings) { settings.Fill = c.fill; });
    EXPECT_EQ(OfKind(rig.Play(), "click"), c.clicks);
  }
}

TEST(PlayerTest, UncheckedChordsSendClockButNoNotesWhileKeysAreStillMarked) {
  Rig rig(".C|G|");
  rig.engine.ChangeSettings([&](Settings& settings) { settings.Chords = false; });
  const Lines lines = rig.Play();
  // The prefixes match every note-on and note-off line.
  EXPECT_TRUE(OfKind(lines, "chord 9").empty());
  EXPECT_TRUE(OfKind(lines, "chord 8").empty());
  // G's keys are still marked at 940, the time its chord would have gone out.
  EXPECT_EQ(OfKind(lines, "keys 4"), Lines{"940.000 keys 43,47,50"});
  EXPECT_EQ(FirstChordKeys(lines), "36,40,43");
  EXPECT_EQ(Clocks(lines), 96);
  EXPECT_EQ(OfKind(lines, "chord F").size(), 98u);  // Start, clocks, Stop
}

// A chart without a measure plays nothing, not even a beat of clock, with Repeat too: it
// would end at once by itself (see StagePlayerTest for what it says).
TEST(PlayerTest, ChartsWithoutMeasures) {
  for (const bool repeat : {false, true}) {
    for (const char* chart : {"", "Lyrics only\n"}) {
      Rig rig(chart);
      rig.engine.ChangeSettings([&](Settings& settings) { settings.Repeat = repeat; });
      // A stop at 1000 ms would end any run that did start.
      rig.StopAt(1000);
      EXPECT_EQ(rig.Play(), Lines{}) << chart << repeat;
      EXPECT_FALSE(rig.engine.player().Playing);
    }
  }
}

TEST(PlayerTest, PlayButtonLocksTheControlsForTheRunAndStopUnlocksThem) {
  Rig rig(kChart);
  bool lockedWhilePlaying = false;
  // At 500 ms the callback records whether the controls are locked and the caption reads Stop,
  // then presses the button as Stop.
  rig.virtualClock.StopAt(500, [&] {
    lockedWhilePlaying =
        rig.engine.player().Playing && !rig.controls.enabled && rig.controls.caption == U"Stop";
    rig.engine.TogglePlay();
    EXPECT_EQ(rig.controls.caption, U"Play");
    EXPECT_TRUE(rig.controls.enabled);
  });
  const Lines lines = rig.Play();
  EXPECT_TRUE(lockedWhilePlaying);
  EXPECT_EQ(Time(OfKind(lines, "chord FC").at(0)), "500.000");
  // The controls are disabled once at Play and enabled twice after.
  EXPECT_EQ(rig.controls.enables, (std::vector<bool>{false, true, true}));
  EXPECT_FALSE(rig.engine.player().Playing);
}

TEST(PlayerTest, TypingLockPassesOnlyExclamationAndQuoteWhilePlaying) {
  Rig rig(kChart);
  // Before playing, every character is let through.
  for (char32_t c : {U'x', U'!', U'"', U'#', U' '})
    EXPECT_TRUE(rig.engine.player().AcceptsTyping(c));
  // While playing, only "!" and the double quote pass, and the callback then stops the run.
  rig.virtualClock.StopAt(100, [&rig] {
    const Player& player = rig.engine.player();
    EXPECT_FALSE(player.AcceptsTyping(U'x'));
    EXPECT_FALSE(player.AcceptsTyping(U'#'));
    EXPECT_FALSE(player.AcceptsTyping(U'\r'));
    EXPECT_TRUE(player.AcceptsTyping(U'!'));
    EXPECT_TRUE(player.AcceptsTyping(U'"'));
    rig.engine.TogglePlay();
  });
  rig.Play();
}

TEST(PlayerTest, TempoOrBeatsOutsideWhatPlaybackCanTimeAreRefusedWithAMessage) {
  const Text tempoHint =
      U"; only tempos from 1 to 1365 can be played: drag the Tempo value to change it, then "
      U"press Play again.";
  const Text beatsHint =
      U" beats per measure; set them between 1 and 16 by dragging the Beats value, then press "
      U"Play again.";
  struct Case {
    int16_t beats;
    int16_t tempo;
    Text message;  // empty: it plays
  };
  // The bounds are 1 to 1365 for tempo and 1 to 16 for beats; both ends play, and one past either
  // is refused.
  const std::vector<Case> cases = {
      {4, 0, U"This song's tempo is 0" + tempoHint},
      {4, -5, U"This song's tempo is -5" + tempoHint},
      {4, 1366, U"This song's tempo is 1366" + tempoHint},
      {0, 120, U"This song has 0" + beatsHint},
      {17, 120, U"This song has 17" + beatsHint},
      {16, 1365, U""},
      {1, 1, U""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.beats) + " beats, tempo " + std::to_string(c.tempo));
    Rig rig(".C|", c.beats, c.tempo);
    const Lines lines = rig.Play();
    if (c.message.empty()) {
      EXPECT_TRUE(rig.dialogs.messages.empty());
      // The chart is one measure, so a run that plays sends 24 clocks for each beat.
      EXPECT_EQ(Clocks(lines), 24 * c.beats);
      continue;
    }
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].text, c.message);
    EXPECT_EQ(rig.dialogs.messages[0].icon, MsgIcon::Warning);
    // A refused run sends nothing and never shows the Stop caption.
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(rig.controls.captions.empty());
  }
}

// A clock whose polls come late: every wait overshoots its deadline by up to `lateMs`, and
// the poll at `stallAt` by `stallMs`.
class LateClock : public PlayClock {
 public:
  // Lateness is drawn evenly from 0 up to `lateMs`; a negative `stallAt` means no stall.
  explicit LateClock(double lateMs, double stallAt = -1, double stallMs = 0)
      : late_(0.0, lateMs), stallAt_(stallAt), stallMs_(stallMs) {}
  double Now() override { return now_; }
  void WaitUntil(double deadline) override {
    // Every wait ends at its deadline plus the drawn lateness, never early.
    now_ = deadline + late_(random_);
    // The stall falls on the first poll reaching `stallAt`, then is switched off by setting it to
    // -1.
    if (stallAt_ >= 0 && now_ >= stallAt_) {
      now_ += stallMs_;
      stallAt_ = -1;
    }
  }

 private:
  double now_ = 0;
  // A fixed seed gives the same overshoots on every run.
  std::mt19937 random_{7};
  std::uniform_real_distribution<double> late_;
  double stallAt_;
  double stallMs_;
};

std::vector<double> ClockTimes(const Lines& lines) {
  std::vector<double> times;
  // F8 lines are the clock ticks.
  for (const std::string& line : OfKind(lines, "chord F8")) times.push_back(std::stod(Time(line)));
  return times;
}

TEST(PlayerTest, LatePollsDoNotStretchTheTempo) {
  // 120 beats a minute: 20.833 ms a tick, which a millisecond clock cannot hit.
  LateClock clock(1.0);
  // Ten measures of four beats: 10 × 4 × 24 = 960 ticks.
  Rig rig(".C,,,|C,,,|C,,,|C,,,|C,,,|C,,,|C,,,|C,,,|C,,,|C,,,|", 4, 120, &clock);
  const std::vector<double> times = ClockTimes(rig.Play());
  ASSERT_EQ(times.size(), 960u);
  // The mean gap is taken over the whole run, first tick to last, so jitter between single ticks
  // does not count.
  const double mean = (times.back() - times.front()) / static_cast<double>(times.size() - 1);
  // The target is 60000 / 2880 = 20.833 ms, met to within 0.002 ms.
  EXPECT_NEAR(mean, 60000.0 / (24 * 120), 0.002);
}

TEST(PlayerTest, AStallKeepsTheGridAndCatchesUpAMillisecondApart) {
  // At tempo 125 the ticks fall every 20 ms; the poll reaching 200 ms stalls 95 ms more, to 295.
  LateClock clock(0.0, 200, 95);
  Rig rig(".C,|C,|", 2, 125, &clock);
  const std::vector<double> times = ClockTimes(rig.Play());
  ASSERT_EQ(times.size(), 96u);
  // The tick due at 200 ms leaves when the stall ends; the overdue ones follow a millisecond
  // apart until the grid is reached, and every later tick keeps its original time.
  EXPECT_EQ(std::vector<double>(times.begin() + 9, times.begin() + 17),
            (std::vector<double>{180, 295, 296, 297, 298, 299, 300, 320}));
  // The last of 96 ticks still lands on its grid time, 95 × 20 = 1900.
  EXPECT_DOUBLE_EQ(times.back(), 95 * 20.0);
}

TEST(PlayerTest, TempoChangeAppliesAtTheNextPoll) {
  Rig rig(".C|C|");
  // At 105 ms the tempo rises from the 20 ms spacing to 250, a tick every 10 ms.
  rig.virtualClock.StopAt(105, [&] {
    rig.engine.EditSongs([](SongCollection& songs) { songs.Songs[1].Tempo = 250; });
  });
  const std::vector<double> times = ClockTimes(rig.Play());
  ASSERT_GE(times.size(), 9u);
  // The tick after 100 comes at 110: the new spacing counts from the last tick sent.
  EXPECT_EQ(std::vector<double>(times.begin(), times.begin() + 9),
            (std::vector<double>{0, 20, 40, 60, 80, 100, 110, 120, 130}));
}

TEST(PlayerTest, AbortReleasesTheChordAndStopsTheKeyboard) {
  Rig rig(".C|G|");
  size_t atAbort = 0;
  rig.virtualClock.StopAt(300, [&] {
    rig.engine.Abort();
    // The recorder's line count is taken at once; less rig.skipped, it indexes into Play's result.
    atAbort = rig.recorder.Lines().size();
  });
  const Lines lines = rig.Play();
  const Lines aborted(lines.begin(), lines.begin() + static_cast<long>(atAbort - rig.skipped));
  const Lines expected = {"300.000 chord 80 24 64", "300.000 chord 80 28 64",
                          "300.000 chord 80 2B 64", "300.000 keys -", "300.000 chord FC"};
  // Abort releases the chord's three notes, clears the keys and sends Stop, all at 300.
  EXPECT_EQ(Lines(aborted.end() - 5, aborted.end()), expected);
  EXPECT_FALSE(rig.engine.player().Playing);
  // Ticks at 0, 20, …, 300 make 16.
  EXPECT_EQ(Clocks(lines), 16);
}

TEST(PlayerTest, RealTimeRunSendsTheSameEventsInTheSameOrder) {
  // 1365 beats a minute: a tick every 1.83 ms, 96 ticks in under a fifth of a second.
  auto withoutTimes = [](const Lines& lines) {
    Lines out;
    for (const std::string& line : lines) out.push_back(Kind(line));
    return out;
  };
  // The same chart runs once on the virtual clock and once on the steady clock.
  Rig virtualRig(".C{F}|G7,Am|", 2, 1365);
  virtualRig.engine.ChangeSettings([&](Settings& settings) { settings.Fill = true; });
  SteadyClock steady;
  Rig realRig(".C{F}|G7,Am|", 2, 1365, &steady);
  realRig.engine.ChangeSettings([&](Settings& settings) { settings.Fill = true; });
  const Lines real = realRig.Play();
  EXPECT_EQ(Clocks(real), 96);
  EXPECT_EQ(withoutTimes(real), withoutTimes(virtualRig.Play()));
  // The real run can take no less than its 95 gaps of 60000 / 32760 ms, about 174 ms.
  EXPECT_GE(std::stod(Time(real.back())), 95 * 60000.0 / (24 * 1365));
}

}  // namespace
}  // namespace vamplet
