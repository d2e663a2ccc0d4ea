// File > Import... and File > Export...: charts in other formats into and out of the collection.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "songs/song_collection.h"
#include "songs/song_record.h"

namespace vamplet {

// Adds `imported` after the collection's songs (in place of the empty song of a new,
// unchanged collection), marks the collection changed and shows the first song added. Returns an
// empty text, or, with nothing added, why they do not fit.
Text AddImportedSongs(SongCollection& songs, const std::vector<SongRecord>& imported);

// Both dialogs open in `folder` (UTF-8), the folder of the last file imported or exported,
// or in the chord file folder while it is empty; the folder of the file chosen goes there.

// Asks for a ChordPro, text or iReal Pro link file and adds its songs. A file that cannot be
// read adds nothing and says why; chords played as a nearer type are listed afterwards.
void ImportChartsCommand(SongCollection& songs, std::string& folder);

// Asks for a file name and writes the collection there as ChordPro, or, for a name ending in
// ".mid", the current song's performance as a MIDI file through `exportMidi`. Returns the
// path written; nothing after a cancel or a failure, which it has reported.
std::optional<Text> ExportChartsCommand(SongCollection& songs, std::string& folder,
                                        const std::function<Outcome(const Text& path)>& exportMidi);

}  // namespace vamplet
