// The File menu's commands: new, open, save, save as, and the question before a change is lost.
#include "chordfile/file_commands.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "chordfile/chord_file.h"

namespace vamplet {

namespace {

const Text kSaveQuestion = U"Chord file has been changed, save it?";
const Text kOpenFilter = U"All Files (*.*)|*.*|Chord Files (*.crd)|*.crd";
const Text kSaveFilter = U"All Files (*.*)|*.*|Song Files (*.crd)|*.crd";
constexpr int kCrdFilter = 2;

Text RecoveryName(int attempt) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M", &local);
  std::string name = std::string("recovered-") + stamp;
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "-" + a string.
  if (attempt > 1) name.append("-").append(std::to_string(attempt));
  return FromUtf8(name + ".crd");
}

}  // namespace

// The save dialog; a file name without any "." gets the default extension (the folders
// above it may hold dots, as ~/.local does). Nothing on cancel.
std::optional<Text> FileCommands::AskSaveName() {
  std::optional<Text> path =
      dialogs_.FileDialog(FileDialogMode::Save, TrimSpaces(settings_.ChordFileDir), kSaveFilter,
                          kCrdFilter, U"Save chord file as");
  if (!path || IsBlank(*path)) return std::nullopt;
  const size_t nameStart = path->find_last_of(U'/');
  const size_t dot = path->find(U'.', nameStart == Text::npos ? 0 : nameStart + 1);
  if (dot == Text::npos) *path += U".crd";
  return path;
}

// Saves under ChordFileName, or under a name the user picks first when `askName`.
Outcome FileCommands::SaveCollection(bool askName) {
  const Text before = settings_.ChordFileName;
  if (askName) {
    const std::optional<Text> path = AskSaveName();
    if (!path) return Outcome::Cancelled();
    settings_.ChordFileName = *path;
  }
  dialogs_.SetHourglass(true);
  Outcome saved = SaveChordFile(songs_);
  dialogs_.SetHourglass(false);
  if (saved.ok()) {
    songs_.FileChanged = false;
    if (settings_.ChordFileName != before && onFileRenamed) onFileRenamed();
  }
  return saved;
}

// Writes the collection to a new file named by the time, in the program's directory or
// else in the temporary directory. Returns its path, or empty when no copy could be written.
Text FileCommands::WriteRecoveryFile() {
  std::vector<Text> dirs{settings_.ProgramDir};
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (!ec) dirs.push_back(FromUtf8(temp.string()) + U"/");
  for (const Text& dir : dirs) {
    for (int attempt = 1; attempt <= 50; ++attempt) {
      const Text path = dir + RecoveryName(attempt);
      if (!FindFile(path).empty()) continue;
      if (WriteChordFile(songs_, path).ok()) return path;
      break;
    }
  }
  return {};
}

void FileCommands::Show(const Outcome& outcome) {
  if (outcome.failed())
    dialogs_.MessageBox(outcome.message(), kAppCaption, MsgButtons::Ok, MsgIcon::None);
}

bool FileCommands::AskSaveChanges() {
  if (!songs_.FileChanged) return true;
  const MsgAnswer answer =
      dialogs_.MessageBox(kSaveQuestion, kAppCaption, MsgButtons::YesNoCancel, MsgIcon::Question);
  if (answer == MsgAnswer::Cancel) return false;
  if (answer != MsgAnswer::Yes) return true;
  const Outcome saved = SaveCollection(IsBlank(settings_.ChordFileName));
  // Cancelling the file dialog that names the file cancels the command too.
  if (saved.cancelled()) return false;
  if (saved.ok()) return true;
  // The command that asked goes on and may replace the collection, so keep a copy first.
  const Text recovery = WriteRecoveryFile();
  Show(Outcome::Failed(recovery.empty()
                           ? saved.message() + U" No copy could be written elsewhere either."
                           : saved.message() + U" The songs were saved to \"" + recovery +
                                 U"\" instead."));
  return true;
}

void FileCommands::NewFile() {
  if (!AskSaveChanges()) return;
  songs_.NewChordFile();
  if (onCollectionReplaced) onCollectionReplaced();
}

void FileCommands::OpenFile() {
  if (!AskSaveChanges()) return;
  const std::optional<Text> path =
      dialogs_.FileDialog(FileDialogMode::Open, TrimSpaces(settings_.ChordFileDir), kOpenFilter,
                          kCrdFilter, U"Open chord file");
  if (!path) return;
  settings_.ChordFileName = *path;
  if (IsBlank(settings_.ChordFileName)) return;
  if (TrimSpaces(FindFile(settings_.ChordFileName)).empty()) {
    Show(Outcome::Failed(settings_.ChordFileName + U" not found."));
    return;
  }
  settings_.ChordFileDir = DirOfPath(settings_.ChordFileName);
  Show(ReadChordFile(songs_));
  if (onCollectionReplaced) onCollectionReplaced();
}

void FileCommands::SaveFile() { Show(SaveCollection(IsBlank(settings_.ChordFileName))); }

void FileCommands::SaveFileAs() { Show(SaveCollection(true)); }

bool FileCommands::SongWindowUnload() { return AskSaveChanges(); }

Text FileCommands::KeepRecoveryCopy() {
  if (!songs_.FileChanged) return {};
  return WriteRecoveryFile();
}

}  // namespace vamplet
