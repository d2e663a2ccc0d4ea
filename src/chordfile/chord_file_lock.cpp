// Lock files written whole under a temporary name and linked into place, so that of two
// copies taking the same file at once only one succeeds.
#include "chordfile/chord_file_lock.h"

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

// FNV-1a, 64 bits: stable across runs and builds, as a name shared by two copies must be.
std::string HashName(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.lock", static_cast<unsigned long long>(hash));
  return name;
}

std::string RecordText(const ProcessRecord& record, const std::string& chordFile) {
  return std::to_string(record.pid) + "\n" + record.started + "\n" + record.boot + "\n" +
         chordFile + "\n";
}

bool SameProcess(const ProcessRecord& a, const ProcessRecord& b) {
  return a.pid == b.pid && a.started == b.started && a.boot == b.boot;
}

}  // namespace

ChordFileLock::ChordFileLock(Text folder, const ProcessProbe& probe)
    : folder_(std::move(folder)), probe_(probe) {}

ChordFileLock::~ChordFileLock() { Release(); }

Text ChordFileLock::DefaultFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] != '\0') return FromUtf8(runtime) + U"/vamplet";
  return U"/tmp/vamplet-" + FromUtf8(std::to_string(::getuid()));
}

Text ChordFileLock::LockPath(const Text& chordFile) const {
  return folder_ + U"/" + FromUtf8(HashName(FullPath(chordFile)));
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
  const std::optional<ProcessRecord> owner = Owner(LockPath(chordFile));
  if (!owner || SameProcess(*owner, probe_.Self()) || !probe_.Alive(*owner)) return std::nullopt;
  return owner;
}

bool ChordFileLock::Take(const Text& chordFile) {
  if (!held_.empty() && FullPath(held_) == FullPath(chordFile)) return true;
  Release();
  if (IsBlank(chordFile)) return true;
  const std::string folder = ToUtf8(folder_);
  // The folder is the user's alone: other users need not know which files are open.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return true;
  const Text lockPath = LockPath(chordFile);
  const ProcessRecord self = probe_.Self();
  const std::string temp = ToUtf8(lockPath) + "." + std::to_string(self.pid) + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << RecordText(self, FullPath(chordFile));
    if (!out.flush()) {
      ::unlink(temp.c_str());
      return true;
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
      return false;
    }
    ::unlink(ToUtf8(lockPath).c_str());
  }
  ::unlink(temp.c_str());
  if (taken) {
    held_ = chordFile;
    heldLock_ = lockPath;
  }
  return true;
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
