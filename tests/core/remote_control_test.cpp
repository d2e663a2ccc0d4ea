// Remote control: telling controls apart, learning them, and the actions they start.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "engine/engine.h"
#include "engine/headless_seams.h"
#include "fakes/fake_chart_view.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_key_markers.h"
#include "fakes/fake_midi_in_service.h"
#include "fakes/fake_midi_out_service.h"
#include "fakes/fake_play_controls.h"
#include "fakes/fake_song_display.h"
#include "fakes/scripted_listener.h"
#include "fakes/temp_dir.h"
#include "player/virtual_clock.h"
#include "remote/remote_controls.h"
#include "settings/preferences_file.h"

namespace vamplet {
namespace {

// Holds what is posted until the test lets the window's thread run it.
class HeldUiQueue : public UiQueue {
 public:
  // Posting only stores the action, so a test can look at the state before the window's thread
  // acts on it.
  void Post(std::function<void()> action) override { held.push_back(std::move(action)); }
  void RunAll() {
    // The loop runs until the queue is empty, so actions posted while others run are also run.
    while (!held.empty()) {
      // The action is moved out and popped before it is called, so it stays alive while running
      // even if it posts more.
      auto action = std::move(held.front());
      held.pop_front();
      action();
    }
  }
  std::deque<std::function<void()>> held;
};

// A performance that is started and never ends by itself, so the program stays in play mode.
class EndlessPerformance : public PerformanceHost {
 public:
  // Both callbacks are ignored, so the performance never reports an end; `starts` only counts how
  // many times play began.
  void Start(std::function<void()>, std::function<void()>) override { ++starts; }
  void Join() override {}
  int starts = 0;
};

uint32_t NoteOn(int channel, int note, int velocity = 100) {
  // 0x90 is the MIDI note-on status, with the channel 0–15 in its low four bits.
  return PackShortMsg(0x90 | channel, note, velocity);
}
uint32_t Cc(int channel, int number, int value) {
  // 0xB0 is the MIDI control-change status, with the channel in its low four bits.
  return PackShortMsg(0xB0 | channel, number, value);
}
// 0xC0 is the MIDI program-change status; it carries one data byte.
uint32_t ProgramChange(int channel, int program) { return PackShortMsg(0xC0 | channel, program); }

TEST(RemoteControlTest, OnlyPressesCountAndTypeChannelAndNumberTellControlsApart) {
  using K = RemoteControl;
  const struct {
    uint32_t message;
    std::optional<RemoteControl> pressed;
  } cases[] = {
      {NoteOn(0, 60), K{K::Note, 0, 60}},
      {NoteOn(15, 0, 1), K{K::Note, 15, 0}},
      {NoteOn(0, 60, 0), std::nullopt},  // note-off by velocity 0
      {PackShortMsg(0x80, 60, 64), std::nullopt},
      {Cc(0, 64, 127), K{K::Controller, 0, 64}},
      {Cc(3, 64, 64), K{K::Controller, 3, 64}},
      {Cc(0, 64, 63), std::nullopt},  // the pedal's release
      {Cc(0, 64, 0), std::nullopt},
      {ProgramChange(9, 0), K{K::Program, 9, 0}},
      {PackShortMsg(0xE0, 0, 64), std::nullopt},  // pitch bend
      {PackShortMsg(0xA0, 60, 100), std::nullopt},
      {PackShortMsg(0xF8), std::nullopt},
      {PackShortMsg(0x90, 200, 100), std::nullopt},  // no MIDI data byte
  };
  // Only a note-on with velocity above 0, a controller with value 64 or more, or a program change
  // counts as a press. The control is identified by type, channel and number, never by velocity or
  // value, and a data byte above 127 is rejected.
  for (const auto& c : cases)
    EXPECT_EQ(RemoteControl::Pressed(c.message), c.pressed) << std::hex << c.message;
}

TEST(RemoteControlTest, ControlsSurviveThePreferencesFileAndBadEntriesAreDropped) {
  RemoteControls controls;
  controls.Assign(RemoteAction::PlayStop, {RemoteControl::Controller, 0, 64});
  controls.Assign(RemoteAction::NextSong, {RemoteControl::Note, 15, 127});
  controls.Assign(RemoteAction::Repeat, {RemoteControl::Program, 2, 0});
  Preferences written;
  written.remoteControls = controls.Save();
  Preferences read;
  // An empty text from DecodePreferences means the decode succeeded.
  ASSERT_EQ(DecodePreferences(EncodePreferences(written), read), U"");
  RemoteControls loaded;
  loaded.Load(read.remoteControls);
  // Every action is compared, so actions without an assignment must stay without one after the
  // round trip.
  for (const RemoteActionInfo& info : kRemoteActions)
    EXPECT_EQ(loaded.Assigned(info.action), controls.Assigned(info.action)) << info.id;
  // Keys by name, middle C (note 60) as C4; programs counted from 1 as keyboards show them.
  const std::pair<RemoteControl, Text> captions[] = {
      {{RemoteControl::Note, 0, 60}, U"C4 (note 60), channel 1"},
      {{RemoteControl::Note, 15, 127}, U"G9 (note 127), channel 16"},
      {{RemoteControl::Note, 1, 1}, U"C#-1 (note 1), channel 2"},
      {{RemoteControl::Controller, 0, 64}, U"Controller 64, channel 1"},
      {{RemoteControl::Program, 2, 0}, U"Program 1, channel 3"},
  };
  for (const auto& [control, caption] : captions) EXPECT_EQ(control.Caption(), caption);

  // Load replaces all earlier assignments. The entries here are, in order: an out-of-range channel
  // 17, an out-of-range note 128, an extra token, an unknown type "pedal", and an unknown action
  // id, all dropped. Only "program 16 127" survives, its channel counted from 1 in text and stored
  // as 15.
  loaded.Load({{"play-stop", "cc 17 64"},
               {"next-song", "note 1 128"},
               {"repeat", "cc 1 64 extra"},
               {"tempo-up", "pedal 1 1"},
               {"no-such-action", "cc 1 1"},
               {"tempo-down", "program 16 127"}});
  for (const RemoteActionInfo& info : kRemoteActions) {
    if (info.action == RemoteAction::TempoDown)
      EXPECT_EQ(loaded.Assigned(info.action), (RemoteControl{RemoteControl::Program, 15, 127}));
    else
      EXPECT_FALSE(loaded.Assigned(info.action)) << info.id;
  }
}

// The program on fakes with three songs, a control input "ALSA: Pedal" and messages that
// reach it only when the window's thread runs what was posted.
class RemoteDispatchTest : public ::testing::Test {
 protected:
  RemoteDispatchTest() {
    input.ports = {"ALSA: Keyboard 20:0", "ALSA: Pedal 24:0"};
    app.EditSongs([&](SongCollection& songs) {
      // Slot 0 stays unused and the three songs sit at indices 1 to 3.
      songs.Songs.resize(4);
      songs.SongCount = 3;
    });
    const char32_t* titles[] = {U"", U"Mack the Knife", U"Autumn Leaves", U"Blue Bossa"};
    for (int i = 1; i <= 3; ++i) {
      app.EditSongs([&](SongCollection& songs) {
        songs.Songs[i].Title = titles[i];
        songs.Songs[i].Tempo = 120;
        songs.Songs[i].Beats = 4;
        songs.Songs[i].SongText = U".C|\r\n";
      });
    }
    app.EditSongs([&](SongCollection& songs) {
      songs.CurrentSong = 3;
    });  // Blue Bossa, the last of the sorted list
    app.RefreshControlInputs();
    // Item 2 is the pedal because item 0 of the list is "None".
    app.ChooseControlInput(2);
  }

