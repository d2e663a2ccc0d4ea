// The stage view's model on a scripted performance: the chord that sounds, the changes ahead in
// the order played, the place, section and lyrics; and between songs the prompt and the
// remote step that waits to be confirmed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/stage_song.h"
#include "fakes/player_rig.h"
#include "player/scripted_clock_input.h"

namespace vamplet {
namespace {

using test::Rig;

// Five measures of four beats on two chart lines, each with a lyric line under it.
constexpr const char* kChart =
    "Intro remark\n"
    ".{Verse}C,,G7,|Am,,,|F,,G,|\n"
    "La la la\n"
    ".{Chorus}C,,,|Dm7,,G7,|\n"
    "Sing it\n";

struct Moment {
  std::string chord;
  std::vector<std::string> changes;
  std::string position;
  std::string section;
  std::string lyric;
  std::string nextLyric;
};

std::vector<std::string> Utf8(const std::vector<Text>& texts) {
  std::vector<std::string> out;
  for (const Text& text : texts) out.push_back(ToUtf8(text));
  return out;
}

// Every frame the view would show, one per posted position, from a performance of the chart.
struct StageRig {
  explicit StageRig(bool intro, bool repeat = false) : rig(kChart, 4) {
    rig.engine.ChangeSettings([&](Settings& settings) {
      settings.Intro = intro;
      settings.Repeat = repeat;
    });
    rig.engine.EditSongs([this](SongCollection& songs) {
      songs.Songs[1].Title = U"Blue Bossa";
      songs.Songs[1].SongText = rig.recorder.ChartText();
    });
    rig.engine.WatchPositions([this](const PlayPosition& position) {
      model.ShowSong(DescribeStage(rig.engine));
      model.Advance(position);
      frames.push_back(model.Frame(rig.clock.Now()));
    });
  }
  Moment At(size_t index) const {
    const StageFrame& f = frames.at(index);
    return {ToUtf8(f.chord),   Utf8(f.changes), ToUtf8(f.position),
            ToUtf8(f.section), ToUtf8(f.lyric), ToUtf8(f.nextLyric)};
  }

  Rig rig;
  StageModel model{rig.engine.chordTypes()};
  std::vector<StageFrame> frames;
};

void ExpectMoment(const Moment& got, const Moment& want) {
  EXPECT_EQ(got.chord, want.chord);
  EXPECT_EQ(got.changes, want.changes);
  EXPECT_EQ(got.position, want.position);
  EXPECT_EQ(got.section, want.section);
  EXPECT_EQ(got.lyric, want.lyric);
  EXPECT_EQ(got.nextLyric, want.nextLyric);
}

// Frame index of measure m, beat b after a count-in of four beats.
size_t Beat(int measure, int beat) { return static_cast<size_t>(4 + (measure - 1) * 4 + beat - 1); }

TEST(StageModelTest, AWholeSongTransposedFromTheCountInToTheEnd) {
  StageRig stage(/*intro=*/true);
  stage.rig.engine.SetTranspose(2);
  stage.rig.Play();
  // 4 beats of count-in, 20 beats of song, the end.
  ASSERT_EQ(stage.frames.size(), 25u);
  const StageFrame& countIn = stage.frames[1];
  EXPECT_EQ(countIn.countIn, 3);
  EXPECT_EQ(Utf8(countIn.changes), (std::vector<std::string>{"D in 3", "A7 in 5", "Bm in 7"}));
  EXPECT_EQ(ToUtf8(countIn.position), "Count-in");
  const struct {
    size_t frame;
    Moment want;
  } moments[] = {
      {Beat(1, 1),
       {"D",
        {"A7 in 2", "Bm in 4", "G in 8"},
        "Measure 1, beat 1 of 4",
        "Verse",
        "La la la",
        "Sing it"}},
      {Beat(1, 2),
       {"D",
        {"A7 in 1", "Bm in 3", "G in 7"},
        "Measure 1, beat 2 of 4",
        "Verse",
        "La la la",
        "Sing it"}},
      {Beat(1, 3),
       {"A7",
        {"Bm in 2", "G in 6", "A in 8"},
        "Measure 1, beat 3 of 4",
        "Verse",
        "La la la",
        "Sing it"}},
      // A beat without a chord keeps the one before sounding.
      {Beat(2, 4),
       {"Bm",
        {"G in 1", "A in 3", "D in 5"},
        "Measure 2, beat 4 of 4",
        "Verse",
        "La la la",
        "Sing it"}},
      {Beat(3, 4),
       {"A",
        {"D in 1", "Em7 in 5", "A7 in 7"},
        "Measure 3, beat 4 of 4",
        "Verse",
        "La la la",
        "Sing it"}},
      // The brace of the second chart line names the next section; no line follows it.
      {Beat(4, 1),
       {"D", {"Em7 in 4", "A7 in 6"}, "Measure 4, beat 1 of 4", "Chorus", "Sing it", ""}},
      {Beat(5, 4), {"A7", {}, "Measure 5, beat 4 of 4", "Chorus", "Sing it", ""}},
  };
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.want.position);
    ExpectMoment(stage.At(moment.frame), moment.want);
  }
  const StageFrame& end = stage.frames.back();
  EXPECT_FALSE(end.playing);
  EXPECT_EQ(ToUtf8(end.prompt), "Press Play (F5)");
  EXPECT_EQ(ToUtf8(end.title), "Blue Bossa");
  EXPECT_EQ(ToUtf8(end.transposition), "Transpose +2");
}

