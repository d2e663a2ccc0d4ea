// vamplet-cli recover: the collections that copies of the program left unsaved, for a machine
// without a window: list them, write one to a chord file, or discard one.
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "chordfile/chord_file.h"
#include "chordfile/recovery_store.h"
#include "cli_output.h"
#include "commands.h"
#include "core/safe_file.h"
#include "engine/recovery_preview.h"

namespace vamplet {

namespace {

constexpr const char* kRecoverUsage =
    "usage: vamplet-cli recover --list\n"
    "       vamplet-cli recover FILE -o OUT.crd [--force]\n"
    "       vamplet-cli recover --discard FILE\n";

int Usage() {
  std::fputs(kRecoverUsage, stderr);
  return 2;
}

std::string LocalTime(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// FILE as `--list` names it, or its whole path.
std::optional<RecoveryEntry> Find(const RecoveryStore& store, const std::string& file) {
  for (const RecoveryEntry& entry : store.Left())
    if (ToUtf8(entry.path) == file || ToUtf8(FileOfPath(entry.path)) == file) return entry;
  std::fprintf(stderr,
               "vamplet-cli recover: \"%s\" is not a left-over collection; 'vamplet-cli recover "
               "--list' names them.\n",
               file.c_str());
  return std::nullopt;
}

int List(const RecoveryStore& store) {
  for (const RecoveryEntry& entry : store.Left()) {
    const RecoveryPreview preview = PreviewRecovery(entry);
    const Text origin = entry.damaged            ? entry.Name()
                        : IsBlank(entry.original) ? Text(U"(never saved)")
                                                  : entry.original;
    const std::string line = Printable(FileOfPath(entry.path)) + "\t" +
                             LocalTime(entry.written) + "\t" + std::to_string(preview.songs) +
                             "\t" + Printable(origin) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}

int WriteOut(const RecoveryStore& store, const std::string& file, const std::string& out,
             bool force) {
  const std::optional<RecoveryEntry> entry = Find(store, file);
  if (!entry) return 1;
  if (!force && !FindFile(FromUtf8(out)).empty()) {
    std::fprintf(stderr,
                 "vamplet-cli recover: \"%s\" exists; name another file, or add --force to "
                 "replace it.\n",
                 out.c_str());
    return 1;
  }
  std::string bytes;
  Outcome done = ReadFileBytes(entry->path, bytes);
  if (done.ok()) done = ReplaceFileBytes(FromUtf8(out), bytes);
  if (done.failed()) {
    Say(stderr, "vamplet-cli recover: ", done.message());
    return 1;
  }
  return 0;
}

}  // namespace

int RecoverCommand(const Args& args) {
  RecoveryStore store(DefaultRecoveryFolder());
  if (store.Folder().empty()) {
    std::fputs(
        "vamplet-cli recover: neither XDG_STATE_HOME nor HOME is set, so there is no "
        "recovery folder.\n",
        stderr);
    return 1;
  }
  if (args.size() == 1 && args[0] == "--list") return List(store);
  if (args.size() == 2 && args[0] == "--discard") {
    const std::optional<RecoveryEntry> entry = Find(store, args[1]);
    if (!entry) return 1;
    if (const Outcome removed = store.Remove(*entry); removed.failed()) {
      Say(stderr, "vamplet-cli recover: ", removed.message());
      return 1;
    }
    return 0;
  }
  std::string file;
  std::string out;
  bool force = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == "--force") {
      force = true;
    } else if (file.empty() && !args[i].empty() && args[i][0] != '-') {
      file = args[i];
    } else {
      return Usage();
    }
  }
  if (file.empty() || out.empty()) return Usage();
  return WriteOut(store, file, out, force);
}

}  // namespace vamplet
