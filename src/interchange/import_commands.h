// File > Import... and File > Export...: charts in other formats into and out of the collection.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "interchange/xml_tree.h"
#include "songs/song_collection.h"
#include "songs/song_record.h"

namespace vamplet {

// Adds `imported` after the collection's songs (in place of the empty song of a new,
// unchanged collection), marks the collection changed and shows the first song added. Returns an
// empty text, or, with nothing added, why they do not fit.
Text AddImportedSongs(SongCollection& songs, const std::vector<SongRecord>& imported);

// Both dialogs open in `folder` (UTF-8), the folder of the last file imported or exported,
// or in the chord file folder while it is empty; the folder of the file chosen goes there.

// Asks for a ChordPro, text, iReal Pro link or MusicXML file (read through `xml`) and adds
// its songs. A file that cannot be
// read adds nothing and says why; otherwise one box reports how many songs came in, with what
// was left out and the chords played as a near type in its details. The dialog starts in
// `folder` (the chord file folder when empty), which then holds the folder chosen.
void ImportChartsCommand(SongCollection& songs, std::string& folder, const XmlParser& xml = {});

enum class ExportFormat { ChordPro, Midi, MusicXml };
// The format of an export to `path`, chosen in the dialog with its filter `chosenFilter`
// (1-based): a name's own extension of either format decides, else the filter (the ChordPro
// one for "All Files"), whose extension a name without any then gets.
ExportFormat ExportFormatOf(Text& path, int chosenFilter);

// Asks for a file name and writes the collection there as ChordPro, the current song as
// MusicXML, or the current song's performance as a MIDI file through `exportMidi`, as
// ExportFormatOf decides. Returns the
// path written; nothing after a cancel or a failure, which it has reported.
std::optional<Text> ExportChartsCommand(SongCollection& songs, std::string& folder,
                                        const std::function<Outcome(const Text& path)>& exportMidi);

}  // namespace vamplet
