// The File menu's commands: new, open, save, save as, and the question before a change is lost.
#include "chordfile/file_commands.h"

#include <optional>

#include "chordfile/chord_file.h"

namespace vamplet {

namespace {

const Text kSaveQuestion = U"Chord file has been changed, save it?";
const Text kOpenFilter = U"All Files (*.*)|*.*|Chord Files (*.crd)|*.crd";
const Text kSaveFilter = U"All Files (*.*)|*.*|Song Files (*.crd)|*.crd";
constexpr int kCrdFilter = 2;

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
    if (onSaved) onSaved(settings_.ChordFileName != before);
  }
  return saved;
}

void FileCommands::Show(const Outcome& outcome) {
  if (outcome.failed())
    dialogs_.MessageBox(outcome.message(), kAppCaption, MsgButtons::Ok, MsgIcon::None);
}

bool FileCommands::AskSaveChanges() { return AskToSave() != SaveAnswer::Cancelled; }

FileCommands::SaveAnswer FileCommands::AskToSave() {
  if (!songs_.FileChanged) return SaveAnswer::Done;
  const MsgAnswer answer =
      dialogs_.MessageBox(kSaveQuestion, kAppCaption, MsgButtons::YesNoCancel, MsgIcon::Question);
  if (answer == MsgAnswer::Cancel) return SaveAnswer::Cancelled;
  if (answer != MsgAnswer::Yes) return SaveAnswer::Declined;
  const Outcome saved = SaveCollection(IsBlank(settings_.ChordFileName));
  // Cancelling the file dialog that names the file cancels the command too.
  if (saved.cancelled()) return SaveAnswer::Cancelled;
  if (saved.ok()) return SaveAnswer::Done;
  // The command that asked goes on and may replace the collection, so keep a copy first; the
  // next start offers it.
  const Text recovery = recovery_.Keep(songs_, settings_.ChordFileName);
  Show(Outcome::Failed(recovery.empty()
                           ? saved.message() + U" No copy could be written elsewhere either."
                           : saved.message() + U" The songs were saved to \"" + recovery +
                                 U"\" instead."));
  return SaveAnswer::Done;
}

void FileCommands::NewFile() {
  const SaveAnswer answer = AskToSave();
  if (answer == SaveAnswer::Cancelled) return;
  songs_.NewChordFile();
  if (onCollectionReplaced) onCollectionReplaced();
  // The new collection counts as changed only when the user chose not to save the old one;
  // whatever showing the empty song stirred up, nothing of it is the user's.
  songs_.FileChanged = answer == SaveAnswer::Declined;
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

}  // namespace vamplet
