// The recovery folder on POSIX systems: sessions held by flock, files replaced safely.
#include "chordfile/recovery_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <system_error>

#include "chordfile/chord_file.h"
#include "core/safe_file.h"

namespace vamplet {

namespace fs = std::filesystem;

namespace {

const Text kUntitled = U"Untitled";
const Text kUnknownOrigin = U"(unknown origin)";

std::string KindName(RecoveryKind kind) {
  return kind == RecoveryKind::FailedSave ? "failed save" : "autosave";
}

// A session is "PID-SECONDS" or "PID-SECONDS-N"; anything else in a sidecar is not ours.
bool ValidSession(const std::string& session) {
  if (session.empty() || session.size() > 40) return false;
  return std::all_of(session.begin(), session.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// The session in an autosave's name, STEM.SESSION; empty when the name carries none.
std::string SessionOfName(const std::string& stem) {
  const size_t dot = stem.rfind('.');
  if (dot == std::string::npos) return {};
  const std::string session = stem.substr(dot + 1);
  return ValidSession(session) && session.find('-') != std::string::npos ? session : std::string();
}

// The chord file's name without its extension, to name the recovery files after it.
Text Stem(const Text& original) {
  Text name = FileOfPath(TrimSpaces(original));
  const size_t dot = name.rfind(U'.');
  if (dot != Text::npos && dot > 0) name.resize(dot);
  return name.empty() ? Text(U"untitled") : name;
}

Text TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  return FromUtf8(stamp);
}

// The name an older version gave a copy kept after a failed save.
bool OlderCopyName(const std::string& name) {
  static const std::regex pattern(R"(recovered-\d{4}-\d\d-\d\d-\d{4}(-\d+)?\.crd)");
  return std::regex_match(name, pattern);
}

bool Exists(const Text& path) {
  struct stat st;
  return ::lstat(ToUtf8(path).c_str(), &st) == 0;
}

// The folder with its parents; the last one private, since it holds the user's songs.
bool MakeFolder(const Text& folder) {
  std::error_code ec;
  const fs::path path(ToUtf8(folder));
  if (fs::is_directory(path, ec)) return true;
  fs::create_directories(path, ec);
  if (ec) return false;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
  return true;
}

}  // namespace

Text RecoveryEntry::Name() const {
  if (damaged) return kUnknownOrigin;
  return IsBlank(original) ? kUntitled : FileOfPath(TrimSpaces(original));
}

Text DefaultRecoveryFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME counts as unset, as XDG's rules for base folders say.
  if (state != nullptr && state[0] == '/') return FromUtf8(state) + U"/vamplet/recovery";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return FromUtf8(home) + U"/.local/state/vamplet/recovery";
}

RecoveryStore::RecoveryStore(Text folder) : folder_(std::move(folder)) {}

RecoveryStore::~RecoveryStore() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

void RecoveryStore::SetFolder(Text folder) { folder_ = std::move(folder); }

// Takes a session of our own: a lock file made new (never one a dead copy left) and locked
// for as long as this copy runs. The kernel lets go of the lock when the process ends, however.
bool RecoveryStore::Lock() {
  if (lockFd_ >= 0) return true;
  if (folder_.empty() || !MakeFolder(folder_)) return false;
  const std::string base =
      std::to_string(::getpid()) + "-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string session = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    const std::string path = ToUtf8(folder_) + "/" + session + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    // Between making the file and locking it, another start may have taken it for an ended
    // session's and removed it: then the lock is on nothing, and the next name is tried.
    struct stat held;
    struct stat named;
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0 ||
        held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    lockFd_ = fd;
    session_ = FromUtf8(session);
    return true;
  }
  return false;
}

bool RecoveryStore::SessionRunning(const Text& session) const {
  if (lockFd_ >= 0 && session == session_) return true;
  const std::string path = ToUtf8(folder_) + "/" + ToUtf8(session) + ".lock";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno != ENOENT;
  // A lock we can take has no owner. Any doubt counts as running: then nothing is touched.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return !free;
}

