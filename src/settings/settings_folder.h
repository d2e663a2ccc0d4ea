// The folder that holds both settings files: one copy of the program at a time in it, and the
// words for a write that failed there.
#pragma once

#include "core/text.h"

namespace vamplet {

// Held while a copy of the program reads, merges and writes the settings files, so that two
// copies saving at the same moment each keep the other's changes. When another copy holds it
// for longer than a write takes (stopped in a debugger, say), the wait ends and the write goes
// on without it rather than stall the window.
class SettingsFolderLock {
 public:
  explicit SettingsFolderLock(const Text& programDir);
  ~SettingsFolderLock();
  SettingsFolderLock(const SettingsFolderLock&) = delete;
  SettingsFolderLock& operator=(const SettingsFolderLock&) = delete;

 private:
  int fd_ = -1;
};

// One sentence for a settings file that could not be written: the file, the system's reason
// and what the user can do about it.
Text SettingsSaveFailure(const Text& path, int error);

}  // namespace vamplet
