// The import and export commands of the File menu, through the dialog seam.
#include "interchange/import_commands.h"

#include <optional>

#include "chordfile/chord_file.h"
#include "core/safe_file.h"
#include "interchange/chart_import.h"
#include "interchange/chordpro_writer.h"

namespace vamplet {

namespace {

const Text kImportFilter =
    U"Chord Charts (*.cho, *.chordpro, *.chopro, *.pro, *.txt, *.html)|"
    U"*.cho;*.chordpro;*.chopro;*.pro;*.txt;*.html;*.htm|All Files (*.*)|*.*";
const Text kExportFilter =
    U"ChordPro Files (*.cho)|*.cho|MIDI File of the Current Song (*.mid)|*.mid|All Files (*.*)|*.*";
constexpr int kChordProFilter = 1;
constexpr int kMidiFilter = 2;

void Tell(SongCollection& songs, const Text& message) {
  songs.dialogs().MessageBox(message, kAppCaption, MsgButtons::Ok, MsgIcon::None);
}

}  // namespace

Text AddImportedSongs(SongCollection& songs, const std::vector<SongRecord>& imported) {
  if (imported.empty()) return {};
  if (static_cast<size_t>(std::max<int16_t>(songs.SongCount, 0)) + imported.size() >
      static_cast<size_t>(kMaxSongCapacity)) {
    return U"The " + NumberText(static_cast<long>(imported.size())) +
           U" songs do not fit: a collection holds at most 32700 songs. Nothing was added; "
           U"start a new chord file for them.";
  }
  // The one empty song of a new, unchanged collection is a placeholder, not a song to keep.
  if (songs.SongCount == 1 && !songs.FileChanged && songs.Songs.size() > 1) {
    const SongRecord& only = songs.Songs[1];
    if (IsBlank(only.Title) && IsBlank(only.Composer) && IsBlank(only.SongText)) {
      songs.SongCount = 0;
    }
  }
  const int16_t first = static_cast<int16_t>(songs.SongCount + 1);
  for (const SongRecord& record : imported) {
    if (songs.SongCount >= songs.SongCapacity) songs.Grow();
    songs.SongCount = static_cast<int16_t>(songs.SongCount + 1);
    SongRecord& song = songs.Songs[static_cast<size_t>(songs.SongCount)];
    song = record;
    song.Deleted = false;
    song.ListIndex = 0;
  }
  songs.MarkChanged();
  songs.display().DiscardSelectionList();
  songs.CurrentSong = first;
  songs.ShowSong();
  return {};
}

void ImportChartsCommand(SongCollection& songs) {
  Settings& settings = songs.settings();
  const std::optional<Text> path = songs.dialogs().FileDialog(
      FileDialogMode::Open, TrimSpaces(settings.ChordFileDir), kImportFilter, 1);
  if (!path || IsBlank(*path)) return;
  songs.dialogs().SetHourglass(true);
  const ImportResult result = ImportChartFile(*path);
  const Text error = result.error.empty() ? AddImportedSongs(songs, result.songs) : result.error;
  songs.dialogs().SetHourglass(false);
  if (!error.empty()) {
    Tell(songs, error);
    return;
  }
  songs.dialogs().ReportBox(ImportSummary(result), ImportDetails(result), kAppCaption);
}

ExportFormat ExportFormatOf(Text& path, int chosenFilter) {
  const Text name = UpperAscii(FileOfPath(path));
  if (name.ends_with(U".MID") || name.ends_with(U".MIDI")) return ExportFormat::Midi;
  for (const char32_t* extension : {U".CHO", U".CHORDPRO", U".CHOPRO", U".PRO"})
    if (name.ends_with(extension)) return ExportFormat::ChordPro;
  const ExportFormat format =
      chosenFilter == kMidiFilter ? ExportFormat::Midi : ExportFormat::ChordPro;
  if (name.find(U'.') == Text::npos) path += format == ExportFormat::Midi ? U".mid" : U".cho";
  return format;
}

void ExportChartsCommand(SongCollection& songs,
                         const std::function<Outcome(const Text& path)>& exportMidi) {
  int chosenFilter = kChordProFilter;
  std::optional<Text> path =
      songs.dialogs().FileDialog(FileDialogMode::Save, TrimSpaces(songs.settings().ChordFileDir),
                                 kExportFilter, kChordProFilter, &chosenFilter);
  if (!path || IsBlank(*path)) return;
  if (ExportFormatOf(*path, chosenFilter) == ExportFormat::Midi) {
    const Outcome written = exportMidi(*path);
    if (written.failed()) Tell(songs, written.message());
    return;
  }
  songs.dialogs().SetHourglass(true);
  const Outcome written = ReplaceFileBytes(*path, ToUtf8(ChordProText(LiveSongs(songs))));
  songs.dialogs().SetHourglass(false);
  if (written.failed()) Tell(songs, written.message());
}

}  // namespace vamplet
