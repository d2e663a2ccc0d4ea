// The lock that tells a second copy of the program that a chord file is open, and the File
// commands when another copy holds the file.
#include "chordfile/chord_file_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <set>

#include "chordfile/file_commands.h"
#include "chordfile/recovery_store.h"
#include "engine/autosave.h"
#include "engine/recovery_commands.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_song_display.h"
#include "fakes/temp_dir.h"
#include "player/virtual_clock.h"

namespace vamplet {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A copy of the program as the lock sees it: its own record, and the processes that run.
struct FakeProbe : ProcessProbe {
  explicit FakeProbe(long pid) : self{pid, std::to_string(pid * 10), "boot-1"} {}
  ProcessRecord Self() const override { return self; }
  bool Alive(const ProcessRecord& record) const override { return running->count(record.pid) > 0; }

  ProcessRecord self;
  std::set<long>* running = nullptr;
};

struct TwoCopies {
  TwoCopies() {
    first.running = &running;
    second.running = &running;
  }
  TempDir dir{"vamplet-lock"};
  std::set<long> running{100, 200};
  FakeProbe first{100};
  FakeProbe second{200};
  Text locks = dir.File("locks");
  ChordFileLock firstLock{locks, first};
  ChordFileLock secondLock{locks, second};
};

TEST(ChordFileLockTest, ASecondCopySeesTheFileHeldUntilItsOwnerLetsGoOrIsGone) {
  TwoCopies c;
  const Text gig = c.dir.File("gig.crd");
  ASSERT_TRUE(c.firstLock.Take(gig));
  // Any name of the same file finds the lock; another file is free.
  const std::optional<ProcessRecord> owner = c.secondLock.HeldElsewhere(c.dir.File("x/../gig.crd"));
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->pid, 100);
  EXPECT_FALSE(c.secondLock.Take(gig));
  EXPECT_TRUE(c.secondLock.Held().empty());
  EXPECT_FALSE(c.firstLock.HeldElsewhere(gig)) << "its own lock holds nothing from a copy";
  EXPECT_FALSE(c.secondLock.HeldElsewhere(c.dir.File("other.crd")));

  // Taking another file lets go of the first.
  ASSERT_TRUE(c.firstLock.Take(c.dir.File("other.crd")));
  EXPECT_TRUE(c.secondLock.Take(gig));
  // A copy that crashed holding the file holds it no more; a later release of the crashed
  // copy's lock object must not remove the lock taken over.
  c.running.erase(200);
  EXPECT_FALSE(c.firstLock.HeldElsewhere(gig));
  EXPECT_TRUE(c.firstLock.Take(gig));
  c.secondLock.Release();
  c.running.insert(200);
  EXPECT_TRUE(c.secondLock.HeldElsewhere(gig));
  // A process that merely got the same number is not the owner.
  c.first.self.started = "another start";
  EXPECT_TRUE(c.firstLock.HeldElsewhere(gig));
  c.first.self.started = "1000";

  c.firstLock.Release();
  EXPECT_TRUE(fs::is_empty(c.dir.path / "locks"));
}

TEST(ChordFileLockTest, TheSystemTellsARunningOwnerFromOneThatIsGone) {
  const SystemProcessProbe& probe = SystemProcessProbe::Instance();
  const ProcessRecord self = probe.Self();
  EXPECT_EQ(self.pid, static_cast<long>(::getpid()));
  EXPECT_FALSE(self.started.empty());
  EXPECT_TRUE(probe.Alive(self));
  ProcessRecord reused = self;
  reused.started += "0";
  EXPECT_FALSE(probe.Alive(reused));
  ProcessRecord rebooted = self;
  rebooted.boot = "an earlier boot";
  EXPECT_FALSE(probe.Alive(rebooted));
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(probe.Alive(ProcessRecord{child, "", ""}));
}

