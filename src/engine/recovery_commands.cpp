// Restore, Save As and Discard of a recovered collection.
#include "engine/recovery_commands.h"

#include <string>

#include "chordfile/chord_file.h"
#include "core/safe_file.h"

namespace vamplet {

Text RecoveryTimeText(std::time_t written) {
  std::tm local{};
  localtime_r(&written, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d %b %Y %H:%M", &local);
  return FromUtf8(text);
}

Outcome RecoveryCommands::Restore(const RecoveryEntry& entry) {
  if (!files_.AskSaveChanges()) return Outcome::Cancelled();
  // The chord file it is named after goes through what opening it would: another program's
  // file is never named, so no save can put the songs over it, and one that another copy of
  // the program has open is taken as the user answers.
  Text name = entry.original;
  const bool foreign = CheckHoldsSongs(TrimSpaces(name)).failed();
  if (foreign) name.clear();
  const FileCommands::Claim claim =
      IsBlank(name) ? FileCommands::Claim::Free : files_.AskClaim(name);
  if (claim == FileCommands::Claim::Cancelled) return Outcome::Cancelled();

  const Text before = settings_.ChordFileName;
  settings_.ChordFileName = entry.path;
  const Outcome read = ReadChordFile(songs_);
  if (read.failed()) {
    // Not opened at all: the collection on display stays as it was. Read in part: it stays
    // without a name (the reader cleared it), so no save puts the part over the chord file;
    // the recovery file stays too.
    if (settings_.ChordFileName == entry.path) {
      settings_.ChordFileName = before;
    } else {
      files_.Settle(settings_.ChordFileName, FileCommands::Claim::Free);
      songs_.MarkChanged();
      if (onRestored) onRestored();
    }
    return read;
  }
  settings_.ChordFileName = name;
  files_.Settle(name, claim);
  if (!IsBlank(entry.original)) settings_.ChordFileDir = DirOfPath(TrimSpaces(entry.original));
  songs_.MarkChanged();
  if (onRestored) onRestored();
  if (foreign)
    dialogs_.MessageBox(U"\"" + TrimSpaces(entry.original) +
                            U"\" holds no songs in Vamplet's chord format, so the restored songs "
                            U"are not named after it and no save can overwrite it; save them "
                            U"under a name of their own with File > Save chord file as....",
                        kAppCaption, MsgButtons::Ok, MsgIcon::Warning);
  const Outcome kept = autosave_.WriteNow();
  if (kept.failed()) return kept;
  return store_.Remove(entry);
}

Outcome RecoveryCommands::SaveAs(const RecoveryEntry& entry) {
  const std::optional<Text> path = files_.AskSaveName();
  if (!path) return Outcome::Cancelled();
  std::string bytes;
  if (const Outcome read = ReadFileBytes(entry.path, bytes); read.failed()) return read;
  if (const Outcome saved = ReplaceFileBytes(*path, bytes); saved.failed()) return saved;
  return store_.Remove(entry);
}

Outcome RecoveryCommands::Discard(const RecoveryEntry& entry) {
  const Text question = U"Discard the unsaved changes to " + entry.Where() + U" of " +
                        RecoveryTimeText(entry.written) + U"? They cannot be brought back.";
  if (dialogs_.MessageBox(question, kAppCaption, MsgButtons::YesNoDefaultNo, MsgIcon::Question) !=
      MsgAnswer::Yes)
    return Outcome::Cancelled();
  return store_.Remove(entry);
}

}  // namespace vamplet
