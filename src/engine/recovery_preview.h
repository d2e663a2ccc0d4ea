// What a recovered collection holds and how it differs from its chord file on disk.
#pragma once

#include <vector>

#include "chordfile/recovery_store.h"
#include "core/text.h"

namespace vamplet {

struct RecoveryPreview {
  int songs = 0;
  // A few lines for the user: songs changed (with the first changed chart line), added and
  // deleted against the chord file on disk, or why there is nothing to compare with.
  std::vector<Text> lines;
};

RecoveryPreview PreviewRecovery(const RecoveryEntry& entry);

}  // namespace vamplet
