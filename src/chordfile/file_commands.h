// The File menu's commands and the question that offers to save a changed collection.
#pragma once

#include <functional>
#include <optional>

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
  void Show(const Outcome& outcome);

  SongCollection& songs_;
  Settings& settings_;
  Dialogs& dialogs_;
  RecoveryStore& recovery_;
};

}  // namespace vamplet
