// What a file on disk looked like when the program last read or wrote it, to notice later
// that another program changed it in between.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/text.h"

struct stat;

namespace vamplet {

struct FileStamp {
  Text path;            // the name it was taken under; empty: nothing known
  bool existed = false;  // false: the file was absent then
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  uint64_t hash = 0;  // of the content

  // The stamp of a file that was not there.
  static FileStamp Absent(const Text& path);
  // The stamp of `path`, whose status was `status` when it held `bytes`: the status taken
  // before the read, or of the written file before it took the name, so that a change made
  // in between shows as one.
  static FileStamp Of(const Text& path, const struct stat& status, std::string_view bytes);
};

// FNV-1a, 64 bits, of `bytes`.
uint64_t ContentHash(std::string_view bytes);

// Whether `path` now holds something else than `known` recorded: a file that came where
// there was none, or another content. A file that only had its time touched, or that was
// removed since (nothing of it would be lost), is no change. Only a stamp taken under the same
// name says anything: for another name this is false.
bool ChangedOnDisk(const FileStamp& known, const Text& path);

// Whether the user asked not to change `path` by mistake: no write permission bit at all, or,
// for a user other than root (whom the bits do not stop), none that lets this user write.
bool WriteProtected(const Text& path);

}  // namespace vamplet