// Moved chords, the sounding one and those ahead, are written as the key they land in: the
// song's key mark, else its first chord, moved by the transposition.
TEST(StageModelTest, TransposedChordsAreSpeltAsTheKeyTheyLandIn) {
  const struct {
    const char* chart;
    const char* info;
    int transpose;
    std::string chord;
    std::vector<std::string> changes;
  } cases[] = {
      {".G,,D7,|C,,,|", "", 1, "Ab", {"Eb7 in 2", "Db in 4"}},
      {".G,,D7,|C,,,|", "", 4, "B", {"F#7 in 2", "E in 4"}},
      // A minor moved to C minor writes flats; the key mark "A" (major) moves to C, sharps.
      {".Am,,E7,|F,,,|", "", 3, "Cm", {"G7 in 2", "Ab in 4"}},
      {".Am,,E7,|F,,,|", "Key A", 3, "Cm", {"G7 in 2", "G# in 4"}},
      // Untransposed, the chart's own spelling.
      {".A#,,Gb,|", "Key C", 0, "A#", {"Gb in 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chart) + " " + c.info + " " + std::to_string(c.transpose));
    Rig rig(c.chart, 4);
    rig.engine.EditSongs([&](SongCollection& songs) {
      songs.Songs[1].Info = FromUtf8(c.info);
      songs.Songs[1].SongText = rig.recorder.ChartText();
    });
    rig.engine.SetTranspose(c.transpose);
    StageModel model{rig.engine.chordTypes()};
    std::vector<StageFrame> frames;
    rig.engine.WatchPositions([&](const PlayPosition& position) {
      model.ShowSong(DescribeStage(rig.engine));
      model.Advance(position);
      frames.push_back(model.Frame(rig.clock.Now()));
    });
    rig.Play();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(ToUtf8(frames[0].chord), c.chord);
    EXPECT_EQ(Utf8(frames[0].changes), c.changes);
  }
}

TEST(StageModelTest, ARepeatedSelectionLooksAheadRoundToItsFirstMeasure) {
  // Measures 2 and 3 selected, Repeat on: after measure 3 comes measure 2 again, after a
  // count-in of its own, and the next chart line is this one's again.
  StageRig stage(/*intro=*/true, /*repeat=*/true);
  const int32_t from = stage.rig.At("Am");
  const int32_t to = stage.rig.At("G,|");
  stage.rig.StopAt(4 * 480 + 8 * 480 + 4 * 480 + 2 * 480 + 10);
  stage.rig.Play(from, to - from);
  const size_t lastOfPass = 4 + 7;  // measure 3, beat 4 of the first pass
  ExpectMoment(stage.At(lastOfPass), {"G",
                                      {"Am in 5", "F in 9", "G in 11"},
                                      "Measure 3, beat 4 of 4",
                                      "Verse",
                                      "La la la",
                                      "La la la"});
  // The second pass starts with the chord written, not the one left sounding.
  ExpectMoment(stage.At(lastOfPass + 5), {"Am",
                                          {"F in 4", "G in 6", "Am in 12"},
                                          "Measure 2, beat 1 of 4",
                                          "Verse",
                                          "La la la",
                                          "La la la"});
}

TEST(StageModelTest, QueuedSectionShowsUntilTheNextBarLine) {
  StageRig stage(/*intro=*/false);
  stage.rig.engine.WatchPositions([&stage](const PlayPosition& position) {
    stage.model.ShowSong(DescribeStage(stage.rig.engine));
    stage.model.Advance(position);
    if (position.phase == PlayPosition::Phase::Playing && position.beat == 2 &&
        stage.frames.size() < 4)
      stage.model.QueueSection(/*fill=*/false);
    stage.frames.push_back(stage.model.Frame(0));
  });
  stage.rig.Play();
  EXPECT_EQ(ToUtf8(stage.frames[1].sectionQueued), "Queued: next main");
  EXPECT_EQ(ToUtf8(stage.frames[3].sectionQueued), "Queued: next main");
  EXPECT_EQ(ToUtf8(stage.frames[4].sectionQueued), "");
}

TEST(StageModelTest, TheSectionShowsOnlyWhileItPlays) {
  // An intro leads in for the rest of its chart line, a fill or a break for its own measure;
  // any other mark names the measures up to the next one.
  const StageChart chart(test::Crlf(".{Intro}C|G|\n.C|{Verse}F|{Fill}G|C|{Break}D|{F}C|\n."
                                    "{Intro 2}C|{Main B}G|\n"),
                         false);
  std::vector<std::string> sections;
  for (const StageMeasure& measure : chart.measures()) sections.push_back(ToUtf8(measure.section));
  EXPECT_EQ(sections, (std::vector<std::string>{"Intro", "Intro", "", "Verse", "Fill", "Verse",
                                                "Break", "Verse", "Intro 2", "Main B"}));
}

// Following the keyboard's clock: the keyboard's Start starts, the view shows the keyboard's
// tempo and says so when its clock stops coming.
TEST(StageModelTest, OnTheKeyboardsClockTheViewShowsTheKeyboardsTempoAndItsStall) {
  StageRig stage(/*intro=*/false);
  Engine& engine = stage.rig.engine;
  engine.ChangePreferences(
      [](Preferences& preferences) { preferences.followKeyboardClock = true; });
  std::vector<std::string> seen;  // "tempo | prompt", each change once
  const auto look = [&] {
    const StageFrame frame = stage.model.Frame(0);
    const std::string shown = ToUtf8(frame.tempo + U" | " + frame.prompt);
    if (seen.empty() || seen.back() != shown) seen.push_back(shown);
  };
  struct Forward : KeyboardClockDisplay {
    std::function<void(const KeyboardClockReading&)> to;
    void ShowKeyboardClock(const KeyboardClockReading& reading) override { to(reading); }
  } forward;
  forward.to = [&](const KeyboardClockReading& reading) {
    stage.model.ShowKeyboardClock(reading);
    look();
  };
  engine.ShowKeyboardClockOn(&forward);
  engine.WatchPositions([&](const PlayPosition& position) {
    stage.model.ShowSong(DescribeStage(engine));
    stage.model.Advance(position);
    look();
  });
  stage.model.ShowSong(DescribeStage(engine));
  look();
  // Start, two and a half beats of clocks at 125 BPM, two seconds of silence, and two and a
  // half beats more; the end of the script stands for the keyboard's Stop.
  std::vector<ClockMessage> script{{kStart, 0, 0}};
  for (int clock = 1; clock <= 60; ++clock) script.push_back({kTimingClock, 20.0 * clock, 0});
  for (int clock = 1; clock <= 60; ++clock)
    script.push_back({kTimingClock, 3200 + 20.0 * clock, 0});
  ScriptedClockInput input(stage.rig.clock, script);
  engine.FollowClockFrom(input);
  stage.rig.recorder.SelectChart(0, 0);
  while (const std::optional<ClockMessage> message = input.AwaitNext()) engine.Transport(*message);
  engine.UseOwnClockInput();
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "125 BPM | Press Start on the keyboard", "Keyboard - BPM | ",
                      "Keyboard 125 BPM | ", "Keyboard 125 BPM | Waiting for the keyboard's clock",
                      "Keyboard 125 BPM | ", "125 BPM | Press Start on the keyboard"}));
}

