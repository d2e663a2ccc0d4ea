// The recovery folder: each running copy's autosaved collection and the copies kept when a
// save failed, with what the next start offers to bring back.
#pragma once

#include <ctime>
#include <vector>

#include "core/outcome.h"
#include "core/text.h"
#include "songs/song_collection.h"

namespace vamplet {

enum class RecoveryKind { Autosave, FailedSave };

// One recovered collection: a chord file the reader reads, and a small sidecar beside it
// (NAME.json) naming the chord file it belongs to and the copy of the program that wrote it.
// A collection whose sidecar is damaged is still listed, as one of unknown origin.
struct RecoveryEntry {
  Text path;      // the recovered chord file
  Text sidecar;   // its NAME.json
  Text original;  // the chord file it belongs to; empty for a collection never saved
  Text session;   // the copy that wrote it: its process id and start time
  long pid = 0;
  std::time_t written = 0;  // the last write
  RecoveryKind kind = RecoveryKind::Autosave;
  bool running = false;  // the copy that wrote it still runs
  // Its sidecar is missing or unreadable: the chord file it belongs to is unknown.
  bool damaged = false;

  // The chord file's name, "Untitled", or "(unknown origin)" for a damaged entry.
  Text Name() const;
};

// $XDG_STATE_HOME/vamplet/recovery, or ~/.local/state/vamplet/recovery; empty without a home.
Text DefaultRecoveryFolder();

// One per running copy. Every file this copy writes carries its session, held by a lock
// (SESSION.lock, locked while the copy runs), so a second copy never takes the first one's
// files for left over, and a copy that died (even by SIGKILL or a power cut) leaves files
// that the next start can tell from a running copy's.
class RecoveryStore {
 public:
  // Without a folder nothing is autosaved or offered; kept copies go to the temporary folder.
  explicit RecoveryStore(Text folder = {});
  ~RecoveryStore();
  RecoveryStore(const RecoveryStore&) = delete;
  RecoveryStore& operator=(const RecoveryStore&) = delete;

  // Before anything is written.
  void SetFolder(Text folder);
  const Text& Folder() const { return folder_; }

  // Writes this copy's autosave of the collection that belongs to `original` (empty: never
  // saved), safely: a temporary file, flushed, renamed. It replaces this copy's previous
  // autosave, also one under another chord file's name. Never writes `original` itself.
  Outcome Autosave(const SongCollection& songs, const Text& original);
  bool HasAutosave() const { return !autosaveBase_.empty(); }
  // This copy's autosave file, or empty.
  Text AutosavePath() const { return HasAutosave() ? autosaveBase_ + U".crd" : Text(); }
  // Removes this copy's autosave: the collection was saved, replaced or discarded.
  void RemoveAutosave();
  // A clean exit: the autosave goes; copies kept after a failed save stay for the next start.
  void EndSession();

  // Writes a copy that stays until the user decides about it (a save failed); returns its
  // path, or empty when not even the temporary folder could take it.
  Text Keep(const SongCollection& songs, const Text& original);

  // Moves the copies that older versions kept after a failed save in `dir` (the data folder:
  // recovered-DATE-TIME.crd) into the folder, so the start-up offers them with the others.
  void AdoptOlderCopies(const Text& dir);

  // Deletes the lock files of ended sessions that left no collection behind.
  void ForgetEndedSessions();

  // Every recovered collection in the folder, the newest first.
  std::vector<RecoveryEntry> List() const;
  // Those whose copy no longer runs: what a start offers.
  std::vector<RecoveryEntry> Left() const;
  // Deletes a left-over entry's files; a running copy's files are refused.
  Outcome Remove(const RecoveryEntry& entry);

 private:
  bool Lock();
  bool SessionRunning(const Text& session) const;
  Outcome WriteEntry(const SongCollection& songs, const Text& base, const Text& original,
                     RecoveryKind kind);

  Text folder_;
  int lockFd_ = -1;
  Text session_;
  Text autosaveBase_;  // this copy's autosave, without its extension
  Text autosaveOriginal_;
};

}  // namespace vamplet