TEST(ChordFileLockTest, OpeningAFileAnotherCopyHoldsAsksAndReadOnlyRefusesToSaveOverIt) {
  struct Case {
    const char* name;
    int answer;
    bool opened;
    bool readOnly;
  } cases[] = {
      {"read-only", 0, true, true},
      {"open anyway", 1, true, false},
      {"cancel", 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoCopies copies;
    const Text gig = copies.dir.File("gig.crd");
    WriteBytes(gig, "T:Theirs\r\n");
    ASSERT_TRUE(copies.firstLock.Take(gig));
    Settings settings;
    settings.ProgramDir = FromUtf8(copies.dir.path.string()) + U"/";
    test::FakeSongDisplay display;
    test::FakeDialogs dialogs;
    SongCollection songs{settings, display, dialogs};
    RecoveryStore recovery;
    FileCommands commands{songs, settings, dialogs, recovery};
    commands.UseLock(&copies.secondLock);
    songs.NewChordFile();
    dialogs.paths = {gig};
    dialogs.choiceAnswers = {c.answer};

    commands.OpenFile();

    ASSERT_EQ(dialogs.choices.size(), 1u);
    EXPECT_EQ(dialogs.choices[0],
              (std::vector<Text>{U"Open read-only", U"Open anyway", U"Cancel"}));
    EXPECT_NE(dialogs.messages[0].text.find(U"\"gig.crd\" is open in another copy of Vamplet "
                                            U"(process 100)"),
              Text::npos);
    EXPECT_EQ(songs.Songs[1].Title, c.opened ? U"Theirs" : U"");
    EXPECT_EQ(settings.ChordFileName, c.opened ? gig : Text());
    EXPECT_EQ(commands.ReadOnly(), c.readOnly);
    EXPECT_TRUE(copies.secondLock.HeldElsewhere(gig)) << "the first copy keeps its lock";
    if (!c.opened) continue;

    songs.Songs[1].Title = U"Mine";
    songs.MarkChanged();
    commands.SaveFile();
    EXPECT_EQ(ReadBytes(gig).substr(0, 8), c.readOnly ? "T:Theirs" : "T:Mine\r\n");
    if (!c.readOnly) continue;
    EXPECT_EQ(dialogs.messages.back().text,
              U"\"gig.crd\" is open read-only, since another copy of Vamplet has it open; "
              U"choose File > Save chord file as... to save your changes under another name.");
    EXPECT_TRUE(songs.FileChanged());
    // The save question saves a read-only file under a new name; onto the file that the other
    // copy holds it refuses, and the collection keeps its name and its change.
    dialogs.answers = {MsgAnswer::Yes};
    dialogs.paths = {gig};
    EXPECT_TRUE(commands.AskSaveChanges());
    EXPECT_EQ(dialogs.fileDialogs.back().mode, FileDialogMode::Save);
    EXPECT_NE(dialogs.messages.back().text.find(U"\"gig.crd\" is open in another copy of "
                                                U"Vamplet (process 100), so saving there would "
                                                U"overwrite its work; choose another name."),
              Text::npos);
    EXPECT_EQ(settings.ChordFileName, gig);
    EXPECT_EQ(ReadBytes(gig), "T:Theirs\r\n");
    // Save as under another name: that file is this copy's, and no longer read-only.
    dialogs.paths = {copies.dir.File("mine.crd")};
    commands.SaveFileAs();
    EXPECT_EQ(ReadBytes(copies.dir.File("mine.crd")).substr(0, 8), "T:Mine\r\n");
    EXPECT_FALSE(commands.ReadOnly());
    EXPECT_EQ(copies.secondLock.Held(), copies.dir.File("mine.crd"));
    EXPECT_TRUE(copies.firstLock.HeldElsewhere(copies.dir.File("mine.crd")));
  }
}

TEST(ChordFileLockTest, ARuntimeFolderThatCannotBeMadeLeavesTheLockInTheFallback) {
  TwoCopies c;
  // A file where the runtime folder should be: the folder for the locks cannot be made in it.
  WriteBytes(c.dir.File("runtime"), "");
  const std::vector<Text> folders = {c.dir.File("runtime/vamplet"), c.dir.File("fallback")};
  ChordFileLock first(folders, c.first);
  ChordFileLock second(folders, c.second);
  const Text gig = c.dir.File("gig.crd");

  ASSERT_TRUE(first.Take(gig));
  EXPECT_EQ(first.Held(), gig);
  EXPECT_EQ(std::distance(fs::directory_iterator(c.dir.path / "fallback"), {}), 1);
  EXPECT_TRUE(second.HeldElsewhere(gig));
  EXPECT_FALSE(second.Take(gig));
  // A copy whose runtime folder works still finds the lock in the fallback.
  ChordFileLock working({c.dir.File("working"), c.dir.File("fallback")}, c.second);
  EXPECT_TRUE(working.HeldElsewhere(gig));
  EXPECT_FALSE(working.Take(gig));
  first.Release();
  EXPECT_TRUE(working.Take(gig));
}

TEST(ChordFileLockTest, OpeningRemovesWhatAKilledSaveLeftUnlessAnotherCopyMayBeWritingIt) {
  TwoCopies c;
  const Text gig = c.dir.File("gig.crd");
  WriteBytes(gig, "T:Song\r\n");
  const auto leave = [&c](const std::string& name, int ageSeconds) {
    WriteBytes(c.dir.File(name), "T:Half");
    const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds);
    fs::last_write_time(c.dir.path / name, when);
  };
  const auto opened = [&c, &gig](ChordFileLock& lock) {
    Settings settings;
    test::FakeSongDisplay display;
    test::FakeDialogs dialogs;
    SongCollection songs{settings, display, dialogs};
    RecoveryStore recovery;
    FileCommands commands{songs, settings, dialogs, recovery};
    commands.UseLock(&lock);
    songs.NewChordFile();
    dialogs.paths = {gig};
    dialogs.choiceAnswers = {1};  // open anyway, where another copy holds it
    commands.OpenFile();
    EXPECT_EQ(songs.Songs[1].Title, U"Song");
  };
  leave(".gig.crd.tmp-AbC123", 3600);
  leave(".gig.crd.tmp-xyz789", 1);         // young: a save may still be writing it
  leave(".other.crd.tmp-AAAAAA", 3600);    // another file's
  leave(".gig.crd.tmp-AbC123.keep", 3600);  // not a name a save writes

  // While another copy holds the file, it may be saving it: nothing goes.
  ASSERT_TRUE(c.firstLock.Take(gig));
  opened(c.secondLock);
  EXPECT_TRUE(fs::exists(c.dir.path / ".gig.crd.tmp-AbC123"));

  c.firstLock.Release();
  opened(c.secondLock);
  EXPECT_FALSE(fs::exists(c.dir.path / ".gig.crd.tmp-AbC123"));
  for (const char* stays : {".gig.crd.tmp-xyz789", ".other.crd.tmp-AAAAAA", ".gig.crd.tmp-AbC123.keep"})
    EXPECT_TRUE(fs::exists(c.dir.path / stays)) << stays;
}

