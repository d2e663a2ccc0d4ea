// Choosing the songs of a printout and laying them out.
#include "interchange/printout.h"

#include <algorithm>

#include "core/dialogs.h"
#include "interchange/chordpro_writer.h"
#include "interchange/set_list_sheet.h"

namespace vamplet {

// Builds the list from copies of the song records, so the caller's collection is left untouched.
std::vector<SongRecord> SongsToPrint(const SongCollection& songs, const SetList& setList,
                                     const PrintRequest& request) {
  std::vector<SongRecord> printed;
  // Songs are indexed directly by song number, valid from 1 through SongCount; any other number,
  // and any deleted song, adds nothing.
  auto add = [&songs, &printed](int16_t index) {
    if (index < 1 || index > songs.SongCount) return;
    const SongRecord& song = songs.Songs[static_cast<size_t>(index)];
    if (!song.Deleted) printed.push_back(song);
  };
  switch (request.scope) {
    case PrintScope::CurrentSong: add(songs.CurrentSong); break;
    case PrintScope::ChosenSongs: {
      // Works on a copy because the request is const. Sorting gives song number order, and
      // dropping repeats prints a song picked twice only once: {5, 2, 5} prints 2, then 5.
      std::vector<int16_t> chosen = request.chosen;
      std::sort(chosen.begin(), chosen.end());
      chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
      for (const int16_t index : chosen) add(index);
      break;
    }
    case PrintScope::SetList:
    case PrintScope::SetListSheet:
      // Keeps the set list's own order, including any repeats. Each title is looked up in the
      // collection, and a title that matches no valid number adds nothing.
      for (const Text& title : setList.titles()) add(FindSongByTitle(songs, title));
      break;
    case PrintScope::Collection: printed = LiveSongs(songs); break;
  }
  return printed;
}

PageModel LayoutPrintout(const SongCollection& songs, const SetList& setList,
                         const PrintRequest& request) {
  const std::vector<SongRecord> printed = SongsToPrint(songs, setList, request);
  // Returns the paper size with no pages, which is how callers such as ExportPdfCommand detect
  // that nothing was printed.
  if (printed.empty()) return {SizeOfPaper(request.options.paper), {}};
  if (request.scope == PrintScope::SetListSheet)
    return LayoutSetListSheet(U"Set list", printed, request.options);
  PrintOptions options = request.options;
  // The table of contents comes from the scope alone and overrides whatever the request's options
  // asked for.
  options.contents = request.scope == PrintScope::Collection;
  return LayoutSongs(printed, options);
}

Text NothingToPrint(const PrintRequest& request) {
  switch (request.scope) {
    case PrintScope::ChosenSongs:
      return U"No song was chosen, so there is nothing to print; choose songs in the list.";
    case PrintScope::SetList:
    case PrintScope::SetListSheet:
      return U"The set list names no song of the collection, so there is nothing to print; "
             U"fill it under Song > Set list... first.";
    default: return U"There is no song to print.";
  }
}

std::optional<Text> ExportPdfCommand(
    SongCollection& songs, const SetList& setList, std::string& folder, const PrintRequest& request,
    const std::function<Outcome(const PageModel& pages, const Text& path)>& writePdf) {
  Dialogs& dialogs = songs.dialogs();
  const PageModel pages = LayoutPrintout(songs, setList, request);
  if (pages.pages.empty()) {
    dialogs.MessageBox(NothingToPrint(request), kAppCaption, MsgButtons::Ok, MsgIcon::None);
    return std::nullopt;
  }
  const Text start = folder.empty() ? TrimSpaces(songs.settings().ChordFileDir) : FromUtf8(folder);
  std::optional<Text> path =
      dialogs.FileDialog(FileDialogMode::Save, start, U"PDF Files (*.pdf)|*.pdf", 1, U"Export PDF");
  if (!path || IsBlank(*path)) return std::nullopt;
  // Only '/' counts as a separator. The folder is kept with its trailing slash.
  const size_t slash = path->find_last_of(U'/');
  if (slash != Text::npos) folder = ToUtf8(path->substr(0, slash + 1));
  // A dot before the last slash belongs to a folder name, so "/my.songs/set" becomes
  // "/my.songs/set.pdf". The case-blind test keeps "set.Pdf" as it is.
  const size_t dot = path->find_last_of(U'.');
  if (dot == Text::npos || (slash != Text::npos && dot < slash) ||
      UpperAscii(path->substr(dot)) != U".PDF")
    *path += U".pdf";
  // The hourglass is cleared before any failure message appears.
  dialogs.SetHourglass(true);
  const Outcome written = writePdf(pages, *path);
  dialogs.SetHourglass(false);
  if (written.failed()) {
    dialogs.MessageBox(written.message(), kAppCaption, MsgButtons::Ok, MsgIcon::None);
    return std::nullopt;
  }
  return path;
}

}  // namespace vamplet
