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
      songs_.MarkChanged();
      if (onRestored) onRestored();
    }
    return read;
  }
  settings_.ChordFileName = entry.original;
  if (!IsBlank(entry.original)) settings_.ChordFileDir = DirOfPath(TrimSpaces(entry.original));
  songs_.MarkChanged();
  if (onRestored) onRestored();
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
  const Text question = U"Discard the unsaved changes to " + entry.Name() + U" of " +
                        RecoveryTimeText(entry.written) + U"? They cannot be brought back.";
  if (dialogs_.MessageBox(question, kAppCaption, MsgButtons::YesNo, MsgIcon::Question) !=
      MsgAnswer::Yes)
    return Outcome::Cancelled();
  return store_.Remove(entry);
}

}  // namespace vamplet
