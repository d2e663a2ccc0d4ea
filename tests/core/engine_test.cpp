// The program's module on fakes: start-up order and first start, shut-down order, settings
// carried from one run to the next, and the fingering, text size and help menus.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "chordfile/chord_file.h"
#include "core/safe_file.h"
#include "engine/headless_seams.h"
#include "fakes/fake_chart_view.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_key_markers.h"
#include "fakes/fake_midi_out_service.h"
#include "fakes/fake_play_controls.h"
#include "fakes/shown_port_menu.h"
#include "fakes/fake_settings_display.h"
#include "fakes/fake_song_display.h"
#include "fakes/scripted_listener.h"
#include "fakes/temp_dir.h"
#include "player/virtual_clock.h"
#include "settings/preferences_file.h"
#include "settings/settings_file.h"

namespace vamplet {
namespace {

namespace fs = std::filesystem;
using Journal = std::vector<std::string>;

struct HelpRequest {
  Text file;
  int command;
  int context;
  bool operator==(const HelpRequest&) const = default;
};

class FakeShell : public ShellWindows {
 public:
  explicit FakeShell(Journal& journal) : journal_(journal) {}
  void SizeMainWindow() override { journal_.push_back("size window"); }
  void BuildKeyboard() override { journal_.push_back("keyboard"); }
  void ShowSongWindow() override { journal_.push_back("song window"); }
  void ShowAbout(bool nonstop) override {
    journal_.push_back(nonstop ? "about nonstop" : "about splash");
  }
  void SetChartFontSize(int points) override {
    journal_.push_back("font " + std::to_string(points));
  }
  void ShowHelp(const Text& file, int command, int context) override {
    help.push_back({file, command, context});
  }
  void ShowTranspose(int semitones) override { transpose = semitones; }
  void Quit() override { journal_.push_back("quit"); }

  std::vector<HelpRequest> help;
  int transpose = -99;

 private:
  Journal& journal_;
};

// The fakes journal what the shut-down order depends on.
class JournalDialogs : public test::FakeDialogs {
 public:
  explicit JournalDialogs(Journal& journal) : journal_(journal) {}
  MsgAnswer MessageBox(const Text& text, const Text& caption, MsgButtons buttons,
                       MsgIcon icon) override {
    journal_.push_back("message " + ToUtf8(text));
    return FakeDialogs::MessageBox(text, caption, buttons, icon);
  }

 private:
  Journal& journal_;
};

class JournalSongDisplay : public test::FakeSongDisplay {
 public:
  explicit JournalSongDisplay(Journal& journal) : journal_(journal) {}
  void DiscardSelectionList() override {
    FakeSongDisplay::DiscardSelectionList();
    journal_.push_back(!settingsFile.empty() && fs::exists(settingsFile)
                           ? "discard list, settings written"
                           : "discard list");
  }

  fs::path settingsFile;

 private:
  Journal& journal_;
};

class JournalMidi : public test::FakeMidiOutService {
 public:
  explicit JournalMidi(Journal& journal) : journal_(journal) {}
  MidiResult Open(int32_t deviceId, int32_t& handle) override {
    journal_.push_back("open " + std::to_string(deviceId));
    return FakeMidiOutService::Open(deviceId, handle);
  }
  MidiResult ShortMsg(int32_t handle, uint32_t message) override {
    if (message == 0xFC || (message & 0xF0) == 0x80)
      journal_.push_back("send " + std::to_string(message & 0xFF));
    return FakeMidiOutService::ShortMsg(handle, message);
  }
  MidiResult Close(int32_t handle) override {
    journal_.push_back("close " + std::to_string(DeviceOf(handle)));
    return FakeMidiOutService::Close(handle);
  }

 private:
  Journal& journal_;
};

// A fresh program on fakes in its own empty directory.
class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    midi_.names = {"Synth", "Keyboard"};
    songDisplay.settingsFile = dir_.path / "rifflo.CFG";
  }

  // A new run of the program, as a new process would start it.

  Engine& Start() {
    journal.clear();
    app_.reset();
    app_ = std::make_unique<Engine>(headless_.For(
        chart, markers, clock, midi_,
        {.dialogs = &dialogs,
         .display = &songDisplay,
         .controls = &controls,
         .shell = &shell,
         .listener = &listener}));
    portMenu = std::make_unique<test::ShownPortMenu>(app_->midi());
    app_->SetRecoveryFolder(RecoveryFolder());
    app_->Startup(Dir());
    return *app_;
  }

