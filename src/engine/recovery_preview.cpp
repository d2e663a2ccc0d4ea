// The recovery preview: both files read as the program reads them, songs paired by title.
#include "engine/recovery_preview.h"

#include <algorithm>
#include <string>

#include "chordfile/chord_file.h"
#include "engine/headless_seams.h"
#include "settings/settings.h"
#include "songs/song_collection.h"

namespace vamplet {

namespace {

// Enough to recognise the changes; the whole collection is one Restore away.
constexpr size_t kMaxLines = 14;
// Chart lines longer than this are cut by Clipped: a 70-character line becomes its first 60
// characters and an ellipsis.
constexpr size_t kMaxLineLength = 60;

// Reads the chord file at `path` into a collection of its own, with throwaway settings, display
// and dialogs, so the collection on display and the program's settings are left alone; `ok` says
// whether the whole file was read, and the songs read so far come back either way.
std::vector<SongRecord> ReadSongs(const Text& path, bool& ok) {
  Settings settings;
  settings.ChordFileName = path;
  NullSongDisplay display;
  CapturingDialogs dialogs;
  SongCollection songs(settings, display, dialogs);
  ok = ReadChordFile(songs).ok();
  std::vector<SongRecord> list;
  // The loop starts at 1 and stops at SongCount or the end of the vector, whichever comes first,
  // so slot 0 is never listed and deleted songs are left out.
  for (int i = 1; i <= songs.SongCount && i < static_cast<int>(songs.Songs.size()); ++i)
    if (!songs.Songs[static_cast<size_t>(i)].Deleted)
      list.push_back(songs.Songs[static_cast<size_t>(i)]);
  return list;
}

Text Shown(const Text& title) { return IsBlank(title) ? Text(U"(no title)") : title; }

Text Clipped(const Text& line) {
  return line.size() <= kMaxLineLength ? line : line.substr(0, kMaxLineLength) + U"\u2026";
}

// Splits on LF and drops a CR that ends a line; because the loop runs while `start <= size`, a
// text ending in LF yields a last empty line and an empty text yields one empty line.
std::vector<Text> Lines(const Text& text) {
  std::vector<Text> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == Text::npos) end = text.size();
    Text line = text.substr(start, end - start);
    if (!line.empty() && line.back() == U'\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The fields that differ, by the names the window gives them, and the first chart line that does.
std::vector<Text> SongChanges(const SongRecord& was, const SongRecord& now) {
  std::vector<Text> fields;
  if (was.Composer != now.Composer) fields.push_back(U"composer");
  if (was.Beats != now.Beats) fields.push_back(U"beats");
  if (was.Tempo != now.Tempo) fields.push_back(U"tempo");
  if (was.Style != now.Style) fields.push_back(U"style");
  if (was.Info != now.Info) fields.push_back(U"info");
  if (was.SongText != now.SongText) fields.push_back(U"chart");
  // The title is not compared, since songs are paired by title; a song whose other fields all
  // match gives no line at all.
  if (fields.empty()) return {};
  Text summary = U"Changed: " + Shown(now.Title) + U" (";
  for (size_t i = 0; i < fields.size(); ++i) summary += (i ? U", " : U"") + fields[i];
  std::vector<Text> lines{summary + U")"};
  if (was.SongText == now.SongText) return lines;
  const std::vector<Text> a = Lines(was.SongText);
  const std::vector<Text> b = Lines(now.SongText);
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const Text number = NumberText(static_cast<long>(i + 1));
  lines.push_back(U"    line " + number + U" was: " + (i < a.size() ? Clipped(a[i]) : U"(none)"));
  lines.push_back(U"    now: " + (i < b.size() ? Clipped(b[i]) : Text(U"(none)")));
  return lines;
}

std::vector<Text> Differences(const std::vector<SongRecord>& onDisk,
                              const std::vector<SongRecord>& recovered) {
  std::vector<Text> lines;
  // Marks disk songs already matched, so two recovered songs titled "Blues" pair with the first
  // and the second "Blues" on disk, and a third becomes Added.
  std::vector<bool> paired(onDisk.size(), false);
  for (const SongRecord& song : recovered) {
    // Songs of the same title pair up in their order.
    size_t match = onDisk.size();
    for (size_t i = 0; i < onDisk.size(); ++i) {
      if (!paired[i] && onDisk[i].Title == song.Title) {
        match = i;
        break;
      }
    }
    if (match == onDisk.size()) {
      lines.push_back(U"Added: " + Shown(song.Title));
      continue;
    }
    paired[match] = true;
    for (Text& line : SongChanges(onDisk[match], song)) lines.push_back(std::move(line));
  }
  // Disk songs that no recovered song claimed are listed after all the added and changed lines.
  for (size_t i = 0; i < onDisk.size(); ++i)
    if (!paired[i]) lines.push_back(U"Deleted: " + Shown(onDisk[i].Title));
  return lines;
}

}  // namespace

RecoveryPreview PreviewRecovery(const RecoveryEntry& entry) {
  RecoveryPreview preview;
  bool readAll = false;
  const std::vector<SongRecord> recovered = ReadSongs(entry.path, readAll);
  preview.songs = static_cast<int>(recovered.size());
  // This note goes first and uses up one of the kMaxLines rows.
  if (!readAll) preview.lines.push_back(U"Only part of the recovered file could be read.");

  std::vector<Text> lines;
  const Text original = TrimSpaces(entry.original);
  // With no original name, or when FindFile finds nothing for it, the recovered titles are listed
  // instead of a comparison.
  if (IsBlank(original) || FindFile(original).empty()) {
    preview.lines.push_back(IsBlank(original)
                                ? U"Never saved. Its songs:"
                                : U"\"" + original + U"\" is no longer there. Its songs:");
    for (const SongRecord& song : recovered) lines.push_back(U"    " + Shown(song.Title));
  } else {
    bool diskReadAll = false;
    lines = Differences(ReadSongs(original, diskReadAll), recovered);
    if (lines.empty()) lines.push_back(U"The same as the chord file on disk.");
  }
  // Room is what kMaxLines leaves after the lines already in the preview, but at least 1. With the
  // partial-read note, room is 13: 20 difference lines keep 12 plus "… and 8 more lines.", 14 in
  // all.
  const size_t room = kMaxLines - std::min(kMaxLines - 1, preview.lines.size());
  if (lines.size() > room) {
    const size_t more = lines.size() - (room - 1);
    lines.resize(room - 1);
    lines.push_back(U"\u2026 and " + NumberText(static_cast<long>(more)) + U" more lines.");
  }
  for (Text& line : lines) preview.lines.push_back(std::move(line));
  return preview;
}

}  // namespace vamplet
