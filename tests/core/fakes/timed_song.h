// A song of the given measure and tempo, the rest of its record empty, for one-song runs.
#pragma once

#include <cstdint>

#include "songs/song_record.h"

namespace vamplet::test {

inline SongRecord TimedSong(int16_t beats, int16_t tempo) {
  SongRecord song;
  song.Beats = beats;
  song.Tempo = tempo;
  return song;
}

}  // namespace vamplet::test