  Text Dir() const { return FromUtf8(dir_.path.string()); }
  Text RecoveryFolder() const { return Dir() + U"/recovery"; }
  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(dir_.path / name, std::ios::binary) << content;
  }
  size_t Position(const std::string& entry) const {
    return static_cast<size_t>(std::find(journal.begin(), journal.end(), entry) - journal.begin());
  }

  Journal journal;
  JournalDialogs dialogs{journal};
  JournalSongDisplay songDisplay{journal};
  test::FakeChartView chart;
  test::FakeKeyMarkers markers;
  std::unique_ptr<test::ShownPortMenu> portMenu;
  test::FakePlayControls controls;
  VirtualClock clock;
  FakeShell shell{journal};
  test::ScriptedListener listener;
  // What the last start offered to recover.
  std::vector<RecoveryEntry>& offered = listener.offered;
  JournalMidi& Midi() { return midi_; }

 private:
  test::TempDir dir_{"vamplet-app"};
  JournalMidi midi_{journal};
  HeadlessSeams headless_;
  std::unique_ptr<Engine> app_;
};

TEST_F(ApplicationTest, FirstStartInAnEmptyDirectory) {
  Engine& app = Start();

  EXPECT_EQ(app.settings().ProgramDir, Dir() + U"/");
  EXPECT_EQ(app.HelpFile(), Dir() + U"/rifflo.hlp");
  EXPECT_EQ(app.songs().SongCount, 1);
  EXPECT_EQ(app.songs().CurrentSong, 1);
  EXPECT_EQ(songDisplay.title, U"");
  EXPECT_EQ(songDisplay.beats, U"4");
  EXPECT_EQ(songDisplay.tempo, U"120");
  EXPECT_EQ(app.settings().ChordFileName, U"");
  EXPECT_FALSE(app.songs().FileChanged());
  // A missing settings file clears all four boxes, whatever their design values.
  EXPECT_FALSE(app.settings().Intro || app.settings().Fill || app.settings().Chords ||
               app.settings().Repeat);
  EXPECT_EQ(portMenu->PortCaptions()[0], U"Device not enabled");
  EXPECT_EQ(portMenu->CheckedPorts(), std::vector<int>{0});
  EXPECT_EQ(portMenu->CheckedChannels(), std::vector<int>{0});
  EXPECT_EQ(TextSizeItem(app.settings().TextSize), -1) << "no text size is checked";
  // No chord port, only the mapper for the clicks.
  EXPECT_EQ(Midi().CallsOf("Open").size(), 1u);
  EXPECT_EQ(Midi().CallsOf("Open")[0].arg, MIDI_MAPPER);
}

TEST_F(ApplicationTest, StartUpRunsItsStepsInOrder) {
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  stored.ChordPort = 2;
  ASSERT_TRUE(WriteSettings(stored).ok());
  Start();

  // The window shows before the ports open: the built-in synthesizer takes its time.
  const std::vector<std::string> order = {"size window", "keyboard", "song window",
                                          "open 1",      "open -1",  "about splash"};
  for (size_t i = 1; i < order.size(); ++i)
    EXPECT_LT(Position(order[i - 1]), Position(order[i])) << order[i - 1] << " before " << order[i];
  EXPECT_EQ(journal.back(), "about splash");
  // The stored port is checked once the port menu is filled.
  EXPECT_EQ(portMenu->PortCaptions()[2], U"Keyboard");
  EXPECT_EQ(portMenu->CheckedPorts(), std::vector<int>{2});
}

TEST_F(ApplicationTest, StartsWithTheStoredSettingsAndTheLastChordFile) {
  WriteFile("gig.crd", "T:Blue song\r\nB:3\r\nQ:96\r\n.C|F|\r\nT:Next\r\n");
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  stored.ChordFileName = Dir() + U"/gig.crd";
  stored.Fingering = Fingering::SingleFingerYamaha;
  stored.TextSize = 28;
  stored.ChordChannel = 9;
  stored.Intro = false;
  stored.Fill = true;
  stored.Chords = true;
  stored.Repeat = true;
  ASSERT_TRUE(WriteSettings(stored).ok());

  Engine& app = Start();

  EXPECT_EQ(app.songs().SongCount, 2);
  EXPECT_EQ(songDisplay.title, U"Blue song");
  EXPECT_EQ(songDisplay.tempo, U"96");
  EXPECT_EQ(app.settings().Fingering, Fingering::SingleFingerYamaha);
  EXPECT_EQ(app.settings().TextSize, 28);
  EXPECT_EQ(portMenu->CheckedChannels(), std::vector<int>{9});
  EXPECT_FALSE(app.settings().Intro);
  EXPECT_TRUE(app.settings().Repeat);
  // The size chosen in the last run is the chart's from the start, not only checked.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "font 28"), 1);
}

