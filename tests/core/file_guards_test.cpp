// The guards around the chord file on disk: another program's change, a write-protected file,
// something other than a file in its place, and what a killed save left beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "chordfile/chord_file.h"
#include "chordfile/file_commands.h"
#include "chordfile/recovery_store.h"
#include "core/safe_file.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_song_display.h"
#include "fakes/temp_dir.h"

namespace vamplet {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

const std::vector<Text> kChangedButtons = {U"Save as...", U"Reload", U"Overwrite", U"Cancel"};
const std::vector<Text> kProtectedButtons = {U"Save as...", U"Overwrite", U"Cancel"};

// A chord file opened through the File menu, then its song edited in memory.
struct OpenedFile {
  TempDir dir{"vamplet-guards"};
  Settings settings;
  test::FakeSongDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs{settings, display, dialogs};
  RecoveryStore recovery{FromUtf8((dir.path / "recovery").string())};
  FileCommands commands{songs, settings, dialogs, recovery};
  Text gig = dir.File("gig.crd");

  OpenedFile() {
    settings.ProgramDir = FromUtf8(dir.path.string()) + U"/";
    songs.NewChordFile();
    WriteBytes(gig, "T:Ours\r\n");
    dialogs.paths = {gig};
    commands.OpenFile();
    songs.Songs[1].Title = U"Mine";
    songs.MarkChanged();
  }
};

TEST(FileGuardsTest, ASaveOverAnotherProgramsChangeAsksAndEachAnswerDoesWhatItSays) {
  const std::string theirs = "T:Ours\r\nT:Added outside\r\n";
  struct Case {
    const char* name;
    int answer;
    std::string gigAfter;  // empty: holds our collection
    Text firstTitle;
    bool changed;
  } cases[] = {
      {"save as", 0, theirs, U"Mine", false},
      {"reload", 1, theirs, U"Ours", false},
      {"overwrite", 2, "", U"Mine", false},
      {"cancel", 3, theirs, U"Mine", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenedFile f;
    WriteBytes(f.gig, theirs);
    f.dialogs.choiceAnswers = {c.answer};
    f.dialogs.paths = {f.dir.File("mine.crd")};

    f.commands.SaveFile();

    ASSERT_EQ(f.dialogs.choices.size(), 1u);
    EXPECT_EQ(f.dialogs.choices[0], kChangedButtons);
    EXPECT_EQ(f.dialogs.messages[0].text,
              U"\"gig.crd\" was changed by another program since Vamplet read it. Save as... "
              U"keeps both versions; Reload shows the file as it is now and drops your changes; "
              U"Overwrite replaces the other program's changes with yours.");
    EXPECT_EQ(ReadBytes(f.gig).substr(0, 8), c.gigAfter.empty() ? "T:Mine\r\n" : c.gigAfter.substr(0, 8));
    if (!c.gigAfter.empty()) { EXPECT_EQ(ReadBytes(f.gig), c.gigAfter); }
    EXPECT_EQ(f.songs.Songs[1].Title, c.firstTitle);
    EXPECT_EQ(f.songs.FileChanged(), c.changed);
    EXPECT_EQ(f.settings.ChordFileName, c.answer == 0 ? f.dir.File("mine.crd") : f.gig);
    if (c.answer == 0) { EXPECT_EQ(ReadBytes(f.dir.File("mine.crd")).substr(0, 8), "T:Mine\r\n"); }
    if (c.answer == 1) { EXPECT_EQ(f.songs.SongCount, 2) << "the song added outside is shown"; }
  }
}

TEST(FileGuardsTest, OnlyARealChangeAsksAndTheSaveQuestionAsksToo) {
  OpenedFile f;
  // Written again with the same content, as a sync tool may: no change.
  WriteBytes(f.gig, "T:Ours\r\n");
  f.commands.SaveFile();
  EXPECT_TRUE(f.dialogs.choices.empty());
  // Our own save is no change either.
  f.songs.Songs[1].Title = U"Again";
  f.commands.SaveFile();
  EXPECT_TRUE(f.dialogs.choices.empty());
  EXPECT_EQ(ReadBytes(f.gig).substr(0, 9), "T:Again\r\n");

  // The question before New saves through the same guard: Cancel there cancels New.
  WriteBytes(f.gig, "T:Outside\r\n");
  f.songs.MarkChanged();
  f.dialogs.answers = {MsgAnswer::Yes};
  f.dialogs.choiceAnswers = {3};
  EXPECT_FALSE(f.commands.AskSaveChanges());
  EXPECT_EQ(f.dialogs.choices.size(), 1u);
  EXPECT_EQ(ReadBytes(f.gig), "T:Outside\r\n");
  EXPECT_TRUE(f.songs.FileChanged());
}

TEST(FileGuardsTest, AWriteProtectedFileIsReplacedOnlyWhenTheUserSaysSo) {
  struct Case {
    const char* name;
    int answer;
    bool replaced;
  } cases[] = {{"save as", 0, false}, {"overwrite", 1, true}, {"cancel", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenedFile f;
    fs::permissions(f.dir.path / "gig.crd", fs::perms(0444));
    f.dialogs.choiceAnswers = {c.answer};
    f.dialogs.paths = {f.dir.File("mine.crd")};

    f.commands.SaveFile();

    ASSERT_EQ(f.dialogs.choices.size(), 1u);
    EXPECT_EQ(f.dialogs.choices[0], kProtectedButtons);
    EXPECT_EQ(f.dialogs.messages[0].text,
              U"\"gig.crd\" is write-protected, so that it is not changed by mistake. Save your "
              U"changes under another name, or overwrite it anyway?");
    EXPECT_EQ(ReadBytes(f.gig).substr(0, 8), c.replaced ? "T:Mine\r\n" : "T:Ours\r\n");
    EXPECT_EQ(fs::status(f.dir.path / "gig.crd").permissions(), fs::perms(0444))
        << "an overwrite keeps the protection";
    EXPECT_EQ(fs::exists(f.dir.path / "mine.crd"), c.answer == 0);
    EXPECT_EQ(f.songs.FileChanged(), c.answer == 2);
  }
}

TEST(FileGuardsTest, SomethingOtherThanAFileIsNamedAndNeverWaitedFor) {
  TempDir dir{"vamplet-odd"};
  fs::create_directory(dir.path / "folder.crd");
  ASSERT_EQ(::mkfifo((dir.path / "pipe.crd").c_str(), 0600), 0);
  fs::create_symlink(dir.path / "gone.crd", dir.path / "link.crd");
  const struct {
    const char* name;
    std::string what;
  } cases[] = {
      {"folder.crd", "a folder"},
      {"pipe.crd", "a named pipe (FIFO)"},
      {"link.crd", "a link to \"" + (dir.path / "gone.crd").string() + "\", which does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Text path = dir.File(c.name);
    const Text what = FromUtf8(c.what);
    Settings settings;
    test::FakeSongDisplay display;
    test::FakeDialogs dialogs;
    SongCollection songs{settings, display, dialogs};
    RecoveryStore recovery;
    FileCommands commands{songs, settings, dialogs, recovery};
    songs.NewChordFile();
    const Text before = dir.File("before.crd");

    // Start-up says what stands there instead of showing an unexplained empty collection.
    settings.ChordFileName = path;
    EXPECT_FALSE(commands.ClaimAtStart());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, U"Cannot open the chord file \"" + path + U"\": it is " +
                                            what + U"; Vamplet starts with an empty collection.");

    // Open names it and keeps the collection's own name, so no save goes there.
    settings.ChordFileName = before;
    dialogs.paths = {path};
    commands.OpenFile();
    EXPECT_EQ(dialogs.messages.back().text,
              U"Cannot open \"" + path + U"\": it is " + what + U"; choose a chord file.");
    EXPECT_EQ(settings.ChordFileName, before);

    // The reader, as vamplet-cli calls it, returns at once with the same words.
    settings.ChordFileName = path;
    auto read = std::async(std::launch::async, [&songs] { return ReadChordFile(songs); });
    const bool returned = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // A read stuck on the pipe is let go, so that the test ends with the finding.
    if (!returned) ::close(::open((dir.path / c.name).c_str(), O_WRONLY | O_NONBLOCK));
    EXPECT_TRUE(returned);
    EXPECT_EQ(read.get().message(), U"Cannot open \"" + path + U"\": it is " + what + U".");
  }
  // A save never puts a file in a pipe's place.
  EXPECT_EQ(ReplaceFileBytes(dir.File("pipe.crd"), "T:x\r\n").message(),
            U"Cannot save \"" + dir.File("pipe.crd") + U"\": it is a named pipe (FIFO).");
  EXPECT_TRUE(fs::is_fifo(dir.path / "pipe.crd"));
}

}  // namespace
}  // namespace vamplet
