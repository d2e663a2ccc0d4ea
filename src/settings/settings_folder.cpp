// The settings folder's lock between copies of the program, and the message of a failed write.
#include "settings/settings_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "core/safe_file.h"

namespace vamplet {

namespace {

// A write of both files takes milliseconds; this is far beyond any that still runs.
constexpr auto kLongestWait = std::chrono::milliseconds(1000);
constexpr auto kRetryEvery = std::chrono::milliseconds(5);

Text FolderOf(const Text& path) {
  const size_t slash = path.rfind(U'/');
  return slash == Text::npos ? Text(U"./") : path.substr(0, slash + 1);
}

}  // namespace

SettingsFolderLock::SettingsFolderLock(const Text& programDir) {
  // The lock is on the folder itself: both files are replaced by renames, which a lock on
  // either file would not survive, and the folder needs no lock file of its own.
  const std::string folder = programDir.empty() ? std::string(".") : ToUtf8(programDir);
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // A file system without locks: the write goes on as it would without another copy.
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= giveUp) break;
    std::this_thread::sleep_for(kRetryEvery);
  }
}

SettingsFolderLock::~SettingsFolderLock() {
  // Closing the folder releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

Text SettingsSaveFailure(const Text& path, int error) {
  const Text folder = U"\"" + FolderOf(path) + U"\"";
  Text remedy;
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: remedy = U"free some space on the disk of " + folder; break;
    case EACCES:
    case EPERM:
    case EROFS: remedy = U"make the folder " + folder + U" writable"; break;
    case ENOENT:
    case ENOTDIR: remedy = U"start Vamplet in a folder that exists"; break;
    default: remedy = U"check the folder " + folder; break;
  }
  return U"The settings could not be saved to \"" + path + U"\" (" + SystemErrorText(error) +
         U"); " + remedy + U" so that Vamplet can keep them.";
}

}  // namespace vamplet
