// Tests of the settings file: its byte layout, damaged and short files, and the safe write.
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_settings_display.h"
#include "fakes/temp_dir.h"

namespace vamplet {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using test::FakeSettingsDisplay;

// Reads two hex digits per byte, skipping spaces between pairs. A trailing lone digit is dropped,
// because a pair needs i + 1 < size. For example, "0100 02" gives 01 00 02.
Bytes FromHex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

// One byte per char, with no terminator. The file's texts are stored without one, as the lengths
// below show.
Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // The trailing slash is needed because CfgPath appends the file name directly.
  void SetUp() override { settings_.ProgramDir = FromUtf8(dir_.path.string()) + U"/"; }

  fs::path CfgPath() const { return ToUtf8(settings_.ProgramDir + U"rifflo.CFG"); }

  Bytes FileBytes() const {
    std::ifstream in(CfgPath(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Creates or truncates the file, then writes the bytes exactly.
  void PutFile(const Bytes& bytes) const {
    std::ofstream out(CfgPath(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // Reads the file into fresh settings that share only the program directory.
  Settings ReadBack(FakeSettingsDisplay** shown = nullptr) {
    // fresh_ and display_ are members, so the pointer handed back through `shown` stays valid
    // until the next ReadBack.
    fresh_ = Settings();
    fresh_.ProgramDir = settings_.ProgramDir;
    display_ = std::make_unique<FakeSettingsDisplay>(fresh_);
    ReadSettings(fresh_, *display_);
    if (shown != nullptr) *shown = display_.get();
    return fresh_;
  }

  // Fingering ThreeFingerInverted is stored as 2 in the expected image. The four boxes read 0110
  // as Intro, Fill, Chords, Repeat.
  void SetExample() {
    settings_.Fingering = Fingering::ThreeFingerInverted;
    settings_.ChordFileDir = U"C:\\Songs";
    settings_.ChordFileName = U"C:\\Songs\\gig.crd";
    settings_.TextSize = 20;
    settings_.ChordPort = 1;
    settings_.ChordChannel = 3;
    settings_.Intro = false;
    settings_.Fill = true;
    settings_.Chords = true;
    settings_.Repeat = false;
  }

  test::TempDir dir_{"vamplet-settings"};
  Settings settings_;
  Settings fresh_;
  std::unique_ptr<FakeSettingsDisplay> display_;
};

// Compares only the stored fields; ProgramDir is not part of the file.
void ExpectSameStored(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.Fingering, b.Fingering);
  EXPECT_EQ(a.ChordFileDir, b.ChordFileDir);
  EXPECT_EQ(a.ChordFileName, b.ChordFileName);
  EXPECT_EQ(a.TextSize, b.TextSize);
  EXPECT_EQ(a.ChordPort, b.ChordPort);
  EXPECT_EQ(a.ChordChannel, b.ChordChannel);
  EXPECT_EQ(a.Intro, b.Intro);
  EXPECT_EQ(a.Fill, b.Fill);
  EXPECT_EQ(a.Chords, b.Chords);
  EXPECT_EQ(a.Repeat, b.Repeat);
}

TEST_F(SettingsFileTest, WritesTheExampleByteForByteAndReadsItBack) {
  SetExample();
  ASSERT_TRUE(WriteSettings(settings_).ok());
  // Little-endian 16-bit fields: a leading field, fingering 2, directory length 8, then its 8
  // characters, name length 16 (0x10), then its 16 characters. After them come text size 20, port
  // 1, channel 3 and the four boxes.
  const Bytes expected =
      Concat({FromHex("0100 0200 0800"), Ascii("C:\\Songs"), FromHex("1000"),
              Ascii("C:\\Songs\\gig.crd"), FromHex("1400 0100 0300 0000 0100 0100 0000")});
  // 6 + 8 + 2 + 16 + 14 = 46.
  ASSERT_EQ(expected.size(), 46u);
  EXPECT_EQ(FileBytes(), expected);

  FakeSettingsDisplay* shown = nullptr;
  ExpectSameStored(ReadBack(&shown), settings_);
  EXPECT_EQ(shown->calls,
            (std::vector<std::string>{"Boxes=0110"}));
  // Only rifflo.CFG may remain in the directory after a successful write.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path), fs::directory_iterator()), 1)
      << "the temporary file must not stay behind";
}

TEST_F(SettingsFileTest, EveryFieldLandsInItsOwnSettingAndAStoredFileWritesBackByteForByte) {
  // Distinct values in every number catch two fields read in swapped order; the check boxes
  // hold one bit each, so each case sets a different one.
  struct Case {
    const char* boxes;  // Intro, Fill, Chords, Repeat as stored
    std::array<bool, 4> checked;
  } cases[] = {
      {"0100 0000 0000 0000", {true, false, false, false}},
      {"0000 0100 0000 0000", {false, true, false, false}},
      {"0000 0000 0100 0000", {false, false, true, false}},
      {"0000 0000 0000 0100", {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxes);
    // Fingering 3, "/d/" of length 3, "/d/x.crd" of length 8, text size 0x1c = 28, port 2 and
    // channel 9. The leading 0900 differs from what the writer puts there.
    const Bytes image = Concat({FromHex("0900 0300 0300"), Ascii("/d/"), FromHex("0800"),
                                Ascii("/d/x.crd"), FromHex("1c00 0200 0900"), FromHex(c.boxes)});
    Settings s;
    // Everything starts checked, so a clear box proves that the decoder wrote it.
    s.Intro = s.Fill = s.Chords = s.Repeat = true;
    DecodeSettings(image, s);
    EXPECT_EQ(s.Fingering, Fingering{3});
    EXPECT_EQ(s.ChordFileDir, U"/d/");
    EXPECT_EQ(s.ChordFileName, U"/d/x.crd");
    EXPECT_EQ(s.TextSize, 28);
    EXPECT_EQ(s.ChordPort, 2);
    EXPECT_EQ(s.ChordChannel, 9);
    EXPECT_EQ((std::array<bool, 4>{s.Intro, s.Fill, s.Chords, s.Repeat}), c.checked);
    // Only the leading field, which is not read, is written as the writer's own.
    EXPECT_EQ(EncodeSettings(s), Concat({FromHex("0100"), Bytes(image.begin() + 2, image.end())}));
  }

  // A box was only ever shown checked for a stored 1; any other number reads as clear.
  Settings odd;
  // The boxes here are 0x15, -1, 2 and 1; only the last, an exact 1, reads as checked.
  DecodeSettings(FromHex("0100 0000 0000 0000 1400 0000 0000 1500 ffff 0200 0100"), odd);
  EXPECT_EQ((std::array<bool, 4>{odd.Intro, odd.Fill, odd.Chords, odd.Repeat}),
            (std::array<bool, 4>{false, false, false, true}));
}

TEST_F(SettingsFileTest, WriteTrimsBothPathsAndKeepsTheTrimmedText) {
  settings_.ChordFileDir = U" /songs ";
  settings_.ChordFileName = U"  C:\\a.crd ";
  ASSERT_TRUE(WriteSettings(settings_).ok());
  EXPECT_EQ(settings_.ChordFileDir, U"/songs");
  EXPECT_EQ(settings_.ChordFileName, U"C:\\a.crd");
  const Bytes bytes = FileBytes();
  // 22 bytes of fixed fields (seven numbers and four boxes, two bytes each) plus 6 for "/songs"
  // and 8 for "C:\a.crd".
  ASSERT_EQ(bytes.size(), 22u + 6u + 8u);
  // Bytes 12 and 13 hold the name's length (8), and bytes 14 to 21 the trimmed name.
  EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 22),
            Concat({FromHex("0800"), Ascii("C:\\a.crd")}));
}

TEST_F(SettingsFileTest, MissingShortOrUnreadableFilesGiveTheDefaults) {
  const Text chords = settings_.ProgramDir + U"chords.crd";
  struct Case {
    const char* name;
    std::function<void()> prepare;
  } cases[] = {
      {"missing file", [] {}},
      {"empty file", [&] { PutFile({}); }},
      {"two bytes", [&] { PutFile(FromHex("0100")); }},
      {"three bytes", [&] { PutFile(FromHex("0100 02")); }},
      {"a directory in its place", [&] { fs::create_directory(CfgPath()); }},
      {"a pipe in its place", [&] { ASSERT_EQ(::mkfifo(CfgPath().c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears whatever the previous case left in place, whether file, directory or pipe.
    fs::remove_all(CfgPath());
    c.prepare();
    FakeSettingsDisplay* shown = nullptr;
    const Settings s = ReadBack(&shown);
    EXPECT_EQ(s.Fingering, Fingering::Full);
    EXPECT_EQ(s.ChordFileDir, settings_.ProgramDir);
    EXPECT_EQ(s.ChordFileName, chords);
    EXPECT_EQ(s.TextSize, 0);
    EXPECT_EQ(s.ChordPort, 0);
    EXPECT_EQ(s.ChordChannel, 0);
    // The design values of the boxes give way to the file's zeros.
    EXPECT_EQ(shown->calls.back(), "Boxes=0000");
    // Exactly one display call per read, even when the file gives nothing.
    EXPECT_EQ(shown->calls.size(), 1u);
  }
  fs::remove_all(CfgPath());
  ReadBack();
  // Reading a missing file leaves it missing.
  EXPECT_FALSE(fs::exists(CfgPath())) << "reading must not create the file";
}

TEST_F(SettingsFileTest, AChordChannelOutsideTheSixteenReadsAsChannelOne) {
  // A channel outside 0..15 would turn the chord notes into other messages (16 sends key
  // pressure, 106 Start).
  const std::pair<int16_t, int16_t> cases[] = {{16, 0}, {106, 0}, {-1, 0}, {15, 15}, {0, 0}};
  for (const auto& [stored, read] : cases) {
    SCOPED_TRACE(stored);
    SetExample();
    settings_.ChordChannel = stored;
    ASSERT_TRUE(WriteSettings(settings_).ok());
    EXPECT_EQ(ReadBack().ChordChannel, read);
  }
}

TEST_F(SettingsFileTest, AFingeringOrChannelNoMenuItemHasIsReplacedAndTold) {
  struct Case {
    int16_t fingering, channel;
    Fingering readFingering;
    int16_t readChannel;
    std::vector<Text> told;  // what the notice names; none: no notice
  } cases[] = {
      {77, 3, Fingering::Full, 3, {U"fingering 77 by the first fingering"}},
      {-1, 999, Fingering::Full, 0,
       {U"fingering -1 by the first fingering", U"Midi channel for chords 1000 by channel 1"}},
      {4, 15, Fingering::SingleFingerRoland, 15, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fingering);
    SetExample();
    settings_.Fingering = static_cast<Fingering>(c.fingering);
    settings_.ChordChannel = c.channel;
    // Written through EncodeSettings, so the out-of-menu values reach the file exactly as set.
    PutFile(EncodeSettings(settings_));
    Settings s;
    s.ProgramDir = settings_.ProgramDir;
    FakeSettingsDisplay display(s);
    // ReadSettings returns the notice, which is empty when nothing was replaced.
    const Text notice = ReadSettings(s, display);
    EXPECT_EQ(s.Fingering, c.readFingering);
    EXPECT_EQ(s.ChordChannel, c.readChannel);
    EXPECT_EQ(notice.empty(), c.told.empty());
    if (!notice.empty()) {
      // The notice names the file it read.
      EXPECT_NE(notice.find(FromUtf8(CfgPath().string())), Text::npos);
    }
    // The fingering is named as stored (-1), while the channel is named one higher (999 as 1000)
    // and replaced by channel 1, which is stored as 0.
    for (const Text& item : c.told) EXPECT_NE(notice.find(item), Text::npos) << ToUtf8(notice);
  }
}

// Two copies of the program started from the same file: each writes only what it changed,
// over what the other wrote meanwhile.
TEST_F(SettingsFileTest, ChangesGoOverWhatAnotherCopyWroteAndNoChangeWritesNothing) {
  SetExample();
  ASSERT_TRUE(WriteSettings(settings_).ok());
  const Settings read = ReadBack();
  Settings a = read;
  a.Repeat = true;
  // Both copies compare against the same base `read`; only fields differing from it are written,
  // over the file as it is now.
  ASSERT_TRUE(WriteSettingsChanges(read, a).ok());
  Settings b = read;
  b.ChordPort = 2;
  b.ChordFileName = U" /b.crd ";
  // b's Repeat equals the base, so a's Repeat = true, already in the file, survives b's write.
  ASSERT_TRUE(WriteSettingsChanges(read, b).ok());
  // The trim applies to b itself as well as to the file.
  EXPECT_EQ(b.ChordFileName, U"/b.crd") << "written trimmed, as a whole write does";
  Settings both = read;
  both.Repeat = true;
  both.ChordPort = 2;
  both.ChordFileName = U"/b.crd";
  ExpectSameStored(ReadBack(), both);

  // Unchanged, the file is not even replaced by the same bytes.
  struct stat before {};
  ASSERT_EQ(::stat(CfgPath().c_str(), &before), 0);
  Settings untouched = read;
  ASSERT_TRUE(WriteSettingsChanges(read, untouched).ok());
  struct stat after {};
  ASSERT_EQ(::stat(CfgPath().c_str(), &after), 0);
  // A replacement file would normally carry a new inode, so an equal inode shows the file was left
  // alone.
  EXPECT_EQ(before.st_ino, after.st_ino);

  // With no file there is no other copy's change to keep: the whole of this copy's goes.
  fs::remove(CfgPath());
  // With the file removed, the whole of a is written, byte for byte as EncodeSettings gives it.
  ASSERT_TRUE(WriteSettingsChanges(read, a).ok());
  EXPECT_EQ(FileBytes(), EncodeSettings(a));
}

TEST_F(SettingsFileTest, BlankPathsAreWrittenEmptyAndReadAsTheDefaults) {
  SetExample();
  settings_.ChordFileDir = U"   ";
  settings_.ChordFileName = U"";
  ASSERT_TRUE(WriteSettings(settings_).ok());
  // A path of spaces is trimmed to nothing, so both texts add no bytes to the fixed 22.
  EXPECT_EQ(FileBytes().size(), 22u);
  const Settings s = ReadBack();
  EXPECT_EQ(s.ChordFileDir, settings_.ProgramDir);
  EXPECT_EQ(s.ChordFileName, settings_.ProgramDir + U"chords.crd");
  // Empty texts do not stop the fields after them from being read.
  EXPECT_EQ(s.TextSize, 20);
}

TEST_F(SettingsFileTest, EveryPrefixOfAFileReadsTheWholeFieldsAndZerosAfter) {
  SetExample();
  // Intro is switched on so that three boxes are set and each one's arrival can be seen. Repeat
  // stays clear.
  settings_.Intro = true;
  const Bytes full = EncodeSettings(settings_);
  const Text defaultDir = settings_.ProgramDir;
  const Text defaultName = settings_.ProgramDir + U"chords.crd";
  for (size_t len = 0; len <= full.size(); ++len) {
    SCOPED_TRACE("prefix of " + std::to_string(len) + " bytes");
    Settings s;
    s.ProgramDir = settings_.ProgramDir;
    DecodeSettings(Bytes(full.begin(), full.begin() + static_cast<long>(len)), s);
    // Field ends in the 46-byte image: the texts end at 14 and 32.
    auto whole = [&](size_t end, int16_t value) { return len >= end ? value : int16_t{0}; };
    EXPECT_EQ(static_cast<int16_t>(s.Fingering), whole(4, 2));
    // A text cut by the end keeps the characters that are there.
    const size_t dirChars = len <= 6 ? 0 : std::min<size_t>(len - 6, 8);
    EXPECT_EQ(s.ChordFileDir, dirChars == 0 ? defaultDir : Text(U"C:\\Songs").substr(0, dirChars));
    // The name starts at byte 16, after the 8 directory characters and the 2-byte name length.
    const size_t nameChars = len <= 16 ? 0 : std::min<size_t>(len - 16, 16);
    EXPECT_EQ(s.ChordFileName,
              nameChars == 0 ? defaultName : Text(U"C:\\Songs\\gig.crd").substr(0, nameChars));
    EXPECT_EQ(s.TextSize, whole(34, 20));
    EXPECT_EQ(s.ChordPort, whole(36, 1));
    EXPECT_EQ(s.ChordChannel, whole(38, 3));
    // Intro occupies bytes 38 and 39, so it needs a length of 40; Fill and Chords follow two bytes
    // apart.
    EXPECT_EQ(s.Intro, len >= 40);
    EXPECT_EQ(s.Fill, len >= 42);
    EXPECT_EQ(s.Chords, len >= 44);
    EXPECT_FALSE(s.Repeat);
  }
}

TEST_F(SettingsFileTest, DamagedLengthsNeitherCrashNorReadPastTheFile) {
  const Text defaultDir = settings_.ProgramDir;
  const Text defaultName = settings_.ProgramDir + U"chords.crd";
  struct Case {
    const char* name;
    Bytes image;
    Text dir, file;
    int16_t textSize;
  } cases[] = {
      // A negative length ends the readable part: the rest reads as from a short file.
      {"negative dir length", Concat({FromHex("0100 0200 ffff"), Ascii("/d/"), FromHex("1400")}),
       defaultDir, defaultName, 0},
      {"most negative name length",
       Concat({FromHex("0100 0200 0300"), Ascii("/d/"), FromHex("0080 1400 0100")}), U"/d/",
       defaultName, 0},
      // A length past the end takes what is there.
      {"huge dir length", Concat({FromHex("0100 0200 ff7f"), Ascii("/dir")}), U"/dir", defaultName,
       0},
      {"huge name length",
       Concat({FromHex("0100 0200 0300"), Ascii("/d/"), FromHex("ff7f"), Ascii("/d/a.crd")}),
       U"/d/", U"/d/a.crd", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    s.ProgramDir = settings_.ProgramDir;
    DecodeSettings(c.image, s);
    // Every image here carries fingering 2, which comes before any damaged length.
    EXPECT_EQ(s.Fingering, Fingering{2});
    EXPECT_EQ(s.ChordFileDir, c.dir);
    EXPECT_EQ(s.ChordFileName, c.file);
    EXPECT_EQ(s.TextSize, c.textSize);
    EXPECT_FALSE(s.Intro);
  }

  // A file far longer than any valid image is read only as far as an image can reach.
  Bytes big = Concat({FromHex("0100 0400 ff7f"), Bytes(32767, 'a'), FromHex("ff7f"),
                      Bytes(32767, 'b'), FromHex("0800 0000 0000 0100 0100 0100 0100")});
  big.resize(big.size() + 1'000'000, 0xee);
  PutFile(big);
  const Settings s = ReadBack();
  EXPECT_EQ(s.Fingering, Fingering{4});
  EXPECT_EQ(s.ChordFileName, Text(32767, U'b'));
  EXPECT_EQ(s.TextSize, 8);
  EXPECT_TRUE(s.Repeat);
}

TEST_F(SettingsFileTest, NonAsciiPathsAreStoredAsUtf8ByteCounts) {
  // The program directory itself holds a non-ASCII name too.
  const fs::path sub = dir_.path / std::string("Lieder \xc3\xa9t\xc3\xa9");
  fs::create_directory(sub);
  settings_.ProgramDir = FromUtf8(sub.string()) + U"/";
  settings_.ChordFileDir = U"/home/zo\u00eb";           // 9 characters, 10 bytes
  settings_.ChordFileName = U"/\u266b/\U0001F3B9.crd";  // 8 characters, 13 bytes
  ASSERT_TRUE(WriteSettings(settings_).ok());
  const Bytes bytes = FileBytes();
  ASSERT_EQ(bytes.size(), 22u + 10u + 13u);
  // The directory length byte sits at offset 4. The name length sits at 6 + 10 = 16, shifted by
  // the directory's 10 UTF-8 bytes.
  EXPECT_EQ(bytes[4], 10);
  EXPECT_EQ(bytes[16], 13);
  ExpectSameStored(ReadBack(), settings_);
}

TEST_F(SettingsFileTest, APathTooLongForItsLengthFieldIsStoredEmpty) {
  // 40000 bytes cannot fit a signed 16-bit length of at most 32767, so the name goes out empty and
  // the image is the fixed 22 bytes.
  settings_.ChordFileName = Text(20000, U'\u00e9');  // 40000 bytes
  const Bytes image = EncodeSettings(settings_);
  EXPECT_EQ(image.size(), 22u);
  Settings s;
  s.ProgramDir = settings_.ProgramDir;
  DecodeSettings(image, s);
  EXPECT_EQ(s.ChordFileName, settings_.ProgramDir + U"chords.crd");
}

TEST_F(SettingsFileTest, AShorterFileReplacesALongerOneCompletely) {
  SetExample();
  settings_.ChordFileName = U"/a/very/long/path/to/the/collection/of/all/songs.crd";
  ASSERT_TRUE(WriteSettings(settings_).ok());
  settings_.ChordFileName = U"/b.crd";
  settings_.Repeat = true;
  ASSERT_TRUE(WriteSettings(settings_).ok());
  EXPECT_EQ(FileBytes(), EncodeSettings(settings_));
  // 22 + 8 for "C:\Songs" + 6 for "/b.crd". Equality with EncodeSettings shows that no tail of the
  // longer file remains.
  EXPECT_EQ(FileBytes().size(), 22u + 8u + 6u);
  ExpectSameStored(ReadBack(), settings_);
}

TEST_F(SettingsFileTest, AFailedWriteIsReportedAndLeavesTheOldFileIntact) {
  SetExample();
  ASSERT_TRUE(WriteSettings(settings_).ok());
  const Bytes old = FileBytes();

  // A write cut short by the file size limit stands in for a full disk.
  settings_.ChordFileName = Text(200, U'x');
  // With SIGXFSZ ignored, writing past RLIMIT_FSIZE fails with "File too large" instead of ending
  // the process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 40;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Outcome failure = WriteSettings(settings_);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  // The message names the file and says what to do.
  EXPECT_EQ(failure.message(), U"The settings could not be saved to \"" + settings_.ProgramDir +
                                   U"rifflo.CFG\" (File too large); free some space on the disk "
                                   U"of \"" + settings_.ProgramDir +
                                   U"\" so that Vamplet can keep them.");
  EXPECT_EQ(FileBytes(), old);
  // The failed attempt leaves no temporary file beside the old one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path), fs::directory_iterator()), 1);

  const Text missingDir = settings_.ProgramDir + U"gone/";
  settings_.ProgramDir = missingDir;
  // A missing directory gives a different advice sentence, matched to the error text.
  EXPECT_EQ(WriteSettings(settings_).message(),
            U"The settings could not be saved to \"" + missingDir +
                U"rifflo.CFG\" (No such file or directory); start Vamplet in a folder that exists "
                U"so that Vamplet can keep them.");
}

}  // namespace
}  // namespace vamplet
