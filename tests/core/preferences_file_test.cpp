// The preferences file: round trip, entries of newer versions kept, damaged files, and the
// writes of two copies that keep each other's changes.
#include "settings/preferences_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fakes/temp_dir.h"

namespace vamplet {
namespace {

TEST(PreferencesFileTest, RoundTripKeepsEntriesThisVersionDoesNotKnow) {
  Preferences read;
  ASSERT_TRUE(
      DecodePreferences(R"({"keyboard": "yamaha", "futureSetting": [1, 2]})", read).empty());
  EXPECT_EQ(read.keyboard, "yamaha");

  Preferences again;
  ASSERT_TRUE(DecodePreferences(EncodePreferences(read), again).empty());
  EXPECT_EQ(again.keyboard, "yamaha");
  EXPECT_NE(EncodePreferences(again).find("\"futureSetting\""), std::string::npos);
}

TEST(PreferencesFileTest, KeyboardConductorSettingsRoundTripAndWrongKindsStayDefault) {
  Preferences written;
  written.exactChords = true;
  written.controlChannel = 3;
  written.chordChannel = 4;
  Preferences read;
  ASSERT_TRUE(DecodePreferences(EncodePreferences(written), read).empty());
  EXPECT_TRUE(read.exactChords);
  EXPECT_EQ(read.controlChannel, 3);
  EXPECT_EQ(read.chordChannel, 4);

  Preferences mixed;
  ASSERT_TRUE(
      DecodePreferences(
          R"({"exactChords": "yes", "controlChannel": [5], "chordChannel": 9})", mixed)
          .empty());
  EXPECT_FALSE(mixed.exactChords);
  EXPECT_EQ(mixed.controlChannel, 16);
  EXPECT_EQ(mixed.chordChannel, 9);
}

TEST(PreferencesFileTest, ChannelsStoredUnderTheirFormerNamesAreReadAndWrittenUnderTheNewOnes) {
  struct Case {
    const char* json;
    int control;
    int chord;
  } cases[] = {
      {R"({"korgControlChannel": 5, "korgChordChannel": 6})", 5, 6},
      // A file an earlier version wrote into after this one: the current name wins.
      {R"({"korgControlChannel": 5, "controlChannel": 7, "korgChordChannel": 6})", 7, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Preferences read;
    ASSERT_TRUE(DecodePreferences(c.json, read).empty());
    EXPECT_EQ(read.controlChannel, c.control);
    EXPECT_EQ(read.chordChannel, c.chord);
    const std::string written = EncodePreferences(read);
    EXPECT_EQ(written.find("korg"), std::string::npos) << written;
    Preferences again;
    ASSERT_TRUE(DecodePreferences(written, again).empty());
    EXPECT_EQ(again.controlChannel, c.control);
    EXPECT_EQ(again.chordChannel, c.chord);
  }
}

TEST(PreferencesFileTest, NumbersOutsideTheirBoundsReadAsTheNearestAndOthersAreSkipped) {
  Preferences read;
  std::vector<Text> replaced;
  ASSERT_TRUE(DecodePreferences(R"({"transpose": -40, "nextSongPauseBeats": 1000,
      "speedUpStep": 0, "speedUpTarget": 3.5, "playNextSong": 1, "speedUpRepeats": true,
      "controlChannel": 999, "chordChannel": 16})",
                                read, &replaced)
                  .empty());
  EXPECT_EQ(read.transpose, kMinTranspose);
  EXPECT_EQ(read.nextSongPauseBeats, kMaxNextSongPauseBeats);
  EXPECT_EQ(read.speedUpStep, kMinSpeedUpStep);
  EXPECT_EQ(read.controlChannel, 16);
  EXPECT_EQ(read.chordChannel, 16);
  EXPECT_EQ(read.speedUpTarget, Preferences{}.speedUpTarget);  // not a whole number
  EXPECT_FALSE(read.playNextSong);                             // not true or false
  EXPECT_TRUE(read.speedUpRepeats);
  // Each value brought within its bounds is told; a value of the wrong kind is not one.
  EXPECT_EQ(replaced, (std::vector<Text>{U"controlChannel 999 by 16", U"transpose -40 by -6",
                                         U"nextSongPauseBeats 1000 by 64", U"speedUpStep 0 by 1"}));

