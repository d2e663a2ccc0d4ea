// The settings files while the program runs: a change is in them a moment later, so a kill
// loses nothing; two copies keep each other's changes; a copy that changed nothing writes
// nothing; what a killed write left goes at the next start; damaged files and values out of
// range; a write that fails.
#include "engine/settings_keeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_seams.h"
#include "fakes/fake_chart_view.h"
#include "fakes/fake_key_markers.h"
#include "fakes/fake_midi_in_service.h"
#include "fakes/fake_midi_out_service.h"
#include "fakes/temp_dir.h"
#include "player/virtual_clock.h"
#include "settings/preferences_file.h"
#include "settings/settings_file.h"

namespace vamplet {
namespace {

namespace fs = std::filesystem;

// Each Copy made here shares the fixture's clock, MIDI fakes and temp folder, so several copies
// act like separate running programs on one program folder. Destroying a Copy without calling
// Shutdown stands for a kill.
class SettingsKeeperTest : public ::testing::Test {
 protected:
  // One running copy of the program in the test's folder, as a process would be.
  struct Copy {
    // The engine is built from this copy's own seams and the shared fakes. Startup then reads
    // whatever the folder holds at that moment, so a copy started later sees what earlier copies
    // have written.
    Copy(SettingsKeeperTest& test, const Text& programDir)
        : engine(seams.For(test.chart_, test.markers_, test.clock, test.midiOut), test.input) {
      engine.Startup(programDir);
    }
    // These are only the dialog texts this copy showed. Tests count them to check that a problem
    // is told once and not on every poll or retry.
    const std::vector<Text>& Messages() const { return seams.dialogs.messages; }

    // The seams must be declared before the engine: members are built in declaration order, and
    // the engine's initializer already calls seams.For.
    HeadlessSeams seams;
    Engine engine;
  };

  // Two output names let ChoosePort(2) pick a port other than the first. The one pedal input is
  // what ChooseControlInput(1) opens and what a later start must open again.
  SettingsKeeperTest() {
    midiOut.names = {"Synth", "ALSA: Piano 20:0"};
    input.ports = {"ALSA: Pedal 24:0"};
  }

  // With no argument a copy runs in the test's temp folder, where StoredPreferences and Bytes
  // look.
  std::unique_ptr<Copy> Start() { return Start(Dir()); }
  std::unique_ptr<Copy> Start(const Text& programDir) {
    return std::make_unique<Copy>(*this, programDir);
  }

  // Lets `ms` pass, with each copy's window timer looking at the settings as it asks.
  void Run(const std::vector<Copy*>& copies, double ms) {
    // Each pass waits the smallest delay any copy's PollSettings asks for, capped by the time
    // left. For example, if 1000 ms remain and a copy asks for 250, the clock moves in 250 ms
    // steps, so every due look at the settings happens at its time.
    for (const double end = clock.Now() + ms; clock.Now() < end;) {
      double next = end - clock.Now();
      for (Copy* copy : copies) next = std::min(next, copy->engine.PollSettings());
      clock.WaitUntil(clock.Now() + next);
    }
    // This last poll at the end time lets a write that falls due exactly at the end happen before
    // the test checks the files.
    for (Copy* copy : copies) copy->engine.PollSettings();
  }

  // The folder as Text, the form that Startup, ReadPreferences and the settings writers take.
  Text Dir() const { return FromUtf8(dir_.path.string()); }
  fs::path Path(const std::string& name) const { return dir_.path / name; }
  // These are raw bytes, so two reads can be compared to prove that a copy wrote nothing at all.
  std::string Bytes(const std::string& name) const { return test::ReadBytes(dir_.File(name)); }
  // This reads the preferences back as a fresh start would, and fails the test if reading gave a
  // notice (a damaged file or a value put right).
  Preferences StoredPreferences() const {
    Preferences read;
    EXPECT_TRUE(ReadPreferences(Dir() + U"/", read).notice.empty());
    return read;
  }

  // One virtual clock for all copies, so Run moves them forward together and timing does not
  // depend on wall time.
  VirtualClock clock;
  test::FakeMidiOutService midiOut;
  test::FakeMidiInService input;