// A restored collection is named after its chord file only as opening that file would allow:
// read-only, or not at all, when another copy has it open, and never after another program's
// file.
TEST(ChordFileLockTest, RestoreTakesTheChecksOfOpeningTheFile) {
  TwoCopies copies;
  const Text gig = copies.dir.File("gig.crd");
  const Text notes = copies.dir.File("notes.txt");
  WriteBytes(gig, "T:Theirs\r\n");
  WriteBytes(notes, "Shopping: milk, strings\r\n");
  ASSERT_TRUE(copies.firstLock.Take(gig));
  const Text folder = copies.dir.File("recovery");
  // Left by a copy that died: one collection of each file.
  for (const Text& original : {gig, notes}) {
    Settings settings;
    test::FakeSongDisplay display;
    test::FakeDialogs dialogs;
    SongCollection left{settings, display, dialogs};
    left.NewChordFile();
    left.Songs[1].Title = U"Recovered";
    ASSERT_TRUE(RecoveryStore(folder).Autosave(left, original).ok());
  }

  Settings settings;
  settings.ProgramDir = FromUtf8(copies.dir.path.string()) + U"/";
  test::FakeSongDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs{settings, display, dialogs};
  RecoveryStore store{folder};
  FileCommands files{songs, settings, dialogs, store};
  files.UseLock(&copies.secondLock);
  VirtualClock clock;
  Autosave autosave{songs, settings, store, clock};
  RecoveryCommands recovery{songs, settings, dialogs, files, store, autosave};
  songs.NewChordFile();
  const auto entryOf = [&](const Text& original) {
    for (const RecoveryEntry& entry : store.Left())
      if (entry.original == original) return entry;
    ADD_FAILURE() << "no entry of " << ToUtf8(original);
    return RecoveryEntry{};
  };

  // Cancel on the other copy's question: nothing is restored.
  dialogs.choiceAnswers = {2};
  EXPECT_TRUE(recovery.Restore(entryOf(gig)).cancelled());
  ASSERT_EQ(dialogs.choices.size(), 1u);
  EXPECT_EQ(songs.Songs[1].Title, U"");
  EXPECT_EQ(store.Left().size(), 2u);
  // Read-only: restored under its name, and a save cannot replace the other copy's file.
  dialogs.choiceAnswers = {0};
  ASSERT_TRUE(recovery.Restore(entryOf(gig)).ok());
  EXPECT_EQ(songs.Songs[1].Title, U"Recovered");
  EXPECT_EQ(settings.ChordFileName, gig);
  EXPECT_TRUE(files.ReadOnly());
  files.SaveFile();
  EXPECT_EQ(ReadBytes(gig), "T:Theirs\r\n");

  // Another program's file: the songs come back without its name, so a save asks for one.
  dialogs.messages.clear();
  dialogs.answers = {MsgAnswer::No};
  ASSERT_TRUE(recovery.Restore(entryOf(notes)).ok());
  EXPECT_EQ(songs.Songs[1].Title, U"Recovered");
  EXPECT_EQ(settings.ChordFileName, U"");
  EXPECT_FALSE(files.ReadOnly());
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text,
            U"\"" + notes +
                U"\" holds no songs in Vamplet's chord format, so the restored songs are not "
                U"named after it and no save can overwrite it; save them under a name of their "
                U"own with File > Save chord file as....");
  files.SaveFile();
  EXPECT_EQ(dialogs.fileDialogs.back().mode, FileDialogMode::Save);
  EXPECT_EQ(ReadBytes(notes), "Shopping: milk, strings\r\n");
}

}  // namespace
}  // namespace vamplet
