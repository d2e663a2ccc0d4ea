// The File menu's commands and the question that offers to save a changed collection.
#pragma once

#include <functional>
#include <optional>

#include "core/dialogs.h"
#include "core/outcome.h"
#include "settings/settings.h"
#include "songs/song_collection.h"

namespace vamplet {

class FileCommands {
 public:
  FileCommands(SongCollection& songs, Settings& settings, Dialogs& dialogs)
      : songs_(songs), settings_(settings), dialogs_(dialogs) {}

  // Offers to save a changed collection: Yes saves, No goes on without saving, Cancel
  // returns false so the command that asked leaves everything as it was.
  bool AskSaveChanges();
  void NewFile();
  void OpenFile();
  void SaveFile();
  void SaveFileAs();
  // The song window's closing: asks about a changed collection; false when cancelled.
  bool SongWindowUnload();
  // Writes a changed collection to a recovery file when no one can be asked (the session
  // ends); returns its path, or empty when nothing needed or could be written.
  Text KeepRecoveryCopy();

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
  std::optional<Text> AskSaveName();
  Outcome SaveCollection(bool askName);
  Text WriteRecoveryFile();
  void Show(const Outcome& outcome);

  SongCollection& songs_;
  Settings& settings_;
  Dialogs& dialogs_;
};

}  // namespace vamplet
