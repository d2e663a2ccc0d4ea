// Performances that follow the keyboard's clock, on the virtual clock: what goes out at which
// incoming clock, for steady, changing, stalling, stopped and repositioned clocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "fakes/player_rig.h"
#include "player/scripted_clock_input.h"

namespace vamplet::test {
namespace {

// Two beats a measure; each beat has its chord, so a chord changes every 24 clocks.
constexpr std::string_view kChart = ".C,G|Am,F|C,G|\n";

ClockMessage At(double ms, uint32_t message = kTimingClock) { return {message, ms, 0}; }

ClockMessage SongPosition(double ms, int sixteenths) {
  return At(ms, PackShortMsg(kSongPosition, sixteenths & 0x7F, sixteenths >> 7));
}

// `count` clocks after `from`, the period gliding from `first` to `last` milliseconds.
std::vector<ClockMessage> Clocks(double from, int count, double first, double last) {
  std::vector<ClockMessage> out;
  double t = from;
  for (int i = 0; i < count; ++i) {
    t += count > 1 ? first + (last - first) * i / (count - 1) : first;
    out.push_back(At(t));
  }
  return out;
}

std::vector<ClockMessage> Join(std::initializer_list<std::vector<ClockMessage>> parts) {
  std::vector<ClockMessage> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The nth clock's time in a script (1 = the first Timing Clock).
double Clock(const std::vector<ClockMessage>& script, int n) {
  for (const ClockMessage& m : script)
    if (m.Status() == kTimingClock && --n == 0) return m.timeMs;
  ADD_FAILURE() << "the script has too few clocks";
  return -1;
}

std::string Stamp(double ms, const std::string& what) {
  char time[32];
  std::snprintf(time, sizeof time, "%.3f ", ms);
  return time + what;
}

// Chord changes by name and releases that no chord follows at once, each with its time.
Lines ChordChanges(const Lines& lines) {
  static const std::map<std::string, std::string> names{{"keys 36,40,43", "C"},
                                                        {"keys 43,47,50", "G"},
                                                        {"keys 45,48,52", "Am"},
                                                        {"keys 41,45,48", "F"}};
  Lines out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string kind = Kind(lines[i]);
    if (const auto name = names.find(kind); name != names.end()) {
      out.push_back(Time(lines[i]) + " " + name->second);
    } else if (kind == "keys -") {
      const bool replaced = i + 1 < lines.size() && Kind(lines[i + 1]).starts_with("chord 9") &&
                            Time(lines[i + 1]) == Time(lines[i]);
      if (!replaced) out.push_back(Time(lines[i]) + " release");
    }
  }
  return out;
}

class KeyboardClockCaptions : public KeyboardClockDisplay {
 public:
  explicit KeyboardClockCaptions(PlayClock& clock) : clock_(clock) {}
  void ShowKeyboardClock(const KeyboardClockReading& reading) override {
    shown.push_back(Stamp(clock_.Now(), ToUtf8(reading.Caption())));
  }
  Lines shown;

 private:
  PlayClock& clock_;
};

struct FollowRig : Rig {
  FollowRig() : Rig(kChart) {
    engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.followKeyboardClock = true; });
    engine.ShowKeyboardClockOn(&captions);
  }
  // The keyboard's messages as the window's thread and the timing thread get them.
  Lines Follow(std::vector<ClockMessage> messages, int32_t selStart = 0, int32_t selLength = 0) {
    ScriptedClockInput script(clock, std::move(messages));
    engine.FollowClockFrom(script);
    recorder.SelectChart(selStart, selLength);
    recorder.Clear();
    while (const std::optional<ClockMessage> message = script.AwaitNext())
      engine.Transport(*message);
    engine.UseOwnClockInput();
    return recorder.Lines();
  }
  KeyboardClockCaptions captions{clock};
};