TEST_F(ApplicationTest, ShutDownAsksFirstThenWritesSettingsThenClosesThePorts) {
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  stored.ChordPort = 1;
  ASSERT_TRUE(WriteSettings(stored).ok());
  Engine& app = Start();
  app.EditSong([&](SongEditor& editor, ValueDrag&) { editor.StyleEdited(U"Swing"); });
  ASSERT_TRUE(app.songs().FileChanged());
  dialogs.answers = {MsgAnswer::Yes};
  dialogs.paths = {Dir() + U"/session"};
  fs::remove(songDisplay.settingsFile);
  journal.clear();

  app.Shutdown();

  EXPECT_EQ(journal, (Journal{"message Chord file has been changed, save it?",
                              "discard list, settings written", "close 0", "close -1", "quit"}));
  // The name chosen in the save dialog is the one the settings file records.
  EXPECT_EQ(app.settings().ChordFileName, Dir() + U"/session.crd");
  Settings written;
  written.ProgramDir = Dir() + U"/";
  test::FakeSettingsDisplay display(written);
  ReadSettings(written, display);
  EXPECT_EQ(written.ChordFileName, Dir() + U"/session.crd");

  // Later closes (the window manager after File > Exit) change nothing.
  journal.clear();
  app.Shutdown();
  EXPECT_TRUE(journal.empty());

  // The next start opens the collection that was saved at exit.
  Engine& next = Start();
  EXPECT_EQ(next.songs().Songs[1].Style, U"Swing");
  EXPECT_FALSE(next.songs().FileChanged());
}

// The window's title follows what the listener is told: once for each change of the file's
// name or of the mark of unsaved changes, never for an edit that leaves both as they were.
TEST_F(ApplicationTest, TheListenerHearsEachChangeOfTheCollectionStateOnce) {
  Engine& app = Start();
  EXPECT_EQ(listener.collectionStateChanges, 1) << "the state after start-up";
  const auto retitle = [&app](const Text& title) {
    app.EditSong([&title](SongEditor& editor, ValueDrag&) { editor.TitleEdited(title); });
  };
  retitle(U"");
  EXPECT_EQ(listener.collectionStateChanges, 1) << "an edit that changes nothing";
  retitle(U"First");
  retitle(U"Erste");
  EXPECT_EQ(listener.collectionStateChanges, 2);
  dialogs.paths = {Dir() + U"/gig"};
  app.SaveFile();
  EXPECT_EQ(app.settings().ChordFileName, Dir() + U"/gig.crd");
  EXPECT_FALSE(app.songs().FileChanged());
  EXPECT_EQ(listener.collectionStateChanges, 3) << "named and saved: told once";
  app.NewFile();
  EXPECT_EQ(listener.collectionStateChanges, 4) << "the file's name went";
}

// The song on display at the end comes back at the next start: by its number while that
// still holds it, by its title after the file was edited, and not at all from another file.
TEST_F(ApplicationTest, TheLastSongShownComesBackAtTheNextStart) {
  WriteFile("gig.crd", "T:One\r\nT:Two\r\nT:Three\r\n");
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  stored.ChordFileName = Dir() + U"/gig.crd";
  ASSERT_TRUE(WriteSettings(stored).ok());
  Engine& app = Start();
  app.EditSongs([&](SongCollection& songs) {
    songs.CurrentSong = 3;
    songs.ShowSong();
  });
  app.Shutdown();
  const Engine& next = Start();
  EXPECT_EQ(next.songs().CurrentSong, 3);
  EXPECT_EQ(songDisplay.title, U"Three");
  EXPECT_FALSE(next.songs().FileChanged());

  WriteFile("gig.crd", "T:Three\r\nT:One\r\n");  // edited elsewhere meanwhile
  EXPECT_EQ(Start().songs().CurrentSong, 1);
  EXPECT_EQ(songDisplay.title, U"Three");

  WriteFile("gig.crd", "T:One\r\nT:Two\r\n");  // the song has gone: the first shows
  EXPECT_EQ(Start().songs().CurrentSong, 1);

  WriteFile("other.crd", "T:One\r\nT:Two\r\nT:Three\r\n");
  stored.ChordFileName = Dir() + U"/other.crd";
  ASSERT_TRUE(WriteSettings(stored).ok());
  Preferences remembered;
  remembered.lastSongFile = ToUtf8(Dir() + U"/gig.crd");
  remembered.lastSongTitle = "Three";
  remembered.lastSongNumber = 3;
  ASSERT_TRUE(WritePreferences(Dir() + U"/", remembered).ok());
  EXPECT_EQ(Start().songs().CurrentSong, 1);
}

TEST_F(ApplicationTest, ShutDownWithAnUnchangedCollectionAsksNothing) {
  Engine& app = Start();
  app.Exit();
  EXPECT_TRUE(dialogs.messages.empty());
  // Nor did a setting change: a copy that changed nothing writes nothing.
  EXPECT_FALSE(fs::exists(fs::path(ToUtf8(app.settings().ProgramDir + kSettingsFileName))));
  EXPECT_EQ(journal.back(), "quit");
}

