// The File menu's commands: new, open, save, save as, and the question before a change is lost.
#include "chordfile/file_commands.h"

#include <optional>

#include "chordfile/chord_file.h"
#include "core/safe_file.h"

namespace vamplet {

namespace {

const Text kSaveQuestion = U"Chord file has been changed, save it?";
// Open and Save name the file type alike.
const Text kChordFileFilter = U"All Files (*.*)|*.*|Chord Files (*.crd)|*.crd";
constexpr int kCrdFilter = 2;
// A temporary file of a save untouched for this long belongs to no save still running: a
// copy that holds the chord file is never cleaned up after.
constexpr int kTempAge = 60;

}  // namespace

// The save dialog; a file name without any "." gets the default extension (the folders
// above it may hold dots, as ~/.local does). Nothing on cancel.
std::optional<Text> FileCommands::AskSaveName() {
  std::optional<Text> path =
      dialogs_.FileDialog(FileDialogMode::Save, TrimSpaces(settings_.ChordFileDir),
                          kChordFileFilter, kCrdFilter, U"Save chord file as");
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
    // Another copy's file is written only where the user chose to open it anyway.
    if (lock_ != nullptr && (readOnly_ || *path != before)) {
      if (const std::optional<ProcessRecord> owner = lock_->HeldElsewhere(*path)) {
        return Outcome::Failed(
            U"\"" + FileOfPath(*path) + U"\" is open in another copy of Vamplet (process " +
            NumberText(owner->pid) +
            U"), so saving there would overwrite its work; choose another name.");
      }
    }
    settings_.ChordFileName = *path;
  } else if (readOnly_) {
    return Outcome::Failed(U"\"" + FileOfPath(settings_.ChordFileName) +
                           U"\" is open read-only, since another copy of Vamplet has it open; "
                           U"choose File > Save chord file as... to save your changes under "
                           U"another name.");
  }
  switch (AskAboutTarget()) {
    case TargetAnswer::Write: break;
    case TargetAnswer::SaveElsewhere: settings_.ChordFileName = before; return SaveCollection(true);
    case TargetAnswer::Reload: Reload(); return Outcome::Done();
    case TargetAnswer::Cancel: settings_.ChordFileName = before; return Outcome::Cancelled();
  }
  dialogs_.SetHourglass(true);
  Outcome saved = SaveChordFile(songs_);
  dialogs_.SetHourglass(false);
  if (saved.ok()) {
    songs_.MarkUnchanged();
    if (settings_.ChordFileName != before) FollowFileName();
    if (onSaved) onSaved(settings_.ChordFileName != before);
  } else if (askName) {
    settings_.ChordFileName = before;
  }
  return saved;
}

void FileCommands::Show(const Outcome& outcome) {
  if (outcome.failed())
    dialogs_.MessageBox(outcome.message(), kAppCaption, MsgButtons::Ok, MsgIcon::None);
}

bool FileCommands::AskSaveChanges() { return AskToSave() != SaveAnswer::Cancelled; }

FileCommands::SaveAnswer FileCommands::AskToSave() {
  if (!songs_.FileChanged()) return SaveAnswer::Done;
  const MsgAnswer answer =
      dialogs_.MessageBox(kSaveQuestion, kAppCaption, MsgButtons::YesNoCancel, MsgIcon::Question);
  if (answer == MsgAnswer::Cancel) return SaveAnswer::Cancelled;
  if (answer != MsgAnswer::Yes) return SaveAnswer::Declined;
  // A file open read-only is saved under a new name.
  const Outcome saved = SaveCollection(IsBlank(settings_.ChordFileName) || readOnly_);
  // Cancelling the file dialog that names the file cancels the command too.
  if (saved.cancelled()) return SaveAnswer::Cancelled;
  if (saved.ok()) return SaveAnswer::Done;
  // The command that asked would replace the collection or end the program, so a copy is
  // kept first; the next start offers it.
  const Text kept = recovery_.Keep(songs_, settings_.ChordFileName);
  if (kept.empty()) {
    // Nothing could be written anywhere: the songs stay here, with the recovery file the
    // autosave wrote before, until there is room again.
    Show(Outcome::Failed(saved.message() +
                         U" No copy could be written to the recovery folder or the temporary "
                         U"folder either, so Vamplet stays open with your changes: free some "
                         U"disk space and save again, or save under another name with File > "
                         U"Save chord file as...."));
    return SaveAnswer::Cancelled;
  }
  const bool offered = !recovery_.Folder().empty() && kept.starts_with(recovery_.Folder() + U"/");
  Show(Outcome::Failed(
      saved.message() +
      (offered ? U" A copy of the songs went to the recovery folder as \"" + kept +
                     U"\"; the next start offers it."
               : U" A copy of the songs went to \"" + kept +
                     U"\" in the temporary folder; open it from there and save it where there "
                     U"is room.")));
  return SaveAnswer::Done;
}