TEST(KeyboardFollowerTest, EachChordFollowsTheIncomingClockThatEndsTheBeatBeforeIt) {
  struct Case {
    const char* name;
    std::vector<ClockMessage> script;
    bool repeat = false;
    std::string_view selection;  // the measure selected, or empty for the caret at the start
    // The chord changes and releases with their times (Clock(script, n): the nth clock's).
    std::vector<std::pair<double, std::string>> expected;
    bool seamless = false;  // Settings > Seamless repeat
  };
  const auto steady = Join({{At(0, kStart)}, Clocks(0, 150, 20, 20)});
  const auto accelerando = Join({{At(0, kStart)}, Clocks(0, 150, 30, 12)});
  const auto ritardando = Join({{At(0, kStart)}, Clocks(0, 150, 15, 40)});
  // Two seconds without a clock in the middle of the second beat.
  const auto stall = Join({{At(0, kStart)}, Clocks(0, 30, 20, 20), Clocks(2600, 120, 20, 20)});
  // Stopped in the second beat (after clock 30), continued a while later.
  const auto stopContinue = Join({{At(0, kStart)},
                                  Clocks(0, 30, 20, 20),
                                  {At(610, kStop)},
                                  Clocks(700, 5, 20, 20),  // a clock sent while stopped
                                  {At(1000, kContinue)},
                                  Clocks(1000, 30, 20, 20),
                                  {At(1700, kStop)}});
  // Stopped, moved to the second measure (8 sixteenths), continued.
  const auto position = Join({{At(0, kStart)},
                              Clocks(0, 10, 20, 20),
                              {At(210, kStop)},
                              {SongPosition(300, 8)},
                              {At(400, kContinue)},
                              Clocks(400, 30, 20, 20)});
  // Clocks that ran before the Start do not count; a second Start begins again.
  const auto restart = Join({Clocks(0, 10, 20, 20),
                             {At(205, kStart)},
                             Clocks(205, 30, 20, 20),
                             {At(815, kStart)},
                             Clocks(815, 30, 20, 20)});
  // Stopped 12 clocks into the second pass of a seamless repeat.
  const auto seamlessStop = Join({{At(0, kStart)}, Clocks(0, 60, 20, 20), {At(1210, kStop)},
                                  {At(1400, kContinue)}, Clocks(1400, 30, 20, 20)});
  const Case cases[] = {
      {"steady",
       steady,
       false,
       {},
       {{0, "C"},
        {Clock(steady, 24), "G"},
        {Clock(steady, 48), "Am"},
        {Clock(steady, 72), "F"},
        {Clock(steady, 96), "C"},
        {Clock(steady, 120), "G"},
        {Clock(steady, 144), "release"}}},
      {"accelerando",
       accelerando,
       false,
       {},
       {{0, "C"},
        {Clock(accelerando, 24), "G"},
        {Clock(accelerando, 48), "Am"},
        {Clock(accelerando, 72), "F"},
        {Clock(accelerando, 96), "C"},
        {Clock(accelerando, 120), "G"},
        {Clock(accelerando, 144), "release"}}},
      {"ritardando",
       ritardando,
       false,
       {},
       {{0, "C"},
        {Clock(ritardando, 24), "G"},
        {Clock(ritardando, 48), "Am"},
        {Clock(ritardando, 72), "F"},
        {Clock(ritardando, 96), "C"},
        {Clock(ritardando, 120), "G"},
        {Clock(ritardando, 144), "release"}}},
      {"stall: the chord sounds on and the song goes on with the clock",
       stall,
       false,
       {},
       {{0, "C"},
        {Clock(stall, 24), "G"},
        {Clock(stall, 48), "Am"},
        {Clock(stall, 72), "F"},
        {Clock(stall, 96), "C"},
        {Clock(stall, 120), "G"},
        {Clock(stall, 144), "release"}}},
      {"stop and continue mid-measure",
       stopContinue,
       false,
       {},
       {{0, "C"},
        {Clock(stopContinue, 24), "G"},
        {610, "release"},
        {1000, "G"},
        // Clock 48 of the song is the 18th after Continue (the five while stopped count not).
        {1000 + 18 * 20, "Am"},
        {1700, "release"}}},
      {"song position while stopped",
       position,
       false,
       {},
       {{0, "C"}, {210, "release"}, {400, "Am"}, {400 + 24 * 20, "F"}, {400 + 30 * 20, "release"}}},
      {"clocks before Start, and Start again while playing",
       restart,
       false,
       {},
       {{205, "C"},
        {205 + 24 * 20, "G"},
        {815, "release"},
        {815, "C"},
        {815 + 24 * 20, "G"},
        {815 + 30 * 20, "release"}}},
      {"repeat of a selection runs on with the keyboard's beat",
       steady,
       true,
       "Am",
       // The pass ends after the 23rd clock of its last beat; the next starts after the 24th.
       {{0, "Am"},
        {Clock(steady, 24), "F"},
        {Clock(steady, 47), "release"},
        {Clock(steady, 48), "Am"},
        {Clock(steady, 72), "F"},
        {Clock(steady, 95), "release"},
        {Clock(steady, 96), "Am"},
        {Clock(steady, 120), "F"},
        {Clock(steady, 143), "release"},
        {Clock(steady, 144), "Am"},
        {Clock(steady, 150), "release"}}},
      {"seamless repeat: each pass's first chord replaces the last at the keyboard's beat",
       steady,
       true,
       "Am",
       {{0, "Am"},
        {Clock(steady, 24), "F"},
        {Clock(steady, 48), "Am"},
        {Clock(steady, 72), "F"},
        {Clock(steady, 96), "Am"},
        {Clock(steady, 120), "F"},
        {Clock(steady, 144), "Am"},
        {Clock(steady, 150), "release"}},
       true},
      {"seamless repeat: Continue goes on in the pass that Stop left",
       seamlessStop,
       true,
       "Am",
       {{0, "Am"},
        {Clock(seamlessStop, 24), "F"},
        {Clock(seamlessStop, 48), "Am"},
        {1210, "release"},
        {1400, "Am"},
        {1400 + 12 * 20, "F"},
        {1400 + 30 * 20, "release"}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FollowRig rig;
    rig.engine.ChangeSettings([&](Settings& settings) { settings.Repeat = c.repeat; });
    rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.seamlessRepeat = c.seamless; });
    const int32_t selStart = c.selection.empty() ? 0 : rig.At(c.selection);
    const Lines lines = rig.Follow(c.script, selStart, c.selection.empty() ? 0 : 1);
    Lines expected;
    for (const auto& [ms, what] : c.expected) expected.push_back(Stamp(ms, what));
    EXPECT_EQ(ChordChanges(lines), expected);
    // The keyboard keeps the clock: nothing of the program's own goes out.
    for (const char* kind : {"chord F8", "chord FA", "chord FB", "chord FC"})
      EXPECT_TRUE(OfKind(lines, kind).empty()) << kind;
    EXPECT_FALSE(rig.engine.player().Playing);
  }
}

