// Remembering the song on display and finding it again in the chord file.
#include "songs/last_song.h"

namespace vamplet {

namespace {

std::string ChordFileOf(SongCollection& songs) {
  return ToUtf8(TrimSpaces(songs.settings().ChordFileName));
}

bool IsLive(const SongCollection& songs, int index) {
  return index >= 1 && index <= songs.SongCount &&
         static_cast<size_t>(index) < songs.Songs.size() && !songs.Songs[index].Deleted;
}

}  // namespace

void RememberShownSong(SongCollection& songs, Preferences& preferences) {
  const std::string file = ChordFileOf(songs);
  const SongRecord* song = songs.Current();
  if (file.empty() || song == nullptr) {
    preferences.lastSongFile.clear();
    preferences.lastSongTitle.clear();
    preferences.lastSongNumber = 0;
    return;
  }
  preferences.lastSongFile = file;
  preferences.lastSongTitle = ToUtf8(song->Title);
  preferences.lastSongNumber = songs.CurrentSong;
}

bool ShowRememberedSong(SongCollection& songs, const Preferences& preferences) {
  const std::string file = ChordFileOf(songs);
  if (file.empty() || file != preferences.lastSongFile) return false;
  const Text title = FromUtf8(preferences.lastSongTitle);
  int found = 0;
  if (IsLive(songs, preferences.lastSongNumber) &&
      songs.Songs[preferences.lastSongNumber].Title == title) {
    found = preferences.lastSongNumber;
  } else {
    for (int i = 1; i <= songs.SongCount && found == 0; ++i)
      if (IsLive(songs, i) && songs.Songs[i].Title == title) found = i;
  }
  if (found == 0) return false;
  songs.CurrentSong = static_cast<int16_t>(found);
  songs.ShowSong();
  return true;
}

}  // namespace vamplet
