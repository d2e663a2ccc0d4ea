// Lock files written whole under a temporary name and linked into place, so that of two
// copies taking the same file at once only one succeeds.
#include "chordfile/chord_file_lock.h"

#include "core/file_stamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace vamplet {

namespace {

// The same file by any of its names: the full path with links and ".." resolved as far as
// the file exists.
std::string FullPath(const Text& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::weakly_canonical(
      std::filesystem::absolute(std::filesystem::path(ToUtf8(path)), ec), ec);
  return ec ? ToUtf8(path) : full.string();
}

// Stable across runs and builds, as a name shared by two copies must be.
std::string HashName(const std::string& text) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.lock",
                static_cast<unsigned long long>(ContentHash(text)));
  return name;
}

std::string RecordText(const ProcessRecord& record, const std::string& chordFile) {
  return std::to_string(record.pid) + "\n" + record.started + "\n" + record.boot + "\n" +
         chordFile + "\n";
}

bool SameProcess(const ProcessRecord& a, const ProcessRecord& b) {
  return a.pid == b.pid && a.started == b.started && a.boot == b.boot;
}

// A folder for lock files: made when missing (with its parents inside the home folder only: a
// runtime folder is the system's to make), and used only when it is a folder of this user's
// own, not a link or another user's folder planted in a shared place such as /tmp.
bool UsableFolder(const std::string& folder) {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/' && folder.starts_with(std::string(home) + "/")) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
  }
  // The folder is the user's alone: other users need not know which files are open.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

ChordFileLock::ChordFileLock(std::vector<Text> folders, const ProcessProbe& probe)
    : folders_(std::move(folders)), probe_(probe) {}

ChordFileLock::~ChordFileLock() { Release(); }

std::vector<Text> ChordFileLock::DefaultFolders() {
  std::vector<Text> folders;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') folders.push_back(FromUtf8(runtime) + U"/vamplet");
  folders.push_back(U"/tmp/vamplet-" + FromUtf8(std::to_string(::geteuid())));
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (cache != nullptr && cache[0] == '/') {
    folders.push_back(FromUtf8(cache) + U"/vamplet/locks");
  } else if (home != nullptr && home[0] == '/') {
    folders.push_back(FromUtf8(home) + U"/.cache/vamplet/locks");
  }
  return folders;
}

Text ChordFileLock::LockPath(const Text& folder, const Text& chordFile) const {
  return folder + U"/" + FromUtf8(HashName(FullPath(chordFile)));
}

std::optional<ProcessRecord> ChordFileLock::Owner(const Text& lockPath) const {
  std::ifstream in(ToUtf8(lockPath));
  if (!in) return std::nullopt;
  ProcessRecord record;
  std::string pid;
  std::getline(in, pid);
  std::getline(in, record.started);
  std::getline(in, record.boot);
  try {
    record.pid = std::stol(pid);
  } catch (...) {
    record.pid = 0;  // a damaged lock has no owner
  }
  return record;
}

std::optional<ProcessRecord> ChordFileLock::HeldElsewhere(const Text& chordFile) const {
  if (IsBlank(chordFile)) return std::nullopt;
  for (const Text& folder : folders_) {
    const std::optional<ProcessRecord> owner = Owner(LockPath(folder, chordFile));
    if (owner && !SameProcess(*owner, probe_.Self()) && probe_.Alive(*owner)) return owner;
  }
  return std::nullopt;
}

bool ChordFileLock::Take(const Text& chordFile) {
  if (!held_.empty() && FullPath(held_) == FullPath(chordFile)) return true;
  Release();
  if (IsBlank(chordFile)) return true;
  // A copy whose runtime folder failed holds its lock in a fallback folder.
  if (HeldElsewhere(chordFile)) return false;
  for (const Text& folder : folders_) {
    const int taken = TakeIn(folder, chordFile);
    if (taken >= 0) return taken == 1;
  }
  return true;
}

int ChordFileLock::TakeIn(const Text& folder, const Text& chordFile) {
  if (!UsableFolder(ToUtf8(folder))) return -1;
  const Text lockPath = LockPath(folder, chordFile);
  const ProcessRecord self = probe_.Self();
  const std::string temp = ToUtf8(lockPath) + "." + std::to_string(self.pid) + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << RecordText(self, FullPath(chordFile));
    if (!out.flush()) {
      ::unlink(temp.c_str());
      return -1;
    }
  }
  bool taken = false;
  // Twice at most: once more after clearing the lock of an owner that is gone.
  for (int attempt = 0; attempt < 2 && !taken; ++attempt) {
    if (::link(temp.c_str(), ToUtf8(lockPath).c_str()) == 0) {
      taken = true;
      break;
    }
    if (errno != EEXIST) break;
    const std::optional<ProcessRecord> owner = Owner(lockPath);
    if (owner && SameProcess(*owner, self)) {
      taken = true;
      break;
    }
    if (owner && probe_.Alive(*owner)) {
      ::unlink(temp.c_str());
      return 0;
    }
    ::unlink(ToUtf8(lockPath).c_str());
  }
  ::unlink(temp.c_str());
  if (!taken) return -1;
  held_ = chordFile;
  heldLock_ = lockPath;
  return 1;
}

void ChordFileLock::Release() {
  if (!heldLock_.empty()) {
    // Only this process's own lock goes, never one another copy took over meanwhile.
    const std::optional<ProcessRecord> owner = Owner(heldLock_);
    if (owner && SameProcess(*owner, probe_.Self())) ::unlink(ToUtf8(heldLock_).c_str());
  }
  held_.clear();
  heldLock_.clear();
}

}  // namespace vamplet
