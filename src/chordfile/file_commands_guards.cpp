// The File commands' guards around the chord file on disk: a file another program changed, a
// write-protected file, and something other than a file where the chord file should be.
#include <optional>

#include "chordfile/chord_file.h"
#include "chordfile/file_commands.h"
#include "core/file_stamp.h"
#include "core/safe_file.h"

namespace vamplet {

namespace {

Text Quoted(const Text& path) { return U"\"" + path + U"\""; }

}  // namespace

FileCommands::TargetAnswer FileCommands::AskAboutTarget() {
  const Text& path = settings_.ChordFileName;
  const Text name = Quoted(FileOfPath(TrimSpaces(path)));
  if (WriteProtected(path)) {
    const int answer = dialogs_.Choose(
        name + U" is write-protected, so that it is not changed by mistake. Save your changes "
               U"under another name, or overwrite it anyway?",
        kAppCaption, {U"Save as...", U"Overwrite", U"Cancel"}, MsgIcon::Warning);
    if (answer == 0) return TargetAnswer::SaveElsewhere;
    if (answer != 1) return TargetAnswer::Cancel;
  }
  if (ChangedOnDisk(songs_.OnDisk, path)) {
    const int answer = dialogs_.Choose(
        name + U" was changed by another program since Vamplet read it. Save as... keeps both "
               U"versions; Reload shows the file as it is now and drops your changes; Overwrite "
               U"replaces the other program's changes with yours.",
        kAppCaption, {U"Save as...", U"Reload", U"Overwrite", U"Cancel"}, MsgIcon::Warning);
    switch (answer) {
      case 0: return TargetAnswer::SaveElsewhere;
      case 1: return TargetAnswer::Reload;
      case 2: return TargetAnswer::Write;
      default: return TargetAnswer::Cancel;
    }
  }
  return TargetAnswer::Write;
}

void FileCommands::Reload() {
  Show(ReadChordFile(songs_));
  FollowFileName();
  if (onCollectionReplaced) onCollectionReplaced();
}

bool FileCommands::ClaimAtStart() {
  const Text& path = settings_.ChordFileName;
  if (FindFile(TrimSpaces(path)).empty()) {
    if (const Text kind = NotAFile(TrimSpaces(path)); !kind.empty())
      Show(Outcome::Failed(U"Cannot open the chord file " + Quoted(TrimSpaces(path)) +
                           U": it is " + kind + U"; Vamplet starts with an empty collection."));
    return false;
  }
  return ClaimFile();
}

}  // namespace vamplet
