// The choices that the start-up offers for each collection a copy of the program left unsaved.
#pragma once

#include <ctime>
#include <functional>
#include <vector>

#include "chordfile/file_commands.h"
#include "chordfile/recovery_store.h"
#include "core/dialogs.h"
#include "core/outcome.h"
#include "engine/autosave.h"
#include "settings/settings.h"
#include "songs/song_collection.h"

namespace vamplet {

// "12 Dec 2026 21:34", the local time a recovery file was last written.
Text RecoveryTimeText(std::time_t written);

class RecoveryCommands {
 public:
  RecoveryCommands(SongCollection& songs, Settings& settings, Dialogs& dialogs, FileCommands& files,
                   RecoveryStore& store, Autosave& autosave)
      : songs_(songs),
        settings_(settings),
        dialogs_(dialogs),
        files_(files),
        store_(store),
        autosave_(autosave) {}

  // Opens the recovered collection in place of the one on display, marked as changed and
  // named after its chord file, so that a save writes it there on purpose. The recovery
  // file goes once this copy's own recovery file holds the collection.
  Outcome Restore(const RecoveryEntry& entry);
  // Writes the recovered collection, byte for byte, to a file the user names; then it goes.
  Outcome SaveAs(const RecoveryEntry& entry);
  // Deletes the recovered collection after asking.
  Outcome Discard(const RecoveryEntry& entry);

  // Runs after a restore replaced the collection.
  std::function<void()> onRestored;

 private:
  SongCollection& songs_;
  Settings& settings_;
  Dialogs& dialogs_;
  FileCommands& files_;
  RecoveryStore& store_;
  Autosave& autosave_;
};

}  // namespace vamplet