void FileCommands::NewFile() {
  const SaveAnswer answer = AskToSave();
  if (answer == SaveAnswer::Cancelled) return;
  songs_.NewChordFile();
  FollowFileName();
  if (onCollectionReplaced) onCollectionReplaced();
  // The new collection counts as changed only when the user chose not to save the old one
  // (the mark stays from the old); whatever showing the empty song stirred up, nothing of it
  // is the user's.
  if (answer != SaveAnswer::Declined) songs_.MarkUnchanged();
}

void FileCommands::OpenFile() {
  if (!AskSaveChanges()) return;
  const std::optional<Text> path =
      dialogs_.FileDialog(FileDialogMode::Open, TrimSpaces(settings_.ChordFileDir),
                          kChordFileFilter, kCrdFilter, U"Open chord file");
  if (!path) return;
  const Text before = settings_.ChordFileName;
  settings_.ChordFileName = *path;
  if (IsBlank(settings_.ChordFileName)) return;
  if (const Text kind = NotAFile(settings_.ChordFileName); !kind.empty()) {
    // Nothing a save could write: the songs on display keep their own file.
    Show(Outcome::Failed(U"Cannot open \"" + settings_.ChordFileName + U"\": it is " + kind +
                         U"; choose a chord file."));
    settings_.ChordFileName = before;
    return;
  }
  if (TrimSpaces(FindFile(settings_.ChordFileName)).empty()) {
    Show(Outcome::Failed(settings_.ChordFileName + U" not found."));
    // The collection is named by the path typed now: it is not the file held before.
    FollowFileName();
    return;
  }
  if (!ClaimFile()) {
    // The songs on display keep their own file.
    settings_.ChordFileName = before;
    return;
  }
  settings_.ChordFileDir = DirOfPath(settings_.ChordFileName);
  Show(ReadChordFile(songs_));
  FollowFileName();
  if (onCollectionReplaced) onCollectionReplaced();
}

bool FileCommands::ClaimFile() {
  const Text path = TrimSpaces(settings_.ChordFileName);
  const Claim claim = AskClaim(path);
  // Cancel leaves the file held so far as it was.
  if (claim == Claim::Cancelled) return false;
  Settle(path, claim);
  return true;
}

FileCommands::Claim FileCommands::AskClaim(const Text& path) {
  if (lock_ == nullptr) return Claim::Free;
  const std::optional<ProcessRecord> owner = lock_->HeldElsewhere(TrimSpaces(path));
  if (!owner) return Claim::Free;
  const int answer = dialogs_.Choose(
      U"\"" + FileOfPath(TrimSpaces(path)) + U"\" is open in another copy of Vamplet (process " +
          NumberText(owner->pid) +
          U"). If both change it, the copy that saves last overwrites the other's changes. "
          U"Open it read-only, so that your changes can only be saved under another name?",
      kAppCaption, {U"Open read-only", U"Open anyway", U"Cancel"}, MsgIcon::Warning);
  if (answer == 0) return Claim::ReadOnly;
  if (answer == 1) return Claim::Anyway;
  return Claim::Cancelled;
}

void FileCommands::Settle(const Text& path, Claim claim) {
  // Temporaries that a killed save left go only while no other copy may be saving.
  if (claim == Claim::Free) RemoveLeftOverTemps(TrimSpaces(path), kTempAge);
  if (lock_ == nullptr || claim == Claim::Cancelled) return;
  claimed_ = TrimSpaces(path);
  readOnly_ = claim == Claim::ReadOnly;
  if (claim == Claim::Free) {
    lock_->Take(claimed_);
  } else {
    // The other copy keeps its lock whatever the answer: it opened the file first.
    lock_->Release();
  }
}

void FileCommands::ReleaseFile() {
  if (lock_ != nullptr) lock_->Release();
}

void FileCommands::FollowFileName() {
  if (lock_ == nullptr) return;
  const Text path = TrimSpaces(settings_.ChordFileName);
  if (path == claimed_) return;
  claimed_ = path;
  readOnly_ = false;
  // A file saved under a new name is this copy's; one another copy holds stays unlocked.
  if (path.empty() || !lock_->HeldElsewhere(path)) {
    lock_->Take(path);
  } else {
    lock_->Release();
  }
}

void FileCommands::SaveFile() { Show(SaveCollection(IsBlank(settings_.ChordFileName))); }

void FileCommands::SaveFileAs() { Show(SaveCollection(true)); }

bool FileCommands::SongWindowUnload() { return AskSaveChanges(); }

}  // namespace vamplet
