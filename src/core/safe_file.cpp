// File reading and crash-safe file replacement on POSIX systems.
#include "core/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

namespace vamplet {

namespace {

Text Quoted(const Text& path) { return U"\"" + path + U"\""; }

Text Failure(const Text& verb, const Text& path, int error) {
  return verb + U" " + Quoted(path) + U": " + SystemErrorText(error) + U".";
}

bool HasNul(const Text& path) { return path.find(U'\0') != Text::npos; }

// Appends what `fd` holds, up to `limit` bytes in all; false, with errno set, when a read fails.
bool ReadAll(int fd, size_t limit, std::string& bytes) {
  char buffer[1 << 16];
  while (bytes.size() < limit) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The file a save should replace: the target of a symbolic link, else the path itself.
std::string ResolveTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// The temporary name ReplaceFile writes under: ".NAME.tmp-" and mkstemp's six characters.
const std::string kTempInfix = ".tmp-";
constexpr size_t kTempSuffix = 6;

std::string TempPattern(const std::string& dir, const std::string& name) {
  return dir + "." + name + kTempInfix + std::string(kTempSuffix, 'X');
}

bool IsTempOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + kTempInfix;
  if (entry.size() != prefix.size() + kTempSuffix || !entry.starts_with(prefix)) return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

Text KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return U"a folder";
  if (S_ISFIFO(mode)) return U"a named pipe (FIFO)";
  if (S_ISSOCK(mode)) return U"a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return U"a device";
  return S_ISREG(mode) ? Text() : Text(U"not a regular file");
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

Text SystemErrorText(int error) {
  const std::string message = std::error_code(error, std::generic_category()).message();
  return FromUtf8(message);
}

Text NotAFile(const Text& path) {
  if (path.empty() || HasNul(path)) return {};
  const std::string name = ToUtf8(path);
  struct stat st;
  if (::stat(name.c_str(), &st) == 0) return KindOf(st.st_mode);
  struct stat link;
  if (::lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {};
  std::vector<char> target(PATH_MAX + 1);
  const ssize_t n = ::readlink(name.c_str(), target.data(), PATH_MAX);
  return U"a link to " + Quoted(FromUtf8(std::string(target.data(), n > 0 ? static_cast<size_t>(n) : 0))) +
         U", which does not exist";
}

Outcome ReadFileBytes(const Text& path, std::string& bytes, FileStamp* stamp) {
  bytes.clear();
  if (path.empty() || HasNul(path)) return Outcome::Failed(Failure(U"Cannot open", path, ENOENT));
  // Without waiting: a named pipe in the file's place would block the open until a writer came.
  const int fd = ::open(ToUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (const Text kind = NotAFile(path); !kind.empty())
      return Outcome::Failed(U"Cannot open " + Quoted(path) + U": it is " + kind + U".");
    return Outcome::Failed(Failure(U"Cannot open", path, error));
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return Outcome::Failed(Failure(U"Cannot read", path, error));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Outcome::Failed(U"Cannot open " + Quoted(path) + U": it is " + KindOf(st.st_mode) + U".");
  }
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  if (!ReadAll(fd, std::numeric_limits<size_t>::max(), bytes)) {
    const int error = errno;
    ::close(fd);
    bytes.clear();
    return Outcome::Failed(Failure(U"Cannot read", path, error));
  }
  ::close(fd);
  // The status from before the read: a change while it ran then shows at the next look.
  if (stamp != nullptr) *stamp = FileStamp::Of(path, st, bytes);
  return Outcome::Done();
}

bool ReadRegularFile(const Text& path, size_t limit, std::string& bytes) {
  bytes.clear();
  if (path.empty() || HasNul(path)) return false;
  const int fd = ::open(ToUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, limit, bytes);
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

Outcome ReplaceFileBytes(const Text& path, std::string_view bytes, FileStamp* stamp) {
  const int error = ReplaceFile(path, bytes, stamp);
  if (error == 0) return Outcome::Done();
  if (const Text kind = NotAFile(path); error == EINVAL && !kind.empty())
    return Outcome::Failed(U"Cannot save " + Quoted(path) + U": it is " + kind + U".");
  return Outcome::Failed(Failure(U"Cannot save", path, error));
}

int ReplaceFile(const Text& path, std::string_view bytes, FileStamp* stamp) {
  if (path.empty() || HasNul(path)) return ENOENT;
  const std::string target = ResolveTarget(ToUtf8(path));
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = target.substr(dir.size());
  if (name.empty()) return EISDIR;

  struct stat old;
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) return EISDIR;
  // A pipe or a device is not ours to replace by a file.
  if (existed && !S_ISREG(old.st_mode)) return EINVAL;

  std::string temp = TempPattern(dir, name);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return errno;

  int error = 0;
  if (!WriteAll(fd, bytes)) error = errno;
  if (error == 0 && ::fchmod(fd, existed ? (old.st_mode & 07777) : NewFileMode()) != 0)
    error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // The status the file keeps under its new name, taken before it has that name.
  struct stat written;
  if (error == 0 && stamp != nullptr && ::fstat(fd, &written) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return error;
  }
  // Make the rename itself durable; a failure here no longer endangers any data.
  const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  if (stamp != nullptr) *stamp = FileStamp::Of(path, written, bytes);
  return 0;
}

int RemoveLeftOverTemps(const Text& path, int minAgeSeconds) {
  if (path.empty() || HasNul(path)) return 0;
  const std::string target = ResolveTarget(ToUtf8(path));
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = target.substr(dir.size());
  if (name.empty()) return 0;
  DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
  if (folder == nullptr) return 0;
  std::vector<std::string> stale;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(folder)) {
    if (!IsTempOf(entry->d_name, name)) continue;
    const std::string temp = dir + entry->d_name;
    struct stat st;
    if (::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        now - st.st_mtime >= minAgeSeconds)
      stale.push_back(temp);
  }
  ::closedir(folder);
  int removed = 0;
  for (const std::string& temp : stale) removed += ::unlink(temp.c_str()) == 0;
  return removed;
}

}  // namespace vamplet
