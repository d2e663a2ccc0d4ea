// The preferences file: round trip, entries of newer versions kept, damaged files.
#include "settings/preferences_file.h"

#include <gtest/gtest.h>

#include <fstream>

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
  ASSERT_TRUE(DecodePreferences(R"({"transpose": -40, "nextSongPauseBeats": 1000,
      "speedUpStep": 0, "speedUpTarget": 3.5, "playNextSong": 1, "speedUpRepeats": true})",
                                read)
                  .empty());
  EXPECT_EQ(read.transpose, kMinTranspose);
  EXPECT_EQ(read.nextSongPauseBeats, kMaxNextSongPauseBeats);
  EXPECT_EQ(read.speedUpStep, kMinSpeedUpStep);
  EXPECT_EQ(read.speedUpTarget, Preferences{}.speedUpTarget);  // not a whole number
  EXPECT_FALSE(read.playNextSong);                             // not true or false
  EXPECT_TRUE(read.speedUpRepeats);

  read.transpose = 5;
  Preferences again;
  ASSERT_TRUE(DecodePreferences(EncodePreferences(read), again).empty());
  EXPECT_EQ(again.transpose, 5);
  EXPECT_TRUE(again.speedUpRepeats);
}

TEST(PreferencesFileTest, DamagedOrMissingFilesLeaveTheDefaults) {
  struct Case {
    const char* content;
    bool reported;
  } cases[] = {
      {nullptr, false},                 // no file: the first run
      {"", true},                       // empty
      {"{\"keyboard\": ", true},        // cut short
      {"[1, 2]", true},                 // not an object
      {"{\"keyboard\": 42}", false},    // a value of the wrong kind is skipped alone
      {"\xff\xfe garbage \x01", true},  // binary junk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content ? c.content : "(no file)");
    test::TempDir dir;
    const Text programDir = FromUtf8(dir.path.string()) + U"/";
    if (c.content) std::ofstream(dir.path / "vamplet.json") << c.content;
    Preferences preferences;
    const Outcome read = ReadPreferences(programDir, preferences);
    EXPECT_EQ(read.failed(), c.reported);
    if (read.failed()) {
      EXPECT_NE(read.message().find(U"vamplet.json"), Text::npos);
    }
    EXPECT_EQ(preferences.keyboard, "generic");
  }
}

TEST(PreferencesFileTest, WriteFailureIsOneSentenceAndTheFileReadsBack) {
  test::TempDir dir;
  const Text programDir = FromUtf8(dir.path.string()) + U"/";
  Preferences written;
  written.keyboard = "korg";
  ASSERT_TRUE(WritePreferences(programDir, written).ok());
  Preferences read;
  ASSERT_TRUE(ReadPreferences(programDir, read).ok());
  EXPECT_EQ(read.keyboard, "korg");
  EXPECT_TRUE(WritePreferences(programDir + U"missing/", written).failed());
}

}  // namespace
}  // namespace vamplet
