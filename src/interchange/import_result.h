// What an import gives back: the songs, what it left out or approximated, or why it failed.
#pragma once

#include <vector>

#include "core/text.h"
#include "songs/song_record.h"

namespace vamplet {

struct ImportResult {
  std::vector<SongRecord> songs;
  // One line per chord name of a song that is not played as written, once per song:
  // "Blue Walk: C13b9 is played as C7(b9)".
  std::vector<Text> report;
  // One line per kind of thing the import read past: a directive name, a section of notation
  // a chart cannot hold, a time signature change. Each is listed once per file.
  std::vector<Text> skipped;
  // One sentence saying what failed; when set, `songs` is empty.
  Text error;
};

// A result whose `error` is set keeps only that sentence: no song or report line of a file
// that failed is taken.
ImportResult WithoutPartsOfAFailure(ImportResult result);

// Adds `line` to `lines` unless it is there already. A list stops after kMostReportLines
// lines with one line saying so, which also keeps a file of endless odd names fast.
constexpr size_t kMostReportLines = 200;
void AddOnce(std::vector<Text>& lines, const Text& line);

// "Imported 3 songs." and, when anything was read past or approximated, how much; the
// summary line of the import report that File > Import and vamplet-cli convert show.
Text ImportSummary(const ImportResult& result);

// The report's details: the skipped lines, then the approximations, one a line.
Text ImportDetails(const ImportResult& result);

}  // namespace vamplet