 private:
  // Every test gets its own fresh folder, so no settings file is left over from another test.
  test::TempDir dir_{"vamplet-keeper"};
  test::FakeChartView chart_;
  test::FakeKeyMarkers markers_;
};

// These four actions are assigned to controllers 64 to 67 on channel 0, and a later start must
// bring back the same assignments.
constexpr RemoteAction kPedalActions[] = {RemoteAction::PlayStop, RemoteAction::NextSong,
                                          RemoteAction::PreviousSong, RemoteAction::Fill};

TEST_F(SettingsKeeperTest, ChangesAreInTheFilesAMomentLaterAndSurviveAKill) {
  std::unique_ptr<Copy> copy = Start();
  Engine& app = copy->engine;
  // One change of each kind the keeper stores: a preference, a setting, the chord port, the
  // control input and the remote assignments. Together they cover both vamplet.json and
  // rifflo.CFG.
  app.SetTranspose(2);
  app.ChangePreferences([](Preferences& preferences) { preferences.seamlessRepeat = true; });
  app.ChangeSettings([](Settings& settings) { settings.Repeat = true; });
  app.ChoosePort(2);
  app.ChooseControlInput(1);
  app.UseRemote([](RemoteControls& remote, ControlInput&) {
    for (size_t i = 0; i < std::size(kPedalActions); ++i)
      remote.Assign(kPedalActions[i],
                    {RemoteControl::Controller, 0, static_cast<uint8_t>(64 + i)});
  });
  // 100 ms before the quiet time has passed nothing may be on disk yet.
  Run({copy.get()}, SettingsKeeper::kQuietMs - 100);
  EXPECT_FALSE(fs::exists(Path("vamplet.json"))) << "written only once the changes settle";
  // One more poll interval carries the clock past the quiet time, so both files must now exist.
  Run({copy.get()}, SettingsKeeper::kPollMs);
  EXPECT_TRUE(fs::exists(Path("vamplet.json")));
  EXPECT_TRUE(fs::exists(Path("rifflo.CFG")));
  copy.reset();  // killed: no shut-down runs

  // This start reads only what the killed copy left on disk.
  std::unique_ptr<Copy> next = Start();
  const Engine& again = next->engine;
  EXPECT_EQ(again.preferences().transpose, 2);
  EXPECT_TRUE(again.preferences().seamlessRepeat);
  EXPECT_TRUE(again.settings().Repeat);
  EXPECT_EQ(again.settings().ChordPort, 2) << "not back to the first port";
  // The fake input records the port the new start opened, which proves the saved control input was
  // used.
  EXPECT_EQ(input.open, "ALSA: Pedal 24:0");
  for (size_t i = 0; i < std::size(kPedalActions); ++i)
    EXPECT_EQ(again.remoteControls().Assigned(kPedalActions[i]),
              (RemoteControl{RemoteControl::Controller, 0, static_cast<uint8_t>(64 + i)}));
  // Values stored by the program itself are in range, so this start must show no message.
  EXPECT_TRUE(next->Messages().empty());
}

TEST_F(SettingsKeeperTest, ADragWritesOnceItHasSettled) {
  std::unique_ptr<Copy> copy = Start();
  // Each step comes 50 ms after the last, well inside the quiet time, so no write may happen until
  // the steps stop.
  for (int step = 1; step <= 40; ++step) {  // two seconds of a drag, a step every 50 ms
    copy->engine.ChangePreferences(
        [step](Preferences& preferences) { preferences.speedUpTarget = 100 + step; });
    Run({copy.get()}, 50);
    ASSERT_FALSE(fs::exists(Path("vamplet.json"))) << "written during the drag, at step " << step;
  }
  // After the last step, the quiet time plus one poll lets the single write happen.
  Run({copy.get()}, SettingsKeeper::kQuietMs + SettingsKeeper::kPollMs);
  // 140 is the last step's value, 100 + 40, so only the settled value is stored.
  EXPECT_EQ(StoredPreferences().speedUpTarget, 140);
}

TEST_F(SettingsKeeperTest, TwoCopiesKeepEachOthersChangesAndAnIdleCopyWritesNothing) {
  {
    std::unique_ptr<Copy> first = Start();
    first->engine.ChooseKeyboard(KeyboardProfile::Yamaha);
    first->engine.ChangeSettings([](Settings& settings) { settings.Intro = true; });
    first->engine.Shutdown();
  }
  std::unique_ptr<Copy> a = Start();
  std::unique_ptr<Copy> b = Start();
  std::unique_ptr<Copy> idle = Start();
  // a and b each change different values. Each copy's write must keep the other's change and not
  // overwrite the file with its own older view.
  a->engine.SetTranspose(3);
  b->engine.ChoosePort(2);
  b->engine.ChangeSettings([](Settings& settings) { settings.Repeat = true; });
  Run({a.get(), b.get(), idle.get()}, 1000);
  a->engine.Shutdown();
  b->engine.Shutdown();
  // This is the state after both changing copies have shut down. The idle copy's shutdown is
  // compared against it byte for byte.
  const std::string json = Bytes("vamplet.json");
  const std::string cfg = Bytes("rifflo.CFG");
  // Started before both changes and never told of them: it leaves the files alone.
  idle->engine.Shutdown();
  EXPECT_EQ(Bytes("vamplet.json"), json);
  EXPECT_EQ(Bytes("rifflo.CFG"), cfg);

  std::unique_ptr<Copy> next = Start();
  // The new start must see a's transpose, b's port and Repeat, and the first copy's keyboard and
  // Intro together.
  EXPECT_EQ(next->engine.preferences().transpose, 3);
  EXPECT_EQ(next->engine.preferences().keyboard, "yamaha");
  EXPECT_EQ(next->engine.settings().ChordPort, 2);
  EXPECT_TRUE(next->engine.settings().Repeat);
  EXPECT_TRUE(next->engine.settings().Intro);
}

// What start-up could not do is no change of the user's: a chord file on a stick that is not
// plugged in, or refused because another copy has it, is looked for again at the next start.
TEST_F(SettingsKeeperTest, AChordFileStartUpCouldNotOpenIsStillTheOneRemembered) {
  // The files are written directly, naming a chord file on a path that does not exist, as if the
  // stick were unplugged.
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  stored.ChordFileName = U"/media/stick/gig.crd";
  ASSERT_TRUE(WriteSettings(stored).ok());
  Preferences remembered;
  remembered.lastSongFile = "/media/stick/gig.crd";
  remembered.lastSongTitle = "Blue song";
  ASSERT_TRUE(WritePreferences(Dir() + U"/", remembered).ok());
  const std::string json = Bytes("vamplet.json");
  const std::string cfg = Bytes("rifflo.CFG");

  std::unique_ptr<Copy> copy = Start();
  // Start-up could not open the file, so the running copy holds no chord file name.
  EXPECT_EQ(copy->engine.settings().ChordFileName, U"");
  Run({copy.get()}, 1000);
  copy->engine.Shutdown();
  // Even so, neither file may change. The empty name that start-up was left with does not count as
  // a change of the user's.
  EXPECT_EQ(Bytes("vamplet.json"), json);
  EXPECT_EQ(Bytes("rifflo.CFG"), cfg);
}

TEST_F(SettingsKeeperTest, WhatAKilledWriteLeftGoesAtTheNextStart) {
  // Four leftover temporary names, all in the program folder: two for the settings files, one for
  // a chord file, and one other.
  for (const char* name : {".rifflo.CFG.tmp-Ab12Cd", ".vamplet.json.tmp-XyZ789",
                           ".gig.crd.tmp-abcdef", ".vamplet.json.tmp-notours"})
    test::WriteBytes(FromUtf8(Path(name).string()), "half");
  std::unique_ptr<Copy> copy = Start();
  // The leftovers of the two settings files' writes are removed at start-up.
  EXPECT_FALSE(fs::exists(Path(".rifflo.CFG.tmp-Ab12Cd")));
  EXPECT_FALSE(fs::exists(Path(".vamplet.json.tmp-XyZ789")));
  // A chord file's, and a name the writer never makes, stay.
  EXPECT_TRUE(fs::exists(Path(".gig.crd.tmp-abcdef")));
  EXPECT_TRUE(fs::exists(Path(".vamplet.json.tmp-notours")));
}

TEST_F(SettingsKeeperTest, ValuesOutOfRangeAreToldOnceAndPutRightInTheFiles) {
  Settings stored;
  stored.ProgramDir = Dir() + U"/";
  // 77 is outside the Fingering values and 999 outside the channel range. EncodeSettings writes
  // them to rifflo.CFG just as the program would lay out any settings.
  stored.Fingering = static_cast<Fingering>(77);
  stored.ChordChannel = 999;
  stored.Repeat = true;
  const std::vector<unsigned char> image = EncodeSettings(stored);
  test::WriteBytes(FromUtf8(Path("rifflo.CFG").string()), std::string(image.begin(), image.end()));
  // This vamplet.json holds an out-of-range controlChannel beside a valid keyboard value that must
  // survive.
  test::WriteBytes(FromUtf8(Path("vamplet.json").string()),
                   R"({"controlChannel": 999, "keyboard": "korg"})");

  std::unique_ptr<Copy> copy = Start();
  // Out-of-range values are replaced: fingering by Full, the chord channel by 0, and
  // controlChannel by 16.
  EXPECT_EQ(copy->engine.settings().Fingering, Fingering::Full);
  EXPECT_EQ(copy->engine.settings().ChordChannel, 0);
  EXPECT_EQ(copy->engine.preferences().controlChannel, 16);
  // One message for each file, the rifflo.CFG value first and then the vamplet.json one.
  ASSERT_EQ(copy->Messages().size(), 2u);
  EXPECT_NE(copy->Messages()[0].find(U"fingering 77"), Text::npos);
  EXPECT_NE(copy->Messages()[1].find(U"controlChannel 999 by 16"), Text::npos);
  // A kill with no Run and no Shutdown in between. The next start showing no message proves the
  // put-right values were written during the first start.
  copy.reset();

  std::unique_ptr<Copy> next = Start();
  EXPECT_TRUE(next->Messages().empty());
  // Putting the values right keeps every other stored value, such as Repeat and the keyboard.
  EXPECT_EQ(next->engine.settings().Fingering, Fingering::Full);
  EXPECT_TRUE(next->engine.settings().Repeat);
  EXPECT_EQ(next->engine.preferences().keyboard, "korg");
}

TEST_F(SettingsKeeperTest, ADamagedFileIsKeptAsideAndTheNextChangeWritesAFreshOne) {
  // A cut-off JSON object that cannot be read.
  test::WriteBytes(FromUtf8(Path("vamplet.json").string()), "{\"keyboard\": \"korg\", ");
  std::unique_ptr<Copy> copy = Start();
  // Start-up tells once and names the .bad file where the damaged bytes were put.
  ASSERT_EQ(copy->Messages().size(), 1u);
  EXPECT_NE(copy->Messages()[0].find(U"vamplet.json.bad"), Text::npos);
  // At exit the old program wrote its defaults over the user's keys.
  copy->engine.SetTranspose(-2);
  Run({copy.get()}, 1000);
  copy->engine.Shutdown();
  // The .bad file holds the damaged bytes unchanged, and the new vamplet.json reads back with no
  // notice and holds the later change.
  EXPECT_EQ(Bytes("vamplet.json.bad"), "{\"keyboard\": \"korg\", ");
  EXPECT_EQ(StoredPreferences().transpose, -2);
}

TEST_F(SettingsKeeperTest, AWriteThatFailsIsToldOnceWithWhatToDoAndTriedAgain) {
  const fs::path folder = Path("gig");
  fs::create_directory(folder);
  // The copy starts in a subfolder so the test can remove it while the copy runs.
  std::unique_ptr<Copy> copy = Start(FromUtf8(folder.string()));
  fs::remove(folder);  // the folder went from under the running program
  copy->engine.SetTranspose(1);
  // Three retry intervals pass with the folder gone, yet only one message may appear.
  Run({copy.get()}, 3 * SettingsKeeper::kRetryMs);
  ASSERT_EQ(copy->Messages().size(), 1u);
  // The message names the full path and the system error, and tells the user what to do.
  EXPECT_EQ(copy->Messages()[0],
            U"The settings could not be saved to \"" + FromUtf8(folder.string()) +
                U"/vamplet.json\" (No such file or directory); start Vamplet in a folder that "
                U"exists so that Vamplet can keep them.");

  fs::create_directory(folder);
  // Once the folder exists again, one retry interval plus a poll is enough for the write to
  // succeed.
  Run({copy.get()}, SettingsKeeper::kRetryMs + SettingsKeeper::kPollMs);
  Preferences read;
  EXPECT_TRUE(ReadPreferences(FromUtf8(folder.string()) + U"/", read).notice.empty());
  EXPECT_EQ(read.transpose, 1);
  // A successful retry adds no further message.
  EXPECT_EQ(copy->Messages().size(), 1u);
}

}  // namespace
}  // namespace vamplet
