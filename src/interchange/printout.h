// What File > Print and Export PDF put on paper: which songs, in which order, and how.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "interchange/page_model.h"
#include "interchange/print_layout.h"
#include "setlist/set_list.h"
#include "songs/song_collection.h"

namespace vamplet {

enum class PrintScope {
  CurrentSong,
  ChosenSongs,   // the songs picked in the print dialog, in song number order
  SetList,       // the set list's songs in playing order
  SetListSheet,  // the one-page sheet of the set list
  Collection,    // every song as a songbook, with a table of contents
};

struct PrintRequest {
  PrintScope scope = PrintScope::CurrentSong;
  std::vector<int16_t> chosen;  // song numbers, for ChosenSongs
  PrintOptions options;
};

// The songs `scope` names. Deleted songs and set list entries no song holds are left out.
std::vector<SongRecord> SongsToPrint(const SongCollection& songs, const SetList& setList,
                                     const PrintRequest& request);

// The pages of the request; empty when it names no song.
PageModel LayoutPrintout(const SongCollection& songs, const SetList& setList,
                         const PrintRequest& request);

// The sentence telling why `request` printed nothing.
Text NothingToPrint(const PrintRequest& request);

// File > Export PDF...: asks for a file name, starting in `folder` (the chord file folder
// while it is empty), and writes the request's pages there through `writePdf`; the folder
// chosen goes into `folder`. Returns the path written; nothing after a cancel or a failure,
// which it has reported, as it reports a request that names no song.
std::optional<Text> ExportPdfCommand(
    SongCollection& songs, const SetList& setList, std::string& folder, const PrintRequest& request,
    const std::function<Outcome(const PageModel& pages, const Text& path)>& writePdf);

}  // namespace vamplet