TEST_F(ApplicationTest, ShutDownDuringPlaybackReleasesTheChordAndStopsBeforeThePortsClose) {
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  stored.ChordPort = 1;
  stored.Chords = true;
  ASSERT_TRUE(WriteSettings(stored).ok());
  Engine& app = Start();
  chart.text = test::FakeChartView::Crlf(".C|F|G|C|");
  // The window closes from inside the playback wait, in the second measure.
  clock.StopAt(3000, [&app] { app.Shutdown(); });
  journal.clear();

  app.TogglePlay();

  const auto quit = std::find(journal.begin(), journal.end(), "quit");
  ASSERT_NE(quit, journal.end());
  const Journal beforeQuit(journal.begin(), quit);
  ASSERT_GE(beforeQuit.size(), 4u);
  // Note-offs of the sounding chord, then Stop, then the chord port and the mapper close.
  const Journal tail(beforeQuit.end() - 4, beforeQuit.end());
  EXPECT_EQ(tail, (Journal{"send 252", "discard list, settings written", "close 0", "close -1"}));
  EXPECT_EQ(std::count_if(beforeQuit.begin(), beforeQuit.end(),
                          [](const std::string& e) { return e.starts_with("send 128"); }),
            3);
}

TEST_F(ApplicationTest, ShutDownDuringPlaybackStopsTheKeyboardBeforeAsking) {
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  stored.ChordPort = 1;
  stored.Chords = 1;
  ASSERT_TRUE(WriteSettings(stored).ok());
  Engine& app = Start();
  chart.text = test::FakeChartView::Crlf(".C|F|G|C|");
  app.EditSongs([&](SongCollection& songs) { songs.MarkChanged(); });
  clock.StopAt(3000, [&app] { app.Shutdown(); });
  journal.clear();

  app.TogglePlay();

  const size_t question = Position("message Chord file has been changed, save it?");
  ASSERT_LT(question, journal.size());
  ASSERT_GE(question, 4u);
  // Right before the question: the chord's three note-offs and Stop.
  const Journal before(journal.begin() + static_cast<long>(question) - 4,
                       journal.begin() + static_cast<long>(question));
  EXPECT_EQ(before, (Journal{"send 128", "send 128", "send 128", "send 252"}));
}

TEST_F(ApplicationTest, CancelOnTheQuestionKeepsTheProgramRunning) {
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  stored.ChordPort = 1;
  ASSERT_TRUE(WriteSettings(stored).ok());
  Engine& app = Start();
  app.EditSong([&](SongEditor& editor, ValueDrag&) { editor.StyleEdited(U"Swing"); });
  fs::remove(songDisplay.settingsFile);
  dialogs.answers = {MsgAnswer::Cancel};
  journal.clear();

  EXPECT_FALSE(app.Shutdown());

  EXPECT_EQ(journal, Journal{"message Chord file has been changed, save it?"});
  EXPECT_FALSE(fs::exists(songDisplay.settingsFile));
  EXPECT_TRUE(app.songs().FileChanged());
  EXPECT_NE(app.midi().ChordPortHandle(), kClosedHandle);
  // Closing again asks again, and this time the program ends.
  EXPECT_TRUE(app.Shutdown());
  EXPECT_EQ(journal.back(), "quit");
}

TEST_F(ApplicationTest, SessionSaveKeepsTheEditsAndSettingsAndAsksOnlyWhenAllowed) {
  for (const bool mayAsk : {true, false}) {
    SCOPED_TRACE(mayAsk ? "interaction allowed" : "no interaction");
    fs::remove_all(fs::path(ToUtf8(RecoveryFolder())));
    fs::remove(songDisplay.settingsFile);
    Engine& app = Start();
    app.EditSong([&](SongEditor& editor, ValueDrag&) { editor.StyleEdited(U"Swing"); });
    app.ChangeSettings([](Settings& settings) { settings.Repeat = true; });
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Cancel};
    journal.clear();

    // A Cancel asks the session manager not to end the session.
    EXPECT_EQ(app.SaveSession(mayAsk), !mayAsk);

    EXPECT_EQ(dialogs.messages.size(), mayAsk ? 1u : 0u);
    EXPECT_TRUE(fs::exists(songDisplay.settingsFile));
    // The session may still end without another word: the edit is in the recovery file.
    EXPECT_EQ(app.recovery().List().size(), 1u);
    // The program goes on as it was: no shut-down, the ports open, the change kept.
    EXPECT_FALSE(app.ShuttingDown());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "quit"), 0);
    EXPECT_TRUE(Midi().CallsOf("Close").empty());
    EXPECT_TRUE(app.songs().FileChanged());
  }
}

