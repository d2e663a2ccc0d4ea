// The stage view's look-ahead against the performance itself: every "chord in N beats" it
// predicts is the change the player makes N beats later, in every way passes follow.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chords/spelling.h"
#include "engine/stage_song.h"
#include "fakes/player_rig.h"
#include "player/scripted_clock_input.h"

namespace vamplet {
namespace {

using test::Rig;

// Five measures of four beats; the third and fourth are the selection below.
constexpr const char* kChart = ".{Intro}C,,G7,|Am,,,|F7,,,|Bb7,,C7,|C,,,|\n";

struct Beat {
  PlayPosition position;
  std::vector<std::string> predicted;
};

// The chord changes the performance made within `horizon` posted beats after beat `from`,
// as the view words them, the first three.
std::vector<std::string> ChangesPlayed(const std::vector<Beat>& beats, size_t from,
                                       const ChordTypeTable& types) {
  std::vector<std::string> changes;
  SpelledChord last = beats[from].position.sounding;
  for (size_t at = from + 1; at < beats.size() && changes.size() < StageModel::kChangesShown;
       ++at) {
    const SpelledChord& sounding = beats[at].position.sounding;
    // A count-in between passes sounds nothing; what counts is the next chord played.
    if (sounding.root < 0) continue;
    if (sounding.root == last.root && sounding.type == last.type && sounding.bass == last.bass)
      continue;
    changes.push_back(ToUtf8(ChordSymbol(sounding, types)) + " in " + std::to_string(at - from));
    last = sounding;
  }
  return changes;
}

// The predictions that lie within the beats the performance posted before it stopped.
std::vector<std::string> Within(const std::vector<std::string>& predicted, size_t horizon) {
  std::vector<std::string> out;
  for (const std::string& change : predicted)
    if (std::stoul(change.substr(change.rfind(' ') + 1)) <= horizon) out.push_back(change);
  return out;
}

TEST(StageLookAheadTest, EveryPredictedChangeIsTheOneThePlayerMakes) {
  struct Case {
    const char* name;
    struct {
      bool intro, repeat, seamless, follow;
    } with;
    const char* from;  // the selection: from the start of this text...
    const char* to;    // ...to the start of this one; both empty for the whole chart
    double stopAt;     // ms on the virtual clock (a beat is 480 ms); 0 to play to the end
    // The predictions at one posted beat, worked out by hand.
    size_t beat;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the whole chart after a count-in",
       {true, false, false, false},
       "",
       "",
       0,
       2,
       {"C in 2", "G7 in 4", "Am in 6"}},
      {"from the caret's measure, no count-in",
       {false, false, false, false},
       "Am",
       "",
       0,
       0,
       {"F7 in 4", "Bb7 in 8", "C7 in 10"}},
      {"a repeated selection counts in before every pass",
       {true, true, false, false},
       "F7",
       "C7",
       16000,
       10,
       {"F7 in 6", "Bb7 in 10", "C7 in 12"}},
      // Measure 4, beat 3 of the first pass: the loop plays no count-in.
      {"a seamless loop counts in only once",
       {true, true, true, false},
       "F7",
       "C7",
       16000,
       10,
       {"F7 in 2", "Bb7 in 6", "C7 in 8"}},
      {"a seamless loop without count-in",
       {false, true, true, false},
       "F7",
       "C7",
       12000,
       6,
       {"F7 in 2", "Bb7 in 6", "C7 in 8"}},
      {"a repeat on the keyboard's clock",
       {true, true, false, true},
       "F7",
       "C7",
       0,
       6,
       {"F7 in 2", "Bb7 in 6", "C7 in 8"}},
      {"a seamless repeat on the keyboard's clock",
       {true, true, true, true},
       "F7",
       "C7",
       0,
       6,
       {"F7 in 2", "Bb7 in 6", "C7 in 8"}},
      {"the whole chart on the keyboard's clock",
       {true, false, false, true},
       "",
       "",
       0,
       0,
       {"G7 in 2", "Am in 4", "F7 in 8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(kChart, 4);
    rig.engine.ChangeSettings([&](Settings& settings) {
      settings.Intro = c.with.intro;
      settings.Repeat = c.with.repeat;
    });
    rig.engine.ChangePreferences([&](Preferences& preferences) {
      preferences.seamlessRepeat = c.with.seamless;
      preferences.followKeyboardClock = c.with.follow;
    });
    // The view reads the song's own chart; the performance plays the box's copy of it.
    rig.engine.EditSongs(
        [&](SongCollection& songs) { songs.Songs[1].SongText = rig.recorder.ChartText(); });
    StageModel model(rig.engine.chordTypes());
    std::vector<Beat> beats;
    rig.engine.WatchPositions([&](const PlayPosition& position) {
      if (position.phase == PlayPosition::Phase::Ended) return;
      model.ShowSong(DescribeStage(rig.engine));
      model.Advance(position);
      std::vector<std::string> predicted;
      for (const Text& change : model.Frame(0).changes) predicted.push_back(ToUtf8(change));
      beats.push_back({position, predicted});
    });
    const int32_t from = *c.from ? rig.At(c.from) : 0;
    const int32_t to = *c.to ? rig.At(c.to) : from;
    if (c.with.follow) {
      // The keyboard starts and sends 40 beats of clocks, 20 ms apart, then stops.
      std::vector<ClockMessage> script{{kStart, 0, 0}};
      for (int clock = 1; clock <= 40 * kTicksPerBeat; ++clock)
        script.push_back({kTimingClock, 20.0 * clock, 0});
      ScriptedClockInput input(rig.clock, script);
      rig.engine.FollowClockFrom(input);
      rig.recorder.SelectChart(from, to - from);
      while (const std::optional<ClockMessage> message = input.AwaitNext())
        rig.engine.Transport(*message);
      rig.engine.UseOwnClockInput();
    } else {
      if (c.stopAt > 0) rig.StopAt(c.stopAt);
      rig.Play(from, to - from);
    }
    ASSERT_GT(beats.size(), c.beat);
    EXPECT_EQ(beats[c.beat].predicted, c.expected);
    for (size_t at = 0; at < beats.size(); ++at) {
      SCOPED_TRACE("posted beat " + std::to_string(at));
      // Past the last beat posted only a stopped performance leaves the rest unknown.
      const size_t horizon = beats.size() - 1 - at;
      const std::vector<std::string> played = ChangesPlayed(beats, at, rig.engine.chordTypes());
      if (c.stopAt > 0 || c.with.follow)
        EXPECT_EQ(Within(beats[at].predicted, horizon), played);
      else
        EXPECT_EQ(beats[at].predicted, played);
    }
  }
}

}  // namespace
}  // namespace vamplet
