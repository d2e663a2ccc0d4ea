// The autosave and the recovery folder: when recovery files are written, that they never touch
// the chord file, that each running copy keeps to its own files, and what the preview says.
#include "engine/autosave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "chordfile/chord_file.h"
#include "chordfile/recovery_store.h"
#include "engine/recovery_preview.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_song_display.h"
#include "fakes/temp_dir.h"
#include "player/virtual_clock.h"
#include "songs/song_editor.h"

namespace vamplet {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// One copy of the program as the autosave sees it: a collection of one song, its editor, and
// the recovery folder shared by every copy.
struct Copy {
  explicit Copy(const Text& folder) : store(folder) {
    songs.NewChordFile();
    songs.FileChanged = false;
  }

  Settings settings;
  test::FakeSongDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs{settings, display, dialogs};
  SongEditor editor{songs};
  VirtualClock clock;
  RecoveryStore store;
  Autosave autosave{songs, settings, store, clock};
};

// The title that the autosave of `store` holds now.
std::string WrittenTitle(const RecoveryStore& store) {
  const std::string bytes = ReadBytes(store.AutosavePath());
  return bytes.size() < 2 ? std::string() : bytes.substr(2, bytes.find('\r') - 2);
}

struct Write {
  double at;
  int edits;  // how many edits the file holds
};

// Runs the autosave as the window's timer does, with edits at the given times, until a minute
// after the last edit; returns every write.
std::vector<Write> RunAutosave(const std::vector<double>& editTimes) {
  test::TempDir dir("vamplet-autosave");
  Copy copy(FromUtf8(dir.path.string()));
  std::vector<Write> writes;
  size_t nextEdit = 0;
  double nextPoll = 0;
  const double end = editTimes.back() + 60000;
  while (copy.clock.Now() < end) {
    const bool editFirst = nextEdit < editTimes.size() && editTimes[nextEdit] < nextPoll;
    copy.clock.WaitUntil(editFirst ? editTimes[nextEdit] : nextPoll);
    if (editFirst) {
      ++nextEdit;
      copy.editor.TitleEdited(U"edit " + NumberText(static_cast<long>(nextEdit)));
      continue;
    }
    const AutosaveStep step = copy.autosave.Poll();
    EXPECT_TRUE(step.written.ok()) << ToUtf8(step.written.message());
    if (step.wrote) {
      const std::string title = WrittenTitle(copy.store);
      writes.push_back({copy.clock.Now(), std::stoi(title.substr(5))});
    }
    nextPoll = copy.clock.Now() + step.nextPollMs;
  }
  return writes;
}

std::vector<double> Every(double from, double to, double step) {
  std::vector<double> times;
  for (double t = from; t <= to; t += step) times.push_back(t);
  return times;
}

TEST(AutosaveTest, EveryEditIsWrittenWithinTenSecondsAndNeverMoreOftenThanThat) {
  struct Case {
    const char* name;
    std::vector<double> edits;
    size_t expectedWrites;
  };
  std::vector<double> twoBursts = Every(1010, 4010, 150);
  for (double t : Every(30010, 52010, 400)) twoBursts.push_back(t);
  const Case cases[] = {
      {"one edit", {1110}, 1},
      {"two edits in a pause's time", {1110, 2900}, 1},
      {"typing for 35 s", Every(1030, 36030, 300), 4},
      {"two bursts far apart", twoBursts, 4},
      {"an edit after a long quiet time", {1110, 600110}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Write> writes = RunAutosave(c.edits);
    EXPECT_EQ(writes.size(), c.expectedWrites);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().edits, static_cast<int>(c.edits.size())) << "the last edit is kept";
    for (size_t i = 1; i < writes.size(); ++i)
      EXPECT_GE(writes[i].at - writes[i - 1].at, kAutosaveIntervalMs);
    for (size_t e = 0; e < c.edits.size(); ++e) {
      // The first write that holds edit e (edits are numbered from 1).
      const Write* holding = nullptr;
      for (const Write& w : writes)
        if (w.edits >= static_cast<int>(e + 1)) {
          holding = &w;
          break;
        }
      ASSERT_NE(holding, nullptr);
      EXPECT_LE(holding->at - c.edits[e], kAutosaveIntervalMs) << "edit at " << c.edits[e];
    }
  }
  // A lone edit is safe soon after the typing pauses.
  EXPECT_LE(RunAutosave({1110})[0].at, 1110 + kAutosaveQuietMs + Autosave::kPollMs);
}

TEST(AutosaveTest, TheChordFileIsNeverWrittenAndASaveRemovesTheRecoveryFile) {
  test::TempDir dir("vamplet-autosave");
  Copy copy(FromUtf8((dir.path / "recovery").string()));
  const Text chordFile = FromUtf8((dir.path / "chords.crd").string());
  WriteBytes(chordFile, "T:On disk\r\n");
  copy.settings.ChordFileName = chordFile;
  ASSERT_TRUE(ReadChordFile(copy.songs).ok());

  // Unchanged: nothing to keep, also when the session ends.
  copy.clock.WaitUntil(60000);
  EXPECT_FALSE(copy.autosave.Poll().wrote);
  EXPECT_TRUE(copy.autosave.WriteNow().ok());
  EXPECT_TRUE(copy.store.List().empty());

  copy.editor.TitleEdited(U"Typed");
  copy.clock.WaitUntil(70000);
  ASSERT_TRUE(copy.autosave.Poll().wrote);
  const std::vector<RecoveryEntry> kept = copy.store.List();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].original, chordFile);
  EXPECT_EQ(kept[0].Name(), U"chords.crd");
  EXPECT_TRUE(kept[0].running);
  EXPECT_TRUE(FileOfPath(kept[0].path).starts_with(U"chords."));
  EXPECT_EQ(ReadBytes(kept[0].path).substr(0, 9), "T:Typed\r\n");
  EXPECT_EQ(ReadBytes(chordFile), "T:On disk\r\n");

  ASSERT_TRUE(SaveChordFile(copy.songs).ok());
  copy.songs.FileChanged = false;
  copy.autosave.Poll();
  EXPECT_FALSE(fs::exists(ToUtf8(kept[0].path)));
  EXPECT_FALSE(fs::exists(ToUtf8(kept[0].sidecar)));
}