TEST_F(ApplicationTest, ShutDownWithoutInteractionKeepsARecoveryCopyTheNextStartOffers) {
  Engine& app = Start();
  app.EditSong([&](SongEditor& editor, ValueDrag&) { editor.TitleEdited(U"Unsaved"); });
  app.Shutdown(false);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(journal.back(), "quit");

  Start();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].Name(), U"Untitled");
  EXPECT_EQ(test::ReadBytes(offered[0].path).substr(0, 11), "T:Unsaved\r\n");
}

// Whatever control changes the song, the edit reaches the recovery file: a crash right after
// it loses nothing.
TEST_F(ApplicationTest, EveryKindOfEditReachesTheRecoveryFile) {
  struct Case {
    const char* name;
    std::function<void(Engine&)> edit;
    std::string line;  // what the recovery file then holds
  };
  const Case cases[] = {
      {"a typed tempo",
       [](Engine& app) {
         app.EditSong([](SongEditor&, ValueDrag& drag) { EXPECT_TRUE(drag.EnterTempo(150)); });
       },
       "Q:150\r\n"},
      {"the remote control's tempo up",
       [](Engine& app) { EXPECT_TRUE(app.RunRemoteAction(RemoteAction::TempoUp)); }, "Q:125\r\n"},
      {"a beats step",
       [](Engine& app) { app.EditSong([](SongEditor&, ValueDrag& drag) { drag.StepBeats(-1); }); },
       "B:3\r\n"},
      {"a typed title",
       [](Engine& app) {
         app.EditSong([](SongEditor& editor, ValueDrag&) { editor.TitleEdited(U"Typed"); });
       },
       "T:Typed\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine& app = Start();
    c.edit(app);
    EXPECT_TRUE(app.songs().FileChanged());
    for (const double end = clock.Now() + kAutosaveIntervalMs; clock.Now() < end;)
      clock.WaitUntil(clock.Now() + app.PollAutosave());
    ASSERT_TRUE(app.recovery().HasAutosave());
    EXPECT_NE(test::ReadBytes(app.recovery().AutosavePath()).find(c.line), std::string::npos);
  }
}

// A copy that died after an edit of chords.crd; the next start offers its collection.
TEST_F(ApplicationTest, StartUpOffersALeftOverCollectionAndRestoreNamesItAfterItsFile) {
  WriteFile("chords.crd", "T:On disk\r\n");
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  stored.ChordFileName = Dir() + U"/chords.crd";
  ASSERT_TRUE(WriteSettings(stored).ok());
  Engine& died = Start();
  EXPECT_TRUE(offered.empty());
  died.EditSong([&](SongEditor& editor, ValueDrag&) { editor.TitleEdited(U"Edited"); });
  (void)died.PollAutosave();
  clock.WaitUntil(clock.Now() + kAutosaveQuietMs);
  (void)died.PollAutosave();  // writes the recovery file the next start offers

  Engine& app = Start();  // the first engine goes without a shut-down, as a killed process
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].Name(), U"chords.crd");
  EXPECT_EQ(app.songs().Songs[1].Title, U"On disk");

  Outcome restored = Outcome::Cancelled();
  app.UseRecovery([&](RecoveryCommands& commands) { restored = commands.Restore(offered[0]); });
  ASSERT_TRUE(restored.ok());
  EXPECT_EQ(app.songs().Songs[1].Title, U"Edited");
  EXPECT_EQ(songDisplay.title, U"Edited");
  EXPECT_TRUE(app.songs().FileChanged());
  EXPECT_EQ(app.settings().ChordFileName, Dir() + U"/chords.crd");
  // The collection moved into this copy's own recovery file; nothing is left over.
  EXPECT_FALSE(fs::exists(ToUtf8(offered[0].path)));
  EXPECT_TRUE(app.recovery().Left().empty());
  ASSERT_EQ(app.recovery().List().size(), 1u);
  EXPECT_TRUE(app.recovery().List()[0].running);

  // A save writes it to the chord file on purpose; a clean exit leaves no recovery file.
  app.SaveFile();
  EXPECT_EQ(test::ReadBytes(Dir() + U"/chords.crd").substr(0, 10), "T:Edited\r\n");
  app.Shutdown();
  EXPECT_TRUE(fs::is_empty(fs::path(ToUtf8(RecoveryFolder()))));
}

