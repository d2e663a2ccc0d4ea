// The lock that tells a second copy of the program that a chord file is open in the first.
#pragma once

#include <optional>
#include <vector>

#include <utility>

#include "core/process_probe.h"
#include "core/text.h"

namespace vamplet {

// One lock file per chord file, in a folder of the user's runtime folder, named by a hash of
// the chord file's full path and holding the owner's process record. A lock whose owner is
// gone (ended, crashed, or a machine restarted since) counts as free. When the runtime folder
// cannot be made, the lock goes to the first fallback folder that can; every copy looks in
// all of them.
class ChordFileLock {
 public:
  // Lock files go into the first of `folders` that can take them; `probe` tells this process
  // and whether an owner still runs.
  ChordFileLock(std::vector<Text> folders, const ProcessProbe& probe);
  ChordFileLock(Text folder, const ProcessProbe& probe)
      : ChordFileLock(std::vector<Text>{std::move(folder)}, probe) {}
  ~ChordFileLock();
  ChordFileLock(const ChordFileLock&) = delete;
  ChordFileLock& operator=(const ChordFileLock&) = delete;

  // $XDG_RUNTIME_DIR/vamplet, then /tmp/vamplet-UID, then ~/.cache/vamplet/locks
  // ($XDG_CACHE_HOME/vamplet/locks).
  static std::vector<Text> DefaultFolders();

  // The running process other than this one that holds `chordFile`, if any.
  std::optional<ProcessRecord> HeldElsewhere(const Text& chordFile) const;
  // Holds `chordFile` for this process instead of the file held before. False, holding
  // nothing, when another running process holds it. A lock that no folder can take is no
  // reason to keep the user from the file: then this holds nothing and says true.
  bool Take(const Text& chordFile);
  // Gives up the file held, if any.
  void Release();
  const Text& Held() const { return held_; }

 private:
  Text LockPath(const Text& folder, const Text& chordFile) const;
  std::optional<ProcessRecord> Owner(const Text& lockPath) const;
  // Takes the lock in `folder`: 1 taken, 0 held by a running process, -1 not writable there.
  int TakeIn(const Text& folder, const Text& chordFile);

  std::vector<Text> folders_;
  const ProcessProbe& probe_;
  Text held_;
  Text heldLock_;
};

}  // namespace vamplet
