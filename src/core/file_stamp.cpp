// File stamps from the system's file status and the content's hash.
#include "core/file_stamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <string>

#include "core/safe_file.h"

namespace vamplet {

namespace {

bool StatOf(const Text& path, struct stat& st) {
  return !path.empty() && path.find(U'\0') == Text::npos && ::stat(ToUtf8(path).c_str(), &st) == 0;
}

int64_t ModifiedNs(const struct stat& st) {
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

uint64_t ContentHash(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

FileStamp FileStamp::Absent(const Text& path) {
  FileStamp stamp;
  stamp.path = path;
  return stamp;
}

FileStamp FileStamp::Of(const Text& path, const struct stat& status, std::string_view bytes) {
  FileStamp stamp;
  stamp.path = path;
  stamp.existed = true;
  stamp.device = static_cast<uint64_t>(status.st_dev);
  stamp.inode = static_cast<uint64_t>(status.st_ino);
  stamp.size = status.st_size;
  stamp.modifiedNs = ModifiedNs(status);
  stamp.hash = ContentHash(bytes);
  return stamp;
}

bool ChangedOnDisk(const FileStamp& known, const Text& path) {
  if (known.path.empty() || known.path != path) return false;
  struct stat st;
  if (!StatOf(path, st) || !S_ISREG(st.st_mode)) return false;
  if (!known.existed) return true;
  if (static_cast<uint64_t>(st.st_dev) == known.device &&
      static_cast<uint64_t>(st.st_ino) == known.inode && st.st_size == known.size &&
      ModifiedNs(st) == known.modifiedNs)
    return false;
  std::string bytes;
  // A file that cannot be read now cannot be told unchanged either.
  if (!ReadRegularFile(path, std::numeric_limits<size_t>::max(), bytes)) return true;
  return ContentHash(bytes) != known.hash;
}

bool WriteProtected(const Text& path) {
  struct stat st;
  if (!StatOf(path, st)) return false;
  if ((st.st_mode & 0222) == 0) return true;
  return ::geteuid() != 0 && ::access(ToUtf8(path).c_str(), W_OK) != 0;
}

}  // namespace vamplet