TEST_F(ApplicationTest, CopiesAnOlderVersionKeptInTheDataFolderMoveToTheRecoveryFolder) {
  WriteFile("recovered-2025-01-02-1030.crd", "T:Old\r\n");
  WriteFile("recovered-songs.crd", "T:Mine\r\n");  // the user's own name: not ours
  const fs::path older = fs::path(ToUtf8(Dir())) / "recovered-2025-01-02-1030.crd";
  fs::last_write_time(older, fs::last_write_time(older) - std::chrono::hours(48));
  const auto keptAt = fs::last_write_time(older);

  Start();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].kind, RecoveryKind::FailedSave);
  EXPECT_EQ(offered[0].Name(), U"Untitled");
  EXPECT_EQ(DirOfPath(offered[0].path), RecoveryFolder() + U"/");
  EXPECT_EQ(test::ReadBytes(offered[0].path), "T:Old\r\n");
  EXPECT_EQ(fs::last_write_time(fs::path(ToUtf8(offered[0].path))), keptAt);
  EXPECT_FALSE(fs::exists(older));
  EXPECT_TRUE(fs::exists(fs::path(ToUtf8(Dir())) / "recovered-songs.crd"));
}

TEST_F(ApplicationTest, ASessionEndWithoutARecoveryFolderKeepsACopyInTheTemporaryFolder) {
  WriteFile("taken", "a file where the recovery folder would go");
  const char* oldTemp = std::getenv("TMPDIR");
  const std::string restore = oldTemp ? oldTemp : "";
  ::setenv("TMPDIR", ToUtf8(Dir()).c_str(), 1);
  Engine& app = Start();
  app.SetRecoveryFolder(Dir() + U"/taken/recovery");
  app.EditSong([&](SongEditor& editor, ValueDrag&) { editor.TitleEdited(U"Unsaved"); });
  app.Shutdown(false);
  if (oldTemp) {
    ::setenv("TMPDIR", restore.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }

  int copies = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(ToUtf8(Dir())))) {
    if (!entry.path().filename().string().starts_with("recovered-untitled-")) continue;
    ++copies;
    EXPECT_EQ(test::ReadBytes(FromUtf8(entry.path().string())).substr(0, 11), "T:Unsaved\r\n");
  }
  EXPECT_EQ(copies, 1);
}

TEST_F(ApplicationTest, AnAutosaveThatCannotBeWrittenIsToldOnce) {
  WriteFile("taken", "a file where the recovery folder would go");
  Engine& app = Start();
  app.SetRecoveryFolder(Dir() + U"/taken/recovery");
  dialogs.messages.clear();
  for (int edit = 0; edit < 3; ++edit) {
    app.EditSong(
        [&](SongEditor& editor, ValueDrag&) { editor.TitleEdited(U"Edit " + NumberText(edit)); });
    for (double end = clock.Now() + 2 * kAutosaveIntervalMs; clock.Now() < end;)
      clock.WaitUntil(clock.Now() + app.PollAutosave());
  }
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            U"Cannot write the recovery folder \"" + Dir() +
                U"/taken/recovery\"; check that it can be created and written. Unsaved changes "
                U"are not safe from a crash until this is mended.");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
}