// In the pause before a song that follows by itself, Play would stop it: the view says it
// starts by itself instead of asking for Play.
TEST(StageModelTest, ThePauseBeforeTheNextSongDoesNotAskForPlay) {
  StageRig stage(/*intro=*/false);
  Engine& engine = stage.rig.engine;
  engine.EditSongs([&](SongCollection& songs) {
    songs.Songs.resize(3);
    songs.SongCount = 2;
    songs.Songs[2].Title = U"Caravan";
    songs.Songs[2].Beats = 4;
    songs.Songs[2].Tempo = 125;
  });
  engine.ChangePreferences([&](Preferences& preferences) {
    preferences.playNextSong = true;
    preferences.nextSongPauseBeats = 2;
  });
  Text inPause;
  // Blue Bossa ends after 20 beats of 480 ms; the pause of two beats follows.
  stage.rig.virtualClock.StopAt(20 * 480 + 500, [&] {
    stage.model.ShowSong(DescribeStage(engine));
    inPause = stage.model.Frame(0).title + U": " + stage.model.Frame(0).prompt;
  });
  stage.rig.Play();
  EXPECT_EQ(ToUtf8(inPause), "Caravan: Starting by itself...");
  ASSERT_FALSE(stage.frames.empty());
  EXPECT_EQ(ToUtf8(stage.frames.back().prompt), "Press Play (F5)");
}