TEST(AutosaveTest, TwoCopiesKeepSeparateFilesAndEachExitTouchesOnlyItsOwn) {
  test::TempDir dir("vamplet-autosave");
  const Text folder = FromUtf8(dir.path.string());
  auto first = std::make_unique<Copy>(folder);
  auto second = std::make_unique<Copy>(folder);
  for (Copy* copy : {first.get(), second.get()}) {
    copy->settings.ChordFileName = U"/songs/chords.crd";
    copy->editor.TitleEdited(copy == first.get() ? U"first" : U"second");
    ASSERT_TRUE(copy->autosave.WriteNow().ok());
  }
  RecoveryStore observer(folder);
  ASSERT_EQ(observer.List().size(), 2u);
  // Both still run: nothing is offered, and nothing of theirs may be deleted.
  EXPECT_TRUE(observer.Left().empty());
  EXPECT_TRUE(observer.Remove(observer.List()[0]).failed());
  EXPECT_EQ(WrittenTitle(first->store), "first");
  EXPECT_EQ(WrittenTitle(second->store), "second");

  // The first exits cleanly: its file goes, the second's stays and is still not offered.
  first->autosave.End();
  first.reset();
  ASSERT_EQ(observer.List().size(), 1u);
  EXPECT_EQ(WrittenTitle(second->store), "second");
  EXPECT_TRUE(observer.Left().empty());

  // The second dies without a word: its file is what a start offers now.
  second.reset();
  const std::vector<RecoveryEntry> left = observer.Left();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].original, U"/songs/chords.crd");
  EXPECT_EQ(ReadBytes(left[0].path).substr(0, 10), "T:second\r\n");
  // A new copy's own autosave never lands on it.
  Copy third(folder);
  third.settings.ChordFileName = U"/songs/chords.crd";
  third.editor.TitleEdited(U"third");
  ASSERT_TRUE(third.autosave.WriteNow().ok());
  EXPECT_EQ(ReadBytes(left[0].path).substr(0, 10), "T:second\r\n");

  ASSERT_TRUE(observer.Remove(left[0]).ok());
  EXPECT_TRUE(observer.Left().empty());
  EXPECT_EQ(observer.List().size(), 1u) << "the third copy's own file";
}