// The disk is full: the chord file cannot be saved, and no copy can be kept anywhere. The
// command that asked stops instead of losing the songs, and the autosave written before stays.
TEST_F(ApplicationTest, WhenNothingCanBeWrittenTheProgramStaysOpenWithTheSongs) {
  WriteFile("chords.crd", "T:On disk\r\n");
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  stored.ChordFileName = Dir() + U"/chords.crd";
  ASSERT_TRUE(WriteSettings(stored).ok());
  const std::pair<const char*, std::function<void(Engine&)>> commands[] = {
      {"quit", [](Engine& app) { EXPECT_FALSE(app.Shutdown()); }},
      {"new", [](Engine& app) { app.NewFile(); }},
      {"open", [](Engine& app) { app.OpenFile(); }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    Engine& app = Start();
    app.EditSong([&](SongEditor& editor, ValueDrag&) { editor.TitleEdited(U"Typed"); });
    ASSERT_TRUE(app.WriteRecoveryNow().ok());
    const Text autosave = app.recovery().AutosavePath();
    {
      const FullDiskForTests full({FromUtf8(fs::temp_directory_path().string()), Dir()});
      dialogs.messages.clear();
      dialogs.answers = {MsgAnswer::Yes};
      dialogs.paths = {Dir() + U"/chords.crd"};
      command(app);
      ASSERT_EQ(dialogs.messages.size(), 2u);
      EXPECT_EQ(dialogs.messages[1].text,
                U"Cannot save \"" + Dir() + U"/chords.crd\": the disk that holds \"" + Dir() +
                    U"/\" is full (No space left on device). No copy could be written to the "
                    U"recovery folder or the temporary folder either, so Vamplet stays open with "
                    U"your changes: free some disk space and save again, or save under another "
                    U"name with File > Save chord file as....");
    }
    EXPECT_FALSE(app.ShuttingDown());
    EXPECT_EQ(journal.back(), "message " + ToUtf8(dialogs.messages[1].text)) << "no quit";
    EXPECT_EQ(dialogs.fileDialogs.size(), 0u) << "Open stopped before its file dialog";
    EXPECT_EQ(app.songs().Songs[1].Title, U"Typed");
    EXPECT_TRUE(app.songs().FileChanged());
    EXPECT_EQ(test::ReadBytes(autosave).substr(0, 9), "T:Typed\r\n");
    EXPECT_EQ(test::ReadBytes(Dir() + U"/chords.crd"), "T:On disk\r\n");
    dialogs.fileDialogs.clear();
  }

  // Only the data folder is full: the copy goes to the recovery folder, and the message says
  // which disk to free and where the songs are.
  Engine& app = Start();
  app.EditSong([&](SongEditor& editor, ValueDrag&) { editor.TitleEdited(U"Typed"); });
  {
    const FullDiskForTests full({Dir() + U"/chords.crd"});
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(app.Shutdown());
  }
  ASSERT_EQ(dialogs.messages.size(), 2u);
  const Text failure = dialogs.messages[1].text;
  EXPECT_TRUE(failure.starts_with(U"Cannot save \"" + Dir() + U"/chords.crd\": the disk that holds \"" +
                                  Dir() + U"/\" is full (No space left on device). A copy of the "
                                  U"songs went to the recovery folder as \"" + RecoveryFolder() + U"/"))
      << ToUtf8(failure);
  EXPECT_TRUE(failure.ends_with(U"\"; the next start offers it.")) << ToUtf8(failure);
  Start();
  const auto kept = std::find_if(offered.begin(), offered.end(), [](const RecoveryEntry& e) {
    return e.kind == RecoveryKind::FailedSave;
  });
  ASSERT_NE(kept, offered.end());
  EXPECT_EQ(test::ReadBytes(kept->path).substr(0, 9), "T:Typed\r\n");
}

TEST_F(ApplicationTest, ALeftOverCollectionIsSavedElsewhereOrDiscardedOnlyWhenChosen) {
  for (const bool saveAs : {true, false}) {
    SCOPED_TRACE(saveAs ? "save as" : "discard");
    Engine& died = Start();
    died.EditSong([&](SongEditor& editor, ValueDrag&) { editor.TitleEdited(U"Kept"); });
    ASSERT_TRUE(died.WriteRecoveryNow().ok());
    Engine& app = Start();
    ASSERT_EQ(offered.size(), 1u);
    const RecoveryEntry entry = offered[0];
    const Text target = Dir() + (saveAs ? U"/saved" : U"/not-saved");
    // A cancelled file dialog, or No to the question, keeps it.
    dialogs.answers = {MsgAnswer::No};
    const auto decide = [&app, &entry, saveAs] {
      Outcome decided = Outcome::Cancelled();
      app.UseRecovery([&](RecoveryCommands& commands) {
        decided = saveAs ? commands.SaveAs(entry) : commands.Discard(entry);
      });
      return decided;
    };
    EXPECT_TRUE(decide().cancelled());
    ASSERT_EQ(app.recovery().Left().size(), 1u);
    // Enter on the question keeps the songs: No is its default, as for Delete song.
    if (!saveAs) {
      EXPECT_EQ(dialogs.messages.back().buttons, MsgButtons::YesNoDefaultNo);
    }

    dialogs.answers = {MsgAnswer::Yes};
    dialogs.paths = {target};
    ASSERT_TRUE(decide().ok());
    EXPECT_TRUE(app.recovery().Left().empty());
    EXPECT_EQ(fs::exists(ToUtf8(target + U".crd")), saveAs);
    if (saveAs) {
      EXPECT_EQ(test::ReadBytes(target + U".crd").substr(0, 8), "T:Kept\r\n");
    }
    // The collection on display was not touched.
    EXPECT_EQ(app.songs().Songs[1].Title, U"");
    EXPECT_FALSE(app.songs().FileChanged());
    app.Shutdown();
  }
}

TEST_F(ApplicationTest, AStartWithoutSoundKeepsTheChosenPortForTheNextStart) {
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  stored.ChordPort = 1;
  ASSERT_TRUE(WriteSettings(stored).ok());
  Midi().openResults = {{0, MidiResult::NotReady}, {MIDI_MAPPER, MidiResult::NotReady}};
  Engine& silent = Start();
  EXPECT_EQ(silent.midi().ChordPortHandle(), kClosedHandle);
  EXPECT_EQ(portMenu->CheckedPorts(), std::vector<int>{0});
  ASSERT_EQ(dialogs.messages.size(), 1u);
  silent.Shutdown();

  Midi().openResults.clear();
  Engine& next = Start();
  EXPECT_EQ(next.settings().ChordPort, 1);
  EXPECT_EQ(Midi().DeviceOf(next.midi().ChordPortHandle()), 0);
}

TEST_F(ApplicationTest, AFailedSettingsWriteIsShownAndTheShutDownGoesOn) {
  Engine& app = Start();
  app.ChangeSettings([&](Settings& settings) {
    settings.ProgramDir = Dir() + U"/missing/";
    settings.Repeat = true;
  });
  app.Shutdown();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
  EXPECT_EQ(journal.back(), "quit");
  EXPECT_EQ(Midi().CallsOf("Close").size(), 2u);
}

TEST_F(ApplicationTest, TheCurrentSongExportsAsTheMidiFileOfItsPerformance) {
  Engine& app = Start();
  app.EditSongs([](SongCollection& songs) {
    SongRecord& song = *songs.Current();
    song.Title = U"Marked";
    song.SongText = U".{Main B}Db|G7/B|";
    song.Beats = 2;
  });
  app.ChangePreferences([&](Preferences& preferences) { preferences.keyboard = "yamaha"; });
  app.ChooseExactChords();
  app.ChangeSettings([&](Settings& settings) {
    settings.Repeat = true;
  });  // a file has an end: the export plays once
  const Text path = Dir() + U"/marked.mid";
  ASSERT_TRUE(app.ExportMidiFile(path).ok());
  const std::string bytes = test::ReadBytes(path);
  ASSERT_GE(bytes.size(), 14u);
  EXPECT_EQ(bytes.substr(0, 4), "MThd");
  // The section message travels as a system exclusive event: F0, its length, then the rest.
  EXPECT_NE(bytes.find(std::string("\xF0\x06\x43\x7E\x00\x09\x7F\xF7", 8)), std::string::npos);
  // The chord events spell the root as the chart does and, under Exact, which reads a slash
  // chord's bass, carry it.
  EXPECT_NE(bytes.find(std::string("\xFF\x7F\x07\x43\x7B\x01\x22\x00\x7F\x7F", 10)),
            std::string::npos);  // Db
  EXPECT_NE(bytes.find(std::string("\xFF\x7F\x07\x43\x7B\x01\x35\x13\x37\x7F", 10)),
            std::string::npos);  // G7 over B

  // Under Exact the chord message goes into the file with the chord's notes beside it, which
  // an ordinary player sounds: C as F0 43 7E 02 31 00 7F 7F F7 and as C E G on channel 1.
  app.EditSongs([](SongCollection& songs) { songs.Current()->SongText = U".C|"; });
  app.ChangeSettings([&](Settings& settings) { settings.Chords = true; });
  ASSERT_TRUE(app.ExportMidiFile(path).ok());
  const std::string exact = test::ReadBytes(path);
  EXPECT_NE(exact.find(std::string("\xF0\x08\x43\x7E\x02\x31\x00\x7F\x7F\xF7", 10)),
            std::string::npos);
  for (const char* note : {"\x90\x24\x64", "\x90\x28\x64", "\x90\x2B\x64", "\x80\x24\x64"})
    EXPECT_NE(exact.find(note), std::string::npos) << int(static_cast<unsigned char>(note[1]));

  app.EditSongs([](SongCollection& songs) { songs.Current()->Tempo = 0; });
  EXPECT_TRUE(app.ExportMidiFile(Dir() + U"/none.mid").failed());
}

TEST_F(ApplicationTest, FingeringAndTextSizeMenus) {
  Engine& app = Start();
  app.ChooseFingering(Fingering::ThreeFingerInverted);
  EXPECT_EQ(app.settings().Fingering, Fingering::ThreeFingerInverted);
  app.ChooseFingering(Fingering::SingleFingerRoland);
  EXPECT_EQ(app.settings().Fingering, Fingering::SingleFingerRoland);
  EXPECT_FALSE(app.songs().FileChanged());

  journal.clear();
  app.ChooseTextSize(4);
  EXPECT_EQ(app.settings().TextSize, 20);
  EXPECT_EQ(TextSizeItem(app.settings().TextSize), 4);
  EXPECT_EQ(journal, Journal{"font 20"});
  app.ChooseTextSize(8);
  EXPECT_EQ(app.settings().TextSize, 20) << "no item 8";
}

TEST_F(ApplicationTest, HelpRequestsPassFileCommandAndContext) {
  Engine& app = Start();
  const Text file = Dir() + U"/rifflo.hlp";
  app.ShowHelpOnHelp();
  app.ShowHelpContents();
  app.ShowHelpOnHelp();
  app.ShowUninstallHelp();
  app.ShowHelpOnHelp();
  EXPECT_EQ(shell.help,
            (std::vector<HelpRequest>{
                {file, 4, 0}, {file, 3, 2000}, {file, 4, 2000}, {file, 1, 21}, {file, 4, 21}}));
  app.ShowAboutBox();
  EXPECT_EQ(journal.back(), "about nonstop");
}

}  // namespace
}  // namespace vamplet
