// The lock that tells a second copy of the program that a chord file is open in the first.
#pragma once

#include <optional>

#include "core/process_probe.h"
#include "core/text.h"

namespace vamplet {

// One lock file per chord file, in a folder of the user's runtime folder, named by a hash of
// the chord file's full path and holding the owner's process record. A lock whose owner is
// gone (ended, crashed, or a machine restarted since) counts as free.
class ChordFileLock {
 public:
  // Lock files go into `folder`; `probe` tells this process and whether an owner still runs.
  ChordFileLock(Text folder, const ProcessProbe& probe);
  ~ChordFileLock();
  ChordFileLock(const ChordFileLock&) = delete;
  ChordFileLock& operator=(const ChordFileLock&) = delete;

  // $XDG_RUNTIME_DIR/vamplet, or, without that variable, /tmp/vamplet-UID.
  static Text DefaultFolder();

  // The running process other than this one that holds `chordFile`, if any.
  std::optional<ProcessRecord> HeldElsewhere(const Text& chordFile) const;
  // Holds `chordFile` for this process instead of the file held before. False, holding
  // nothing, when another running process holds it. A lock that cannot be written (no runtime
  // folder) is no reason to keep the user from the file: then this holds nothing and says true.
  bool Take(const Text& chordFile);
  // Gives up the file held, if any.
  void Release();
  const Text& Held() const { return held_; }

 private:
  Text LockPath(const Text& chordFile) const;
  std::optional<ProcessRecord> Owner(const Text& lockPath) const;

  Text folder_;
  const ProcessProbe& probe_;
  Text held_;
  Text heldLock_;
};

}  // namespace vamplet