// The sidecar first: a recovered chord file is never without the name it belongs to.
Outcome RecoveryStore::WriteEntry(const SongCollection& songs, const Text& base,
                                  const Text& original, RecoveryKind kind) {
  nlohmann::ordered_json meta = {
      {"original", IsBlank(original) ? nlohmann::ordered_json(nullptr)
                                     : nlohmann::ordered_json(ToUtf8(original))},
      {"session", ToUtf8(session_)},
      {"pid", static_cast<long>(::getpid())},
      {"kind", KindName(kind)}};
  const Outcome sidecar = ReplaceFileBytes(
      base + U".json",
      meta.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
  if (sidecar.failed()) return sidecar;
  return WriteChordFile(songs, base + U".crd");
}

Outcome RecoveryStore::Autosave(const SongCollection& songs, const Text& original) {
  if (!Lock())
    return Outcome::Failed(U"Cannot write the recovery folder \"" + folder_ +
                           U"\"; check that it can be created and written.");
  const Text base = folder_ + U"/" + Stem(original) + U"." + session_;
  if (base == autosaveBase_ && original == autosaveOriginal_) {
    return WriteChordFile(songs, base + U".crd");
  }
  Outcome written = WriteEntry(songs, base, original, RecoveryKind::Autosave);
  if (written.failed()) return written;
  // The collection was renamed: its older autosave goes once the new one is complete.
  if (!autosaveBase_.empty() && autosaveBase_ != base) RemoveAutosave();
  autosaveBase_ = base;
  autosaveOriginal_ = original;
  return written;
}

void RecoveryStore::RemoveAutosave() {
  if (autosaveBase_.empty()) return;
  ::unlink(ToUtf8(autosaveBase_ + U".crd").c_str());
  ::unlink(ToUtf8(autosaveBase_ + U".json").c_str());
  autosaveBase_.clear();
  autosaveOriginal_.clear();
}

void RecoveryStore::EndSession() {
  RemoveAutosave();
  if (lockFd_ < 0) return;
  // Without its lock file the session counts as ended, so kept copies are offered next time.
  ::unlink((ToUtf8(folder_) + "/" + ToUtf8(session_) + ".lock").c_str());
  ::close(lockFd_);
  lockFd_ = -1;
}

Text RecoveryStore::Keep(const SongCollection& songs, const Text& original) {
  const Text name = U"recovered-" + Stem(original) + U"-" + TimeStamp();
  if (Lock()) {
    for (int attempt = 1; attempt <= 50; ++attempt) {
      const Text base = folder_ + U"/" + name + (attempt > 1 ? U"-" + NumberText(attempt) : Text());
      if (Exists(base + U".crd") || Exists(base + U".json")) continue;
      if (WriteEntry(songs, base, original, RecoveryKind::FailedSave).ok()) return base + U".crd";
      break;
    }
  }
  // The recovery folder cannot be written: the temporary folder, where the message names it.
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return {};
  const Text path = FromUtf8(temp.string()) + U"/" + name + U".crd";
  if (Exists(path) || WriteChordFile(songs, path).failed()) return {};
  return path;
}

void RecoveryStore::AdoptOlderCopies(const Text& dir) {
  std::error_code ec;
  if (folder_.empty() || dir.empty()) return;
  std::vector<fs::path> older;
  for (fs::directory_iterator it(fs::path(ToUtf8(dir)), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (OlderCopyName(it->path().filename().string()) && it->is_regular_file(ec))
      older.push_back(it->path());
  }
  if (older.empty() || !MakeFolder(folder_)) return;
  for (const fs::path& path : older) {
    const Text base = folder_ + U"/" + FromUtf8(path.stem().string());
    if (Exists(base + U".crd") || Exists(base + U".json")) continue;
    std::string bytes;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || ReadFileBytes(FromUtf8(path.string()), bytes).failed())
      continue;
    // Its writer is long gone: a session no copy can hold, named by the copy's own time.
    const nlohmann::ordered_json meta = {{"original", nullptr},
                                         {"session", "0-" + std::to_string(st.st_mtime)},
                                         {"pid", 0},
                                         {"kind", KindName(RecoveryKind::FailedSave)}};
    if (ReplaceFile(base + U".json", meta.dump(2) + "\n") != 0) continue;
    if (ReplaceFile(base + U".crd", bytes) != 0) {
      ::unlink(ToUtf8(base + U".json").c_str());
      continue;
    }
    // The time it was kept stays the time shown.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, ToUtf8(base + U".crd").c_str(), times, 0);
    // The old one goes only once the new one is complete on the disk.
    ::unlink(path.c_str());
  }
}

void RecoveryStore::ForgetEndedSessions() {
  std::error_code ec;
  if (folder_.empty()) return;
  std::vector<std::string> ended;
  for (fs::directory_iterator it(fs::path(ToUtf8(folder_)), ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.extension() == ".lock" && ValidSession(path.stem().string()) &&
        !SessionRunning(FromUtf8(path.stem().string())))
      ended.push_back(path.stem().string());
  }
  if (ended.empty()) return;
  const std::vector<RecoveryEntry> entries = List();
  for (const std::string& session : ended) {
    const bool hasFiles = std::any_of(entries.begin(), entries.end(), [&](const RecoveryEntry& e) {
      return ToUtf8(e.session) == session;
    });
    if (!hasFiles) ::unlink((ToUtf8(folder_) + "/" + session + ".lock").c_str());
  }
}

std::vector<RecoveryEntry> RecoveryStore::List() const {
  std::vector<RecoveryEntry> entries;
  std::error_code ec;
  if (folder_.empty()) return entries;
  for (fs::directory_iterator it(fs::path(ToUtf8(folder_)), ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& chordFile = it->path();
    if (chordFile.extension() != ".crd") continue;
    struct stat st;
    if (::stat(chordFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    fs::path sidecar = chordFile;
    sidecar.replace_extension(".json");
    RecoveryEntry entry;
    entry.path = FromUtf8(chordFile.string());
    entry.sidecar = FromUtf8(sidecar.string());
    entry.written = st.st_mtime;
    std::string bytes;
    nlohmann::json meta;
    if (ReadRegularFile(entry.sidecar, 64 * 1024, bytes))
      meta = nlohmann::json::parse(bytes, nullptr, false);
    if (meta.is_object() && meta.contains("session") && meta["session"].is_string() &&
        ValidSession(meta["session"].get<std::string>())) {
      entry.session = FromUtf8(meta["session"].get<std::string>());
      if (meta.contains("original") && meta["original"].is_string())
        entry.original = FromUtf8(meta["original"].get<std::string>());
      if (meta.contains("pid") && meta["pid"].is_number_integer())
        entry.pid = meta["pid"].get<long>();
      if (meta.contains("kind") && meta["kind"] == KindName(RecoveryKind::FailedSave))
        entry.kind = RecoveryKind::FailedSave;
    } else {
      // The songs are still there: listed under an unknown origin rather than lost from view.
      // An autosave's name carries the session that wrote it, which tells whether it runs.
      entry.damaged = true;
      entry.session = FromUtf8(SessionOfName(chordFile.stem().string()));
    }
    entry.running = !entry.session.empty() && SessionRunning(entry.session);
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const RecoveryEntry& a, const RecoveryEntry& b) {
    return a.written != b.written ? a.written > b.written : a.path < b.path;
  });
  return entries;
}

std::vector<RecoveryEntry> RecoveryStore::Left() const {
  std::vector<RecoveryEntry> entries = List();
  std::erase_if(entries, [](const RecoveryEntry& entry) { return entry.running; });
  return entries;
}

Outcome RecoveryStore::Remove(const RecoveryEntry& entry) {
  if (SessionRunning(entry.session))
    return Outcome::Failed(U"\"" + entry.path +
                           U"\" belongs to a copy of Vamplet that is still running; "
                           U"decide about it there.");
  for (const Text& path : {entry.path, entry.sidecar}) {
    if (::unlink(ToUtf8(path).c_str()) != 0 && errno != ENOENT)
      return Outcome::Failed(U"Cannot delete \"" + path + U"\": " + SystemErrorText(errno) + U".");
  }
  // The ended session's lock file goes with its last file.
  if (entry.session.empty()) return Outcome::Done();
  const std::vector<RecoveryEntry> rest = List();
  const bool more = std::any_of(rest.begin(), rest.end(), [&](const RecoveryEntry& other) {
    return other.session == entry.session;
  });
  if (!more) ::unlink((ToUtf8(folder_) + "/" + ToUtf8(entry.session) + ".lock").c_str());
  return Outcome::Done();
}

}  // namespace vamplet