// Between songs: the set list's place, the next song, the learned pedal; a remote step first
// shows where it goes and goes only when pressed again within two seconds.
TEST(StageModelTest, BetweenSongsAStepWaitsForItsSecondPress) {
  StageRig stage(/*intro=*/false);
  Engine& engine = stage.rig.engine;
  engine.EditSongs([](SongCollection& songs) {
    songs.Songs.resize(4);
    songs.SongCount = 3;
    songs.Songs[2].Title = U"Autumn Leaves";
    songs.Songs[2].Beats = 4;
    songs.Songs[2].Tempo = 100;
    songs.Songs[3].Title = U"Caravan";
    songs.Songs[3].Beats = 4;
    songs.Songs[3].Tempo = 100;
  });
  engine.ChangeSetList({U"Blue Bossa", U"Autumn Leaves", U"Caravan"});
  const SongCollection& songs = engine.songs();
  engine.UseRemote([&](RemoteControls& controls, ControlInput&) {
    controls.Assign(RemoteAction::PlayStop, {RemoteControl::Note, 0, 60});
  });
  double now = 0;
  StageModel& model = stage.model;
  stage.rig.listener.beforeRemoteAction = [&](RemoteAction action) {
    if (action != RemoteAction::NextSong && action != RemoteAction::PreviousSong) return true;
    const int direction = action == RemoteAction::NextSong ? +1 : -1;
    return model.ConfirmStep(direction, StepTitle(engine, direction), now);
  };
  const auto frame = [&] {
    model.ShowSong(DescribeStage(engine));
    return model.Frame(now);
  };

  StageFrame shown = frame();
  EXPECT_EQ(ToUtf8(shown.setListEntry), "Song 1 of 3");
  EXPECT_EQ(ToUtf8(shown.nextSong), "Next: Autumn Leaves");
  EXPECT_EQ(ToUtf8(shown.prompt), "Press Play (pedal: C4 (note 60), channel 1)");

  // A stray press: shown for two seconds, then forgotten with nothing changed.
  engine.RunRemoteAction(RemoteAction::NextSong);
  EXPECT_EQ(songs.CurrentSong, 1);
  EXPECT_EQ(ToUtf8(frame().prompt), "Next: Autumn Leaves (press again to go)");
  now = 2100;
  EXPECT_EQ(ToUtf8(frame().prompt), "Press Play (pedal: C4 (note 60), channel 1)");
  engine.RunRemoteAction(RemoteAction::NextSong);
  EXPECT_EQ(songs.CurrentSong, 1);
  // A Previous in between does not confirm a Next.
  now = 2500;
  engine.RunRemoteAction(RemoteAction::PreviousSong);
  engine.RunRemoteAction(RemoteAction::NextSong);
  EXPECT_EQ(songs.CurrentSong, 1);
  now = 3000;
  engine.RunRemoteAction(RemoteAction::NextSong);
  EXPECT_EQ(songs.CurrentSong, 2);
  shown = frame();
  EXPECT_EQ(ToUtf8(shown.title), "Autumn Leaves");
  EXPECT_EQ(ToUtf8(shown.setListEntry), "Song 2 of 3");
  EXPECT_EQ(ToUtf8(shown.nextSong), "Next: Caravan");
  EXPECT_EQ(ToUtf8(shown.tempo), "100 BPM");
  EXPECT_EQ(ToUtf8(shown.prompt), "Press Play (pedal: C4 (note 60), channel 1)");
}

}  // namespace
}  // namespace vamplet
