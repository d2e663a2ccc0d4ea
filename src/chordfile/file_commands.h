// The File menu's commands and the question that offers to save a changed collection.
#pragma once

#include <functional>
#include <optional>

#include "chordfile/chord_file_lock.h"
#include "core/dialogs.h"
#include "chordfile/recovery_store.h"
#include "core/outcome.h"
#include "settings/settings.h"
#include "songs/song_collection.h"

namespace vamplet {

class FileCommands {
 public:
  FileCommands(SongCollection& songs, Settings& settings, Dialogs& dialogs,
               RecoveryStore& recovery)
      : songs_(songs), settings_(settings), dialogs_(dialogs), recovery_(recovery) {}

  // Offers to save a changed collection: Yes saves, No goes on without saving, Cancel
  // returns false so the command that asked leaves everything as it was.
  bool AskSaveChanges();
  void NewFile();
  void OpenFile();
  void SaveFile();
  void SaveFileAs();
  // The song window's closing: asks about a changed collection; false when cancelled.
  bool SongWindowUnload();
  // The save dialog, with the default extension added to a name without a dot; nothing
  // when cancelled.
  std::optional<Text> AskSaveName();

  // Chord files are locked through `lock` from now on, so that a second copy of the program
  // learns that a file is open here; without one nothing is locked.
  void UseLock(ChordFileLock* lock) { lock_ = lock; }
  // Before ChordFileName is read: takes its lock. When another copy of the program holds it,
  // asks whether to open it read-only, open it anyway or not at all; false for not at all.
  // When no other copy holds it, the temporary files that a save killed half-way left
  // beside it go.
  bool ClaimFile();
  // Start-up's look at the chord file the settings name: true when it is there to be read and
  // claimed. A folder, pipe or dangling link in its place is named in a message.
  bool ClaimAtStart();
  // The lock and the read-only mark follow ChordFileName after it changed (a read that
  // failed forgets the name; New, Save as and a first save change it).
  void FollowFileName();
  // Gives up the lock of the chord file (the program ends).
  void ReleaseFile();
  // The chord file is open read-only: saving under its name is refused.
  bool ReadOnly() const { return readOnly_; }

  // Runs after New and Open have replaced the collection (not when Open was cancelled).
  std::function<void()> onCollectionReplaced;
  // Runs after every save of the collection; `renamed` when it went under a new name (Save
  // as, or a first save).
  std::function<void(bool renamed)> onSaved;

 private:
  // What became of the question: the collection was unchanged or saved (or kept in a
  // recovery file), the user declined to save it, or cancelled the command.
  enum class SaveAnswer { Done, Declined, Cancelled };
  SaveAnswer AskToSave();
  Outcome SaveCollection(bool askName);
  // What to do about the file a save is to replace, ChordFileName: write it, or, when it is
  // write-protected or another program changed it since it was read, what the user chose.
  enum class TargetAnswer { Write, SaveElsewhere, Reload, Cancel };
  TargetAnswer AskAboutTarget();
  // Reads the chord file again, as another program left it; the changes in memory go.
  void Reload();
  void Show(const Outcome& outcome);

  SongCollection& songs_;
  Settings& settings_;
  Dialogs& dialogs_;
  RecoveryStore& recovery_;
  ChordFileLock* lock_ = nullptr;
  // The chord file the lock and the read-only mark were last settled for.
  Text claimed_;
  bool readOnly_ = false;
};

}  // namespace vamplet