TEST(KeyboardFollowerTest, WindowShowsTheMeasuredTempoAndWaitsWhenTheClockStalls) {
  FollowRig rig;
  // 30 clocks at 125 beats a minute (20 ms), two seconds of silence, then 60 at 100 (25 ms).
  const auto script = Join({{At(0, kStart)}, Clocks(0, 30, 20, 20), Clocks(2600, 60, 25, 25)});
  rig.Follow(script);
  const double stalledAt = Clock(script, 30) + 2 * 480;
  EXPECT_EQ(rig.captions.shown,
            (Lines{Stamp(0, "Keyboard: -"), Stamp(stalledAt, "Waiting for the keyboard's clock"),
                   Stamp(Clock(script, 31), "Keyboard: 125"),
                   Stamp(Clock(script, 72), "Keyboard: 100"), Stamp(Clock(script, 90), "")}))
      << "tempo over a beat, shown each beat; the song's tempo is not touched";
  EXPECT_EQ(rig.song().Tempo, 125);
}

TEST(KeyboardFollowerTest, StopButtonReleasesTheChordAndSendsNoStop) {
  FollowRig rig;
  rig.StopAt(300);
  const Lines lines = rig.Follow(Join({{At(0, kStart)}, Clocks(0, 40, 20, 20)}));
  EXPECT_EQ(ChordChanges(lines), (Lines{Stamp(0, "C"), Stamp(300, "release")}));
  EXPECT_TRUE(OfKind(lines, "chord FC").empty());
  // The keyboard's clocks after Stop start nothing.
  EXPECT_FALSE(rig.engine.player().Playing);
}

TEST(KeyboardFollowerTest, TheNextSongOfTheListWaitsForTheKeyboardsNextStart) {
  FollowRig rig;
  rig.engine.EditSongs([](SongCollection& songs) {
    songs.Songs.resize(3);
    songs.SongCount = 2;
    songs.Songs[1].Title = U"A";
    songs.Songs[1].SongText = Crlf(".C|");
    songs.Songs[2] = songs.Songs[1];
    songs.Songs[2].Title = U"B";
    songs.Songs[2].SongText = Crlf(".G|");
  });
  rig.recorder.SetChartText(rig.engine.songs().Songs[1].SongText);
  rig.display.onSongBox = [&rig](const Text& chart) { rig.recorder.SetChartText(chart); };
  rig.engine.ChangePreferences([&](Preferences& preferences) { preferences.playNextSong = true; });
  // A lasts 48 clocks; the keyboard plays on, stops, and starts again.
  const auto script = Join({{At(0, kStart)}, Clocks(0, 60, 20, 20), {At(1300, kStop)},
                            {At(1500, kStart)}, Clocks(1500, 30, 20, 20)});
  const Lines lines = rig.Follow(script);
  EXPECT_EQ(ChordChanges(lines), (Lines{Stamp(0, "C"), Stamp(960, "release"), Stamp(1500, "G"),
                                        Stamp(1500 + 30 * 20, "release")}));
  EXPECT_EQ(rig.engine.songs().CurrentSong, 2);
}

}  // namespace
}  // namespace vamplet::test
