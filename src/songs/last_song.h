// The song on display at the end of a run, kept in the preferences and shown at the next start.
#pragma once

#include "settings/preferences.h"
#include "songs/song_collection.h"

namespace vamplet {

// Notes the song on display and the chord file it belongs to; a collection without a file
// name has nothing to find again.
void RememberShownSong(SongCollection& songs, Preferences& preferences);

// When `songs` was read from the remembered chord file, shows the remembered song: the song of
// its number while that still has its title, else the first song of that title, since the
// file may have been edited since. False, with the display left alone, when none fits.
bool ShowRememberedSong(SongCollection& songs, const Preferences& preferences);

}  // namespace vamplet
