// The set list of an evening: the songs of the collection in playing order, and the steps
// of "Next song" and "Previous song".
#pragma once

#include <cstdint>
#include <vector>

#include "core/text.h"
#include "songs/song_collection.h"

namespace vamplet {

// Entries are titles, as the file keeps them: a title held by several songs names the first
// of them in the song list (the one with the lowest number). A title may stand more than once,
// for a song played again later in the evening; stepping keeps its place among the entries.
class SetList {
 public:
  bool empty() const { return titles_.empty(); }
  const std::vector<Text>& titles() const { return titles_; }
  // A new order; the place of the last step is forgotten.
  void SetTitles(std::vector<Text> titles);
  // Takes out the entries whose title no song of `songs` holds any more (a song deleted);
  // true when some went.
  bool DropMissingSongs(SongCollection& songs);

  // The song `direction` (+1 or -1) entries away from the current song, or 0 at either end
  // of the list. From a song that is not in the list, Next goes to the first entry and
  // Previous to the last. Entries whose title no song holds any more are passed over.
  int16_t Step(SongCollection& songs, int direction);
  // The entry (0-based) the current song stands at: the one last stepped to when it still
  // names the song, else the first that does; -1 when the song is not in the list.
  int CurrentEntry(SongCollection& songs) const;

 private:
  std::vector<Text> titles_;
  // The entry last stepped to, so that a title listed twice steps on from the right one.
  int position_ = -1;
};

// The song of the sorted song list `direction` places away from the current song, or 0 at
// either end of it.
int16_t StepSongList(SongCollection& songs, int direction);

// The first song, in song list order, whose title is `title`; 0 when none.
int16_t FindSongByTitle(const SongCollection& songs, const Text& title);

}  // namespace vamplet
