// Whole-file reading, and replacing a file so that a failed write never harms the old one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/file_stamp.h"
#include "core/outcome.h"
#include "core/text.h"

namespace vamplet {

// Reads the whole file into `bytes`, and its stamp into `stamp` when given. A failure's
// message names the file and the system's description of what failed. Only a regular file is
// read: a named pipe or a device in its place is named, never waited for.
Outcome ReadFileBytes(const Text& path, std::string& bytes, FileStamp* stamp = nullptr);
// Reads at most `limit` bytes of `path` into `bytes` when it is a regular file. Returns false,
// with `bytes` empty, when it is absent or unreadable or something else: a pipe or a device in
// its place is opened without waiting and never read.
bool ReadRegularFile(const Text& path, size_t limit, std::string& bytes);

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and renames it over
// `path`. The old file keeps its permission bits; a symbolic link is followed, not replaced;
// a folder, named pipe or device in its place is refused. On failure the message says what
// failed, and the old file is untouched. `stamp`, when given, receives the written file's.
Outcome ReplaceFileBytes(const Text& path, std::string_view bytes, FileStamp* stamp = nullptr);
// The same replacement for a caller with its own words for a failure: returns 0, or the
// error number of what failed.
int ReplaceFile(const Text& path, std::string_view bytes, FileStamp* stamp = nullptr);

// Deletes the temporary files that replacing `path` left when the program was killed in the
// middle, those last written at least `minAgeSeconds` ago (a younger one may still be on its
// way). Returns how many went.
int RemoveLeftOverTemps(const Text& path, int minAgeSeconds);

// What stands at `path` when it is something other than a file: "a folder", "a named pipe
// (FIFO)", "a device", "a socket" or "a link to "TARGET", which does not exist"; empty for a
// regular file, a link to one, or nothing at all.
Text NotAFile(const Text& path);

// The system's description of an error number, such as "No such file or directory".
Text SystemErrorText(int error);

}  // namespace vamplet
