// What File > Print and Export PDF put on paper: which songs, in which order, and how.
#pragma once

#include <cstdint>
#include <vector>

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
std::vector<SongRecord> SongsToPrint(SongCollection& songs, const SetList& setList,
                                     const PrintRequest& request);

// The pages of the request; empty when it names no song.
PageModel LayoutPrintout(SongCollection& songs, const SetList& setList,
                         const PrintRequest& request);

}  // namespace vamplet