TEST(AutosaveTest, OnlyTheLockFilesOfEndedSessionsWithoutCollectionsAreSwept) {
  test::TempDir dir("vamplet-autosave");
  const Text folder = FromUtf8(dir.path.string());
  const auto locks = [&] {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir.path))
      n += entry.path().extension() == ".lock";
    return n;
  };
  auto saved = std::make_unique<Copy>(folder);   // wrote, then saved, then was killed
  auto killed = std::make_unique<Copy>(folder);  // was killed with an unsaved edit
  Copy running(folder);
  for (Copy* copy : {saved.get(), killed.get(), &running}) {
    copy->editor.TitleEdited(U"edit");
    ASSERT_TRUE(copy->autosave.WriteNow().ok());
  }
  saved->store.RemoveAutosave();
  saved.reset();
  killed.reset();
  ASSERT_EQ(locks(), 3u);

  RecoveryStore(folder).ForgetEndedSessions();
  EXPECT_EQ(locks(), 2u);
  EXPECT_EQ(RecoveryStore(folder).Left().size(), 1u);
  EXPECT_TRUE(fs::exists(ToUtf8(running.store.AutosavePath())));
}

TEST(AutosaveTest, CollectionsWhoseSidecarIsDamagedAreListedAsOfUnknownOrigin) {
  test::TempDir dir("vamplet-autosave");
  const Text folder = FromUtf8(dir.path.string());
  const std::pair<const char*, const char*> files[] = {
      {"broken.json", "{not json"},
      {"escape.json", R"({"session": "../../etc/x", "original": "/songs/x.crd"})"},
      {"list.json", "[1, 2]"},
      {"lonely.json", R"({"session": "1-2", "original": null})"},  // no .crd beside it
  };
  for (const auto& [name, bytes] : files) {
    WriteBytes(FromUtf8((dir.path / name).string()), bytes);
    WriteBytes(FromUtf8((dir.path / fs::path(name).replace_extension(".crd")).string()), "T:x\r\n");
  }
  fs::remove(dir.path / "lonely.crd");
  WriteBytes(FromUtf8((dir.path / "bare.crd").string()), "T:x\r\n");  // its sidecar lost

  RecoveryStore store(folder);
  std::vector<RecoveryEntry> left = store.Left();
  ASSERT_EQ(left.size(), 4u);
  for (const RecoveryEntry& entry : left) {
    SCOPED_TRACE(ToUtf8(entry.path));
    EXPECT_TRUE(entry.damaged);
    EXPECT_EQ(entry.Name(), U"(unknown origin)");
    EXPECT_TRUE(entry.original.empty()) << "a damaged sidecar names nothing to write over";
  }
  // Discarding one deletes its two files and nothing its damaged sidecar named.
  for (const RecoveryEntry& entry : left) ASSERT_TRUE(store.Remove(entry).ok());
  EXPECT_TRUE(store.List().empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 1) << "lonely.json stays";

  // A running copy's autosave whose sidecar was damaged is listed, and still its own.
  Copy running(folder);
  running.editor.TitleEdited(U"edit");
  ASSERT_TRUE(running.autosave.WriteNow().ok());
  WriteBytes(FromUtf8(fs::path(ToUtf8(running.store.AutosavePath())).replace_extension(".json").string()), "{");
  ASSERT_EQ(store.List().size(), 1u);
  EXPECT_TRUE(store.List()[0].running);
  EXPECT_TRUE(store.Left().empty());
}

TEST(AutosaveTest, ThePreviewNamesWhatDiffersFromTheChordFileOnDisk) {
  test::TempDir dir("vamplet-autosave");
  const Text original = FromUtf8((dir.path / "set.crd").string());
  WriteBytes(original, "T:Same\r\n. C |\r\nT:Edited\r\nQ:100\r\n. C , , |\r\n. F |\r\nT:Gone\r\n");
  const Text recovered = FromUtf8((dir.path / "set.1-2.crd").string());
  WriteBytes(recovered,
             "T:Same\r\n. C |\r\nT:Edited\r\nQ:120\r\n. C , , G7 |\r\n. F |\r\nT:New one\r\n");
  RecoveryEntry entry;
  entry.path = recovered;
  entry.original = original;

  const RecoveryPreview preview = PreviewRecovery(entry);
  EXPECT_EQ(preview.songs, 3);
  const std::vector<Text> expected = {U"Changed: Edited (tempo, chart)",
                                      U"    line 1 was: . C , , |", U"    now: . C , , G7 |",
                                      U"Added: New one", U"Deleted: Gone"};
  EXPECT_EQ(preview.lines, expected);

  WriteBytes(original, ReadBytes(recovered));
  EXPECT_EQ(PreviewRecovery(entry).lines,
            std::vector<Text>{U"The same as the chord file on disk."});
  entry.original.clear();
  EXPECT_EQ(
      PreviewRecovery(entry).lines,
      (std::vector<Text>{U"Never saved. Its songs:", U"    Same", U"    Edited", U"    New one"}));
}

}  // namespace
}  // namespace vamplet