  // A press on the pedal, carried to the window's thread.
  void Press(uint32_t message) {
    // The fake delivers the message as the back end would, and RunAll then runs whatever that
    // message posted.
    input.Press(message);
    ui.RunAll();
  }
  void Learn(RemoteAction action, uint32_t message) {
    // After StartLearning, the next press teaches the control instead of triggering an action.
    app.UseRemote([&](RemoteControls& remote, ControlInput&) { remote.StartLearning(action); });
    Press(message);
  }
  const Text& CurrentTitle() { return app.songs().Current()->Title; }

  test::FakeMidiInService input;
  HeldUiQueue ui;
  EndlessPerformance host;
  VirtualClock clock;
  test::FakeMidiOutService midiOut;
  test::FakeDialogs dialogs;
  test::FakeSongDisplay display;
  // A measure to play: a chart without one plays nothing.
  test::FakeChartView chart{U".C|\r\n"};
  test::FakeKeyMarkers markers;
  test::FakePlayControls controls;
  HeadlessSeams headless;
  test::ScriptedListener listener;
  Engine app{headless.For(chart, markers, clock, midiOut,
                          {.dialogs = &dialogs,
                           .display = &display,
                           .controls = &controls,
                           .host = &host,
                           .ui = &ui,
                           .listener = &listener}),
             input};
};

TEST_F(RemoteDispatchTest, TheChosenInputIsListedCheckedAndReachesTheProgramOnlyThroughTheQueue) {
  EXPECT_EQ(app.controlInput().Captions(),
            (std::vector<Text>{U"None", U"ALSA: Keyboard 20:0", U"ALSA: Pedal 24:0"}));
  EXPECT_EQ(app.controlInput().OpenItem(), 2);
  EXPECT_EQ(input.open, "ALSA: Pedal 24:0");
  app.UseRemote([&](RemoteControls& remote, ControlInput&) {
    remote.Assign(RemoteAction::PlayStop, {RemoteControl::Controller, 0, 64});
  });
  input.Press(Cc(0, 64, 127));
  // The press has only been queued, so nothing has started until the queue is run.
  EXPECT_EQ(host.starts, 0) << "ran on the back end's thread";
  ui.RunAll();
  EXPECT_EQ(host.starts, 1);
}

TEST_F(RemoteDispatchTest, LearntControlsStartTheirActionsAsTheirClicksDo) {
  Learn(RemoteAction::NextSong, NoteOn(9, 36));
  Learn(RemoteAction::PreviousSong, NoteOn(9, 38));
  Learn(RemoteAction::TempoUp, Cc(0, 80, 127));
  Learn(RemoteAction::TempoDown, Cc(0, 81, 127));
  Learn(RemoteAction::TransposeUp, ProgramChange(0, 10));
  Learn(RemoteAction::TransposeDown, ProgramChange(0, 11));
  Learn(RemoteAction::Repeat, Cc(0, 82, 100));
  Learn(RemoteAction::PlayStop, Cc(0, 64, 127));
  // Each learnt press ends learning, so after the eight presses nothing is waiting to learn.
  EXPECT_FALSE(app.remoteControls().Learning());
  EXPECT_EQ(host.starts, 0) << "a press that is learnt starts nothing";

  // Sorted: Autumn Leaves, Blue Bossa, Mack the Knife; no step past either end.
  const struct {
    uint32_t message;
    const char32_t* title;
    int16_t tempo;
    int transpose;
    bool repeat;
  } steps[] = {
      {NoteOn(9, 36), U"Mack the Knife", 120, 0, false},
      {NoteOn(9, 36), U"Mack the Knife", 120, 0, false},
      {NoteOn(9, 38, 1), U"Blue Bossa", 120, 0, false},
      {NoteOn(9, 38), U"Autumn Leaves", 120, 0, false},
      {NoteOn(9, 38), U"Autumn Leaves", 120, 0, false},
      {NoteOn(9, 38, 0), U"Autumn Leaves", 120, 0, false},  // a release
      {NoteOn(8, 36), U"Autumn Leaves", 120, 0, false},     // another channel
      {Cc(0, 80, 127), U"Autumn Leaves", 125, 0, false},
      {Cc(0, 80, 20), U"Autumn Leaves", 125, 0, false},  // the pedal let go
      {Cc(0, 81, 127), U"Autumn Leaves", 120, 0, false},
      {Cc(0, 81, 127), U"Autumn Leaves", 115, 0, false},
      {ProgramChange(0, 10), U"Autumn Leaves", 115, 1, false},
      {ProgramChange(0, 11), U"Autumn Leaves", 115, 0, false},
      {ProgramChange(0, 11), U"Autumn Leaves", 115, -1, false},
      {Cc(0, 82, 64), U"Autumn Leaves", 115, -1, true},
      {Cc(0, 82, 64), U"Autumn Leaves", 115, -1, false},
      {PackShortMsg(0xE0, 0, 127), U"Autumn Leaves", 115, -1, false},
  };
  for (const auto& step : steps) {
    Press(step.message);
    SCOPED_TRACE(testing::Message() << std::hex << step.message);
    EXPECT_EQ(CurrentTitle(), step.title);
    EXPECT_EQ(app.songs().Current()->Tempo, step.tempo);
    EXPECT_EQ(app.preferences().transpose, step.transpose);
    EXPECT_EQ(app.settings().Repeat, step.repeat);
  }
  // The displayed tempo follows the last change made from the pedal.
  EXPECT_EQ(display.tempo, U"115");
  EXPECT_EQ(host.starts, 0);
  Press(Cc(0, 64, 127));
  EXPECT_TRUE(app.player().Playing);
  EXPECT_EQ(controls.caption, U"Stop");
}

TEST_F(RemoteDispatchTest, PlayModeRefusesThePedalWhatItRefusesTheMouse) {
  for (const RemoteActionInfo& info : kRemoteActions)
    app.UseRemote([&info](RemoteControls& remote, ControlInput&) {
      // Each action gets note 60 plus its enum value, giving every action a different note on
      // channel 0.
      remote.Assign(info.action, {RemoteControl::Note, 0,
                                  static_cast<uint8_t>(60 + static_cast<int>(info.action))});
    });
  const auto press = [this](RemoteAction action) {
    Press(NoteOn(0, 60 + static_cast<int>(action)));
  };
  press(RemoteAction::PlayStop);
  ASSERT_TRUE(app.player().Playing);
  // In play mode the on-screen controls are disabled, and the presses that follow must be refused
  // in the same way.
  ASSERT_FALSE(controls.enabled);

  press(RemoteAction::NextSong);
  press(RemoteAction::PreviousSong);
  press(RemoteAction::TransposeUp);
  press(RemoteAction::Repeat);
  EXPECT_EQ(CurrentTitle(), U"Blue Bossa");
  EXPECT_EQ(app.preferences().transpose, 0);
  EXPECT_EQ(app.settings().Repeat, false);
  press(RemoteAction::TempoUp);  // the Tempo label stays live in play mode
  EXPECT_EQ(app.songs().Current()->Tempo, 125);

  press(RemoteAction::PlayStop);
  EXPECT_FALSE(app.player().Playing);
  EXPECT_EQ(controls.caption, U"Play");
  // Once playing stops, NextSong works again and moves from Blue Bossa to Mack the Knife.
  press(RemoteAction::NextSong);
  EXPECT_EQ(CurrentTitle(), U"Mack the Knife");
}

TEST_F(RemoteDispatchTest, NothingHappensUnassignedBlockedOrFromAPortClosedSince) {
  // With nothing assigned, these presses start nothing and show no message.
  for (uint32_t message : {NoteOn(0, 60), Cc(0, 64, 127), ProgramChange(0, 0)}) Press(message);
  EXPECT_EQ(host.starts, 0);
  EXPECT_EQ(CurrentTitle(), U"Blue Bossa");
  EXPECT_TRUE(dialogs.messages.empty());

  app.UseRemote([&](RemoteControls& remote, ControlInput&) {
    remote.Assign(RemoteAction::PlayStop, {RemoteControl::Note, 0, 60});
  });
  // While the listener reports blocked, an assigned press is ignored.
  listener.remoteBlocked = true;
  Press(NoteOn(0, 60));
  EXPECT_EQ(host.starts, 0) << "a dialog waits for the user";
  listener.remoteBlocked = false;

  // A message on its way from the old port when the user picks another is dropped.
  const MidiInService::Receiver old = input.Current();
  app.ChooseControlInput(1);
  old(NoteOn(0, 60));
  ui.RunAll();
  EXPECT_EQ(host.starts, 0);
  // A press through the newly chosen input is acted on, showing that the earlier drop came from
  // the port change alone.
  Press(NoteOn(0, 60));
  EXPECT_EQ(host.starts, 1);
}

TEST_F(RemoteDispatchTest, ALearntControlMovesFromTheActionThatHadIt) {
  Learn(RemoteAction::PlayStop, Cc(0, 64, 127));
  // Learning the same control for NextSong takes it away from PlayStop, so one control is never
  // held by two actions.
  Learn(RemoteAction::NextSong, Cc(0, 64, 127));
  EXPECT_FALSE(app.remoteControls().Assigned(RemoteAction::PlayStop));
  Learn(RemoteAction::PlayStop, Cc(0, 64, 0));  // a release teaches nothing and keeps waiting
  EXPECT_EQ(app.remoteControls().Learning(), RemoteAction::PlayStop);
  // After learning is stopped by hand, the pedal acts as NextSong, moving Blue Bossa to Mack the
  // Knife without starting play.
  app.UseRemote([&](RemoteControls& remote, ControlInput&) { remote.StopLearning(); });
  Press(Cc(0, 64, 127));
  EXPECT_EQ(CurrentTitle(), U"Mack the Knife");
  EXPECT_EQ(host.starts, 0);
}

// What the user set up survives a run of the program in the preferences file, and the next
// run finds the ports again where they now stand.
TEST(RemotePreferencesTest, ControlsAndPortsAreRememberedByNameAcrossRuns) {
  test::TempDir dir{"vamplet-remote"};
  const Text programDir = FromUtf8(dir.path.string());
  test::FakeMidiInService input;
  input.ports = {"ALSA: Pedal 24:0"};
  test::FakeMidiOutService midiOut;
  midiOut.names = {"Synth", "ALSA: Piano 20:0"};
  VirtualClock clock;
  test::FakeChartView chart;
  test::FakeKeyMarkers markers;
  HeadlessSeams headless;
  {
    Engine app(headless.For(chart, markers, clock, midiOut), input);
    app.Startup(programDir);
    // Port item 2 is "ALSA: Piano 20:0", the second output name. On the next run the piano is the
    // third name, so the expected item becomes 3.
    app.ChoosePort(2);
    app.ChooseControlInput(1);
    app.UseRemote([&](RemoteControls& remote, ControlInput&) {
      remote.Assign(RemoteAction::TempoUp, {RemoteControl::Controller, 4, 20});
    });
    app.Shutdown();
  }
  // Shutdown must close the control input, leaving the fake's open port empty.
  EXPECT_EQ(input.open, "") << "the input is let go at shut-down";

  // Next run: the piano and the pedal came back at other addresses, behind new ports.
  midiOut.names = {"Synth", "ALSA: Organ 20:0", "ALSA: Piano 28:0"};
  input.ports = {"ALSA: Keyboard 20:0", "ALSA: Pedal 32:0"};
  Engine app(headless.For(chart, markers, clock, midiOut), input);
  app.Startup(programDir);
  EXPECT_EQ(app.settings().ChordPort, 3);
  EXPECT_EQ(midiOut.DeviceOf(app.midi().ChordPortHandle()), 2);
  // The pedal is found again under its new address, so the saved choice does not depend on the
  // trailing address.
  EXPECT_EQ(input.open, "ALSA: Pedal 32:0");
  EXPECT_EQ(app.controlInput().OpenItem(), 2);
  EXPECT_EQ(app.remoteControls().Assigned(RemoteAction::TempoUp),
            (RemoteControl{RemoteControl::Controller, 4, 20}));
}

}  // namespace
}  // namespace vamplet
