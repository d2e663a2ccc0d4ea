// Choosing the songs of a printout and laying them out.
#include "interchange/printout.h"

#include <algorithm>

#include "interchange/chordpro_writer.h"
#include "interchange/set_list_sheet.h"

namespace vamplet {

std::vector<SongRecord> SongsToPrint(SongCollection& songs, const SetList& setList,
                                     const PrintRequest& request) {
  std::vector<SongRecord> printed;
  auto add = [&songs, &printed](int16_t index) {
    if (index < 1 || index > songs.SongCount) return;
    const SongRecord& song = songs.Songs[static_cast<size_t>(index)];
    if (!song.Deleted) printed.push_back(song);
  };
  switch (request.scope) {
    case PrintScope::CurrentSong:
      add(songs.CurrentSong);
      break;
    case PrintScope::ChosenSongs: {
      std::vector<int16_t> chosen = request.chosen;
      std::sort(chosen.begin(), chosen.end());
      chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
      for (const int16_t index : chosen) add(index);
      break;
    }
    case PrintScope::SetList:
    case PrintScope::SetListSheet:
      for (const Text& title : setList.titles()) add(FindSongByTitle(songs, title));
      break;
    case PrintScope::Collection:
      printed = LiveSongs(songs);
      break;
  }
  return printed;
}

PageModel LayoutPrintout(SongCollection& songs, const SetList& setList,
                         const PrintRequest& request) {
  const std::vector<SongRecord> printed = SongsToPrint(songs, setList, request);
  if (printed.empty()) return {SizeOfPaper(request.options.paper), {}};
  if (request.scope == PrintScope::SetListSheet)
    return LayoutSetListSheet(U"Set list", printed, request.options);
  PrintOptions options = request.options;
  options.contents = request.scope == PrintScope::Collection;
  return LayoutSongs(printed, options);
}

}  // namespace vamplet
