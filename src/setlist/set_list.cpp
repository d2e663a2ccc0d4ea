// Stepping through the set list and through the sorted song list.
#include "setlist/set_list.h"

#include "songs/song_editor.h"

namespace vamplet {

void SetList::SetTitles(std::vector<Text> titles) {
  titles_ = std::move(titles);
  position_ = -1;
}

bool SetList::DropMissingSongs(SongCollection& songs) {
  const size_t before = titles_.size();
  std::erase_if(titles_, [&songs](const Text& title) { return FindSongByTitle(songs, title) == 0; });
  if (titles_.size() == before) return false;
  position_ = -1;
  return true;
}

int16_t SetList::Step(SongCollection& songs, int direction) {
  const int count = static_cast<int>(titles_.size());
  if (count == 0) return 0;
  const int from = CurrentEntry(songs);
  int next = from >= 0 ? from + direction : (direction > 0 ? 0 : count - 1);
  for (; next >= 0 && next < count; next += direction) {
    if (const int16_t song = FindSongByTitle(songs, titles_[next]); song != 0) {
      position_ = next;
      return song;
    }
  }
  return 0;
}

int SetList::CurrentEntry(SongCollection& songs) const {
  const SongRecord* current = songs.Current();
  if (current == nullptr) return -1;
  const int count = static_cast<int>(titles_.size());
  if (position_ >= 0 && position_ < count && titles_[position_] == current->Title) return position_;
  for (int i = 0; i < count; ++i)
    if (titles_[i] == current->Title) return i;
  return -1;
}

int16_t StepSongList(SongCollection& songs, int direction) {
  const std::vector<SongListEntry> list = SongEditor(songs).BuildSongList();
  const SongRecord* current = songs.Current();
  if (current == nullptr || list.empty()) return 0;
  const int next = current->ListIndex + direction;
  if (next < 0 || next >= static_cast<int>(list.size())) return 0;
  return list[next].Index;
}

int16_t FindSongByTitle(const SongCollection& songs, const Text& title) {
  const int last = std::min<int>(songs.SongCount, static_cast<int>(songs.Songs.size()) - 1);
  for (int i = 1; i <= last; ++i)
    if (!songs.Songs[i].Deleted && songs.Songs[i].Title == title) return static_cast<int16_t>(i);
  return 0;
}

}  // namespace vamplet