  read.transpose = 5;
  Preferences again;
  ASSERT_TRUE(DecodePreferences(EncodePreferences(read), again).empty());
  EXPECT_EQ(again.transpose, 5);
  EXPECT_TRUE(again.speedUpRepeats);
}

// A file that does not read is moved aside whole, so that no later write can drop the keys
// it holds; a value of the wrong kind is no damage of the file.
TEST(PreferencesFileTest, ADamagedFileIsKeptAsideAndTheDefaultsStand) {
  struct Case {
    const char* content;
    bool damaged;
  } cases[] = {
      {"", true},                       // empty
      {"{\"keyboard\": ", true},        // cut short
      {"[1, 2]", true},                 // not an object
      {"{\"keyboard\": 42}", false},    // a value of the wrong kind is skipped alone
      {"\xff\xfe garbage \x01", true},  // binary junk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    test::TempDir dir;
    const Text programDir = FromUtf8(dir.path.string()) + U"/";
    std::ofstream(dir.path / "vamplet.json") << c.content;
    Preferences preferences;
    const PreferencesRead read = ReadPreferences(programDir, preferences);
    EXPECT_EQ(preferences.keyboard, "generic");
    EXPECT_FALSE(read.replaced);
    EXPECT_EQ(read.notice.empty(), !c.damaged);
    EXPECT_EQ(std::filesystem::exists(dir.path / "vamplet.json"), !c.damaged);
    if (!c.damaged) continue;
    EXPECT_EQ(read.notice, U"The settings in \"" + programDir +
                               U"vamplet.json\" could not be read (it is not a settings file of "
                               U"this program); the file is kept as \"" + programDir +
                               U"vamplet.json.bad\" and Vamplet starts with its defaults.");
    EXPECT_EQ(test::ReadBytes(dir.File("vamplet.json.bad")), c.content);
  }

  // A second damaged file does not replace the first one kept aside; no file is no damage.
  test::TempDir dir;
  const Text programDir = FromUtf8(dir.path.string()) + U"/";
  Preferences preferences;
  EXPECT_TRUE(ReadPreferences(programDir, preferences).notice.empty());
  for (const char* content : {"first", "second"}) {
    std::ofstream(dir.path / "vamplet.json") << content;
    EXPECT_FALSE(ReadPreferences(programDir, preferences).notice.empty());
  }
  EXPECT_EQ(test::ReadBytes(dir.File("vamplet.json.bad")), "first");
  EXPECT_EQ(test::ReadBytes(dir.File("vamplet.json.bad2")), "second");
}

TEST(PreferencesFileTest, ALargeValidFileReadsAndValuesOutOfRangeAreTold) {
  test::TempDir dir;
  const Text programDir = FromUtf8(dir.path.string()) + U"/";
  // Far beyond what this version writes, as a newer version's entries may be.
  const std::string large = "{\"keyboard\": \"korg\", \"futureSetting\": \"" +
                            std::string(3 << 20, 'x') + "\", \"transpose\": 40}";
  std::ofstream(dir.path / "vamplet.json") << large;
  Preferences preferences;
  const PreferencesRead read = ReadPreferences(programDir, preferences);
  EXPECT_EQ(preferences.keyboard, "korg");
  EXPECT_EQ(preferences.transpose, kMaxTranspose);
  EXPECT_TRUE(read.replaced);
  EXPECT_EQ(read.notice, U"Settings in \"" + programDir +
                             U"vamplet.json\" were out of range and are replaced (transpose 40 "
                             U"by 6); check them in the Settings menu.");
  EXPECT_EQ(test::ReadBytes(dir.File("vamplet.json")), large) << "reading leaves the file";
}

ino_t InodeOf(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Two copies of the program started from the same file: each writes only the entries it
// changed, over what the other wrote meanwhile.
TEST(PreferencesFileTest, ChangesGoOverWhatAnotherCopyWroteAndNoChangeWritesNothing) {
  test::TempDir dir;
  const Text programDir = FromUtf8(dir.path.string()) + U"/";
  const std::filesystem::path file = dir.path / "vamplet.json";
  std::ofstream(file) << R"({"keyboard": "yamaha", "korgChordChannel": 6, "futureSetting": [1]})";
  Preferences read;
  ASSERT_TRUE(ReadPreferences(programDir, read).notice.empty());

  Preferences a = read;
  a.transpose = 2;
  ASSERT_TRUE(WritePreferenceChanges(programDir, read, a).ok());
  Preferences b = read;
  b.chordPortName = "ALSA: Piano 20:0";
  b.chordChannel = 9;
  ASSERT_TRUE(WritePreferenceChanges(programDir, read, b).ok());

  Preferences both;
  ASSERT_TRUE(ReadPreferences(programDir, both).notice.empty());
  EXPECT_EQ(both.transpose, 2);
  EXPECT_EQ(both.chordPortName, "ALSA: Piano 20:0");
  EXPECT_EQ(both.chordChannel, 9);
  EXPECT_EQ(both.keyboard, "yamaha");
  const std::string text = test::ReadBytes(dir.File("vamplet.json"));
  EXPECT_NE(text.find("\"futureSetting\""), std::string::npos);
  EXPECT_EQ(text.find("korg"), std::string::npos) << "the former name went with the change";

  // Unchanged, the file is not even replaced by the same bytes.
  const ino_t before = InodeOf(file);
  ASSERT_TRUE(WritePreferenceChanges(programDir, read, read).ok());
  EXPECT_EQ(InodeOf(file), before);

  // With no file there is no other copy's change to keep: the whole of this copy's goes.
  std::filesystem::remove(file);
  ASSERT_TRUE(WritePreferenceChanges(programDir, read, read).ok());
  EXPECT_FALSE(std::filesystem::exists(file)) << "a copy that changed nothing writes nothing";
  ASSERT_TRUE(WritePreferenceChanges(programDir, read, a).ok());
  EXPECT_EQ(test::ReadBytes(dir.File("vamplet.json")), EncodePreferences(a));

  // Something else in its place is never written over.
  std::ofstream(file) << "not settings";
  const Outcome refused = WritePreferenceChanges(programDir, read, b);
  EXPECT_EQ(refused.message(), U"The settings could not be saved to \"" + programDir +
                                   U"vamplet.json\" (it holds something other than settings "
                                   U"that Vamplet can read); move that file away so that Vamplet "
                                   U"can keep them.");
  EXPECT_EQ(test::ReadBytes(dir.File("vamplet.json")), "not settings");
}

TEST(PreferencesFileTest, WriteFailureSaysWhatToDoAndTheFileReadsBack) {
  test::TempDir dir;
  const Text programDir = FromUtf8(dir.path.string()) + U"/";
  Preferences written;
  written.keyboard = "korg";
  ASSERT_TRUE(WritePreferences(programDir, written).ok());
  Preferences read;
  ASSERT_TRUE(ReadPreferences(programDir, read).notice.empty());
  EXPECT_EQ(read.keyboard, "korg");
  EXPECT_EQ(WritePreferences(programDir + U"missing/", written).message(),
            U"The settings could not be saved to \"" + programDir +
                U"missing/vamplet.json\" (No such file or directory); start Vamplet in a folder "
                U"that exists so that Vamplet can keep them.");
}

}  // namespace
}  // namespace vamplet
