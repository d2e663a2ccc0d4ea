// The import and export commands of the File menu, through the dialog seam.
#include "interchange/import_commands.h"

#include <optional>

#include "chordfile/chord_file.h"
#include "core/safe_file.h"
#include "interchange/chart_import.h"
#include "interchange/chordpro_writer.h"
#include "interchange/musicxml_writer.h"

namespace vamplet {

namespace {

// Each entry is a description and a pattern separated by "|"; the import dialog opens on entry 1,
// the chord chart patterns.
const Text kImportFilter =
    U"Chord Charts (*.cho, *.chordpro, *.chopro, *.pro, *.txt, *.html, *.htm, *.musicxml, *.xml, *.mxl)|"
    U"*.cho;*.chordpro;*.chopro;*.pro;*.txt;*.html;*.htm;*.musicxml;*.xml;*.mxl|"
    U"All Files (*.*)|*.*";
// The constants below are the 1-based positions of this text's entries (ChordPro 1, MIDI 2,
// MusicXML 3), so reordering the entries means changing them too.
const Text kExportFilter =
    U"ChordPro Files (*.cho)|*.cho|MIDI File of the Current Song (*.mid)|*.mid|"
    U"MusicXML Lead Sheet of the Current Song (*.musicxml)|*.musicxml|All Files (*.*)|*.*";
constexpr int kChordProFilter = 1;
constexpr int kMidiFilter = 2;
constexpr int kMusicXmlFilter = 3;
const Text kImportTitle = U"Import charts";
const Text kExportTitle = U"Export";

// A plain OK box with the application caption, used for every failure reported in this file.
void Tell(SongCollection& songs, const Text& message) {
  songs.dialogs().MessageBox(message, kAppCaption, MsgButtons::Ok, MsgIcon::None);
}

// An empty remembered folder falls back to the chord file folder from the settings; otherwise the
// UTF-8 folder is converted to text.
Text StartFolder(SongCollection& songs, const std::string& folder) {
  return folder.empty() ? TrimSpaces(songs.settings().ChordFileDir) : FromUtf8(folder);
}

// Keeps everything up to and including the last "/", so "charts/a.cho" stores "charts/"; a path
// without "/" leaves `folder` as it was.
void RememberFolder(const Text& path, std::string& folder) {
  const size_t slash = path.find_last_of(U'/');
  if (slash != Text::npos) folder = ToUtf8(path.substr(0, slash + 1));
}

}  // namespace

Text AddImportedSongs(SongCollection& songs, const std::vector<SongRecord>& imported) {
  if (imported.empty()) return {};
  // A negative count is treated as 0 so the sum cannot wrap; the check runs before anything
  // changes, so a refused import leaves the collection untouched.
  if (static_cast<size_t>(std::max<int16_t>(songs.SongCount, 0)) + imported.size() >
      static_cast<size_t>(kMaxSongCapacity)) {
    return U"The " + NumberText(static_cast<long>(imported.size())) +
           U" songs do not fit: a collection holds at most 32700 songs. Nothing was added; "
           U"start a new chord file for them.";
  }
  // The one empty song of a new, unchanged collection is a placeholder, not a song to keep.
  if (songs.SongCount == 1 && !songs.FileChanged() && songs.Songs.size() > 1) {
    // Songs are indexed from 1, so the size check above guards this read of the first song.
    const SongRecord& only = songs.Songs[1];
    if (IsBlank(only.Title) && IsBlank(only.Composer) && IsBlank(only.SongText)) {
      // Dropping the count lets the first imported record overwrite the placeholder's slot.
      songs.SongCount = 0;
    }
  }
  // Computed after the placeholder check, so it names the first imported song: with 5 songs it is
  // 6.
  const int16_t first = static_cast<int16_t>(songs.SongCount + 1);
  for (const SongRecord& record : imported) {
    // Grows before writing so the slot about to be filled exists.
    if (songs.SongCount >= songs.SongCapacity) songs.Grow();
    songs.SongCount = static_cast<int16_t>(songs.SongCount + 1);
    SongRecord& song = songs.Songs[static_cast<size_t>(songs.SongCount)];
    song = record;
    // An imported record is made a live song with no list position of its own.
    song.Deleted = false;
    song.ListIndex = 0;
  }
  songs.MarkChanged();
  // The set of songs has changed, so the old selection list no longer applies.
  songs.display().DiscardSelectionList();
  songs.CurrentSong = first;
  songs.ShowSong();
  return {};
}

void ImportChartsCommand(SongCollection& songs, std::string& folder, const XmlParser& xml) {
  const std::optional<Text> path = songs.dialogs().FileDialog(
      FileDialogMode::Open, StartFolder(songs, folder), kImportFilter, 1, kImportTitle);
  // A cancel or blank name returns before the remembered folder changes.
  if (!path || IsBlank(*path)) return;
  RememberFolder(*path, folder);
  songs.dialogs().SetHourglass(true);
  const ImportResult result = ImportChartFile(*path, xml);
  // Songs are added only when the reader reported no error; either failure ends in the same
  // message box.
  const Text error = result.error.empty() ? AddImportedSongs(songs, result.songs) : result.error;
  // The hourglass is turned off before any box is shown.
  songs.dialogs().SetHourglass(false);
  if (!error.empty()) {
    Tell(songs, error);
    return;
  }
  songs.dialogs().ReportBox(ImportSummary(result), ImportDetails(result), kAppCaption);
}

ExportFormat ExportFormatOf(Text& path, int chosenFilter) {
  // Only the file part is compared, in upper case, so "Set.Mid" counts as MIDI whatever filter was
  // chosen.
  const Text name = UpperAscii(FileOfPath(path));
  if (name.ends_with(U".MID") || name.ends_with(U".MIDI")) return ExportFormat::Midi;
  if (name.ends_with(U".MUSICXML") || name.ends_with(U".XML")) return ExportFormat::MusicXml;
  for (const char32_t* extension : {U".CHO", U".CHORDPRO", U".CHOPRO", U".PRO"})
    if (name.ends_with(extension)) return ExportFormat::ChordPro;
  const ExportFormat format = chosenFilter == kMidiFilter       ? ExportFormat::Midi
                              : chosenFilter == kMusicXmlFilter ? ExportFormat::MusicXml
                                                                : ExportFormat::ChordPro;
  // Only a name with no dot gets the filter's extension: "set" under the MusicXML filter becomes
  // "set.musicxml", while "set.txt" is written as the filter's format unchanged.
  if (name.find(U'.') == Text::npos) {
    path += format == ExportFormat::Midi       ? U".mid"
            : format == ExportFormat::MusicXml ? U".musicxml"
                                               : U".cho";
  }
  return format;
}

std::optional<Text> ExportChartsCommand(
    SongCollection& songs, std::string& folder,
    const std::function<Outcome(const Text& path)>& exportMidi) {
  // Starts on the ChordPro filter, the same one the dialog opens on.
  int chosenFilter = kChordProFilter;
  std::optional<Text> path =
      songs.dialogs().FileDialog(FileDialogMode::Save, StartFolder(songs, folder), kExportFilter,
                                 kChordProFilter, kExportTitle, &chosenFilter);
  if (!path || IsBlank(*path)) return std::nullopt;
  RememberFolder(*path, folder);
  Outcome written = Outcome::Done();
  // May append an extension to *path, so the path returned is the one actually written.
  const ExportFormat format = ExportFormatOf(*path, chosenFilter);
  if (format == ExportFormat::Midi) {
    written = exportMidi(*path);
  } else if (format == ExportFormat::MusicXml) {
    // A current song below 1 counts as song 1; an index past the end writes an empty song.
    const size_t current = static_cast<size_t>(std::max<int16_t>(songs.CurrentSong, 1));
    const SongRecord song = current < songs.Songs.size() ? songs.Songs[current] : SongRecord();
    written = ReplaceFileBytes(*path, MusicXmlText(song));
  } else {
    songs.dialogs().SetHourglass(true);
    // Only ChordPro writes the whole collection, as UTF-8; MusicXML writes the current song alone.
    written = ReplaceFileBytes(*path, ToUtf8(ChordProText(LiveSongs(songs))));
    songs.dialogs().SetHourglass(false);
  }
  // The failure is reported here, so a caller gets nothing back for both a cancel and a failure.
  if (written.failed()) {
    Tell(songs, written.message());
    return std::nullopt;
  }
  return path;
}

}  // namespace vamplet
