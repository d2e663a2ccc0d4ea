// Tests of the song collection: starting, growing, adding, deleting and showing songs.
#include "songs/song_collection.h"

#include <gtest/gtest.h>

#include <set>

#include "fakes/fake_dialogs.h"
#include "fakes/fake_song_display.h"

namespace vamplet {
namespace {

// Songs are indexed from 1 to SongCapacity, so the vector has one more entry than the capacity
// (101 for 100).
struct CollectionFixture {
  Settings settings;
  test::FakeSongDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs{settings, display, dialogs};

  // Songs 1..count titled "1", "2", ...; the ones in `deleted` marked deleted.
  void Fill(int count, std::set<int> deleted = {}) {
    // NewChordFile already makes song 1, so AddSong is called only from the second song on.
    songs.NewChordFile();
    for (int i = 1; i <= count; ++i) {
      if (i > 1) songs.AddSong();
      songs.Songs[i].Title = NumberText(i);
    }
    // Songs are marked deleted after all are added, so each deleted song still holds its title.
    for (int i : deleted) songs.Songs[i].Deleted = true;
  }
};

TEST(SongCollectionTest, NewChordFileStartsOneEmptySongAndKeepsFileChanged) {
  CollectionFixture f;
  // 250 songs make the capacity grow past 100 before the reset.
  f.Fill(250);
  f.settings.ChordFileName = U"/songs/old.crd";
  // A non-UTF-8 encoding is set so the test can show that NewChordFile sets it back to Utf8.
  f.songs.Encoding = TextEncoding::Windows1252;
  f.songs.MarkChanged();
  const int discards = f.display.discards;

  f.songs.NewChordFile();

  EXPECT_EQ(f.songs.SongCapacity, 100);
  EXPECT_EQ(f.songs.Songs.size(), 101u);
  EXPECT_EQ(f.songs.SongCount, 1);
  EXPECT_EQ(f.songs.CurrentSong, 1);
  const SongRecord& song = f.songs.Songs[1];
  EXPECT_EQ(song.Title, U"");
  EXPECT_EQ(song.Beats, 4);
  EXPECT_EQ(song.Tempo, 120);
  EXPECT_TRUE(f.settings.ChordFileName.empty());
  // A new chord file that has not been saved counts as changed.
  EXPECT_TRUE(f.songs.FileChanged());
  EXPECT_EQ(f.songs.Encoding, TextEncoding::Utf8);
  // The displayed song list is discarded exactly once.
  EXPECT_EQ(f.display.discards, discards + 1);
  EXPECT_EQ(f.display.title, U"");
  EXPECT_EQ(f.display.beats, U"4");
}

TEST(SongCollectionTest, AddSongGrowsByHundredKeepingEveryRecord) {
  CollectionFixture f;
  f.Fill(100);
  // The collection is marked unchanged so the check below shows that AddSong marks it changed.
  f.songs.MarkUnchanged();
  ASSERT_EQ(f.songs.SongCapacity, 100);

  // The 101st song does not fit in capacity 100, so the collection grows by a hundred to 200 and
  // every earlier record is kept.
  EXPECT_TRUE(f.songs.AddSong());

  EXPECT_EQ(f.songs.SongCapacity, 200);
  EXPECT_EQ(f.songs.Songs.size(), 201u);
  EXPECT_EQ(f.songs.SongCount, 101);
  EXPECT_EQ(f.songs.CurrentSong, 101);
  for (int i = 1; i <= 100; ++i) ASSERT_EQ(f.songs.Songs[i].Title, NumberText(i));
  EXPECT_EQ(f.songs.Songs[101].Title, U"");
  EXPECT_EQ(f.songs.Songs[101].Tempo, 120);
  EXPECT_TRUE(f.songs.FileChanged());
  EXPECT_EQ(f.display.calls.back(), U"Focus");
}

TEST(SongCollectionTest, AddSongToFullCollectionTellsTheUserAndChangesNothing) {
  CollectionFixture f;
  f.songs.NewChordFile();
  // The collection is made full by sizing the fields directly, without adding songs one by one.
  f.songs.Songs.resize(kMaxSongCapacity + 1);
  f.songs.SongCapacity = kMaxSongCapacity;
  f.songs.SongCount = kMaxSongCapacity;
  f.songs.CurrentSong = 5;
  f.songs.MarkUnchanged();
  const int discards = f.display.discards;

  EXPECT_FALSE(f.songs.AddSong());

  ASSERT_EQ(f.dialogs.messages.size(), 1u);
  // rfind at position 0 returning 0 means the message starts with this text.
  EXPECT_EQ(f.dialogs.messages[0].text.rfind(U"The collection is full: it holds 32700 songs", 0),
            0u);
  EXPECT_EQ(f.songs.SongCount, kMaxSongCapacity);
  EXPECT_EQ(f.songs.SongCapacity, kMaxSongCapacity);
  EXPECT_EQ(f.songs.CurrentSong, 5);
  EXPECT_FALSE(f.songs.FileChanged());
  EXPECT_EQ(f.display.discards, discards);
  // Grow also refuses at the maximum, which is why AddSong changed nothing.
  EXPECT_FALSE(f.songs.Grow());
}

TEST(SongCollectionTest, DeleteSongMovesToTheNextRemainingSong) {
  struct Case {
    const char* name;
    int count;
    std::set<int> deleted;
    int current;
    int expectedCurrent;
    int expectedCount;
  } cases[] = {
      {"next in index order", 3, {}, 1, 2, 3},
      {"skips deleted songs", 4, {2, 3}, 1, 4, 4},
      {"wraps to the start", 3, {1}, 3, 2, 3},
      {"only song starts over", 1, {}, 1, 1, 1},
      {"last remaining starts over", 3, {1, 2}, 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollectionFixture f;
    f.Fill(c.count, c.deleted);
    f.songs.CurrentSong = static_cast<int16_t>(c.current);
    f.songs.MarkUnchanged();

    f.songs.DeleteSong();

    EXPECT_EQ(f.songs.CurrentSong, c.expectedCurrent);
    EXPECT_EQ(f.songs.SongCount, c.expectedCount);
    // Whatever case applies, the song left current is never a deleted one, and its title is what
    // the display shows.
    EXPECT_FALSE(f.songs.Current()->Deleted);
    EXPECT_TRUE(f.songs.FileChanged());
    EXPECT_EQ(f.display.title, f.songs.Current()->Title);
  }
}

TEST(SongCollectionTest, StartingOverLeavesOldRecordsBehindUntilAddSongReusesThem) {
  CollectionFixture f;
  // Songs 1 and 2 are deleted, so deleting song 3 leaves none and the collection starts over.
  f.Fill(3, {1, 2});
  f.songs.Songs[2].ListIndex = 7;
  f.songs.CurrentSong = 3;

  f.songs.DeleteSong();
  ASSERT_EQ(f.songs.SongCount, 1);
  // Starting over clears only slot 1, so slot 2 still holds the old song's title.
  EXPECT_EQ(f.songs.Songs[1].Title, U"");
  EXPECT_EQ(f.songs.Songs[2].Title, U"2");

  // AddSong reuses slot 2 by clearing it. Its ListIndex of 7 survives because clearing keeps the
  // ListIndex.
  f.songs.AddSong();
  EXPECT_EQ(f.songs.CurrentSong, 2);
  EXPECT_EQ(f.songs.Songs[2].Title, U"");
  EXPECT_FALSE(f.songs.Songs[2].Deleted);
  EXPECT_EQ(f.songs.Songs[2].ListIndex, 7);
}

TEST(SongCollectionTest, ShowSongWritesTheBoxesInOrderThenFocusesTheTitle) {
  CollectionFixture f;
  f.songs.NewChordFile();
  SongRecord& song = f.songs.Songs[1];
  // The fields, in order, are Title, Composer, Beats, Tempo, Style, Info, SongText, Deleted and
  // ListIndex. Beats of -3 and Tempo of 32767 show that the numbers are displayed as they stand.
  song = {U"Title", U"Composer", -3, 32767, U"Style", U"Info", U".C|\r\nla", false, 0};
  // The calls made by NewChordFile are cleared so the order below holds only ShowSong's own calls.
  f.display.calls.clear();
  f.songs.MarkUnchanged();

  f.songs.ShowSong();

  const std::vector<Text> order{U"Title", U"Song", U"Composer", U"Beats",
                                U"Style", U"Info", U"Tempo",    U"Focus"};
  EXPECT_EQ(f.display.calls, order);
  EXPECT_EQ(f.display.beats, U"-3");
  EXPECT_EQ(f.display.tempo, U"32767");
  EXPECT_EQ(f.display.song, U".C|\r\nla");
  EXPECT_FALSE(f.songs.FileChanged());
}

TEST(SongCollectionTest, WithoutSongsOnlyAddSongDoesAnything) {
  CollectionFixture f;
  // A collection that no chord file was started for has no current song.
  EXPECT_EQ(f.songs.Current(), nullptr);
  f.songs.ShowSong();
  f.songs.DeleteSong();
  f.songs.ClearSong(1);
  EXPECT_TRUE(f.display.calls.empty());
  EXPECT_FALSE(f.songs.FileChanged());

  // AddSong on an empty collection sets up the first capacity of 100 and one song.
  EXPECT_TRUE(f.songs.AddSong());
  EXPECT_EQ(f.songs.SongCount, 1);
  EXPECT_EQ(f.songs.SongCapacity, 100);
  ASSERT_NE(f.songs.Current(), nullptr);
  EXPECT_EQ(f.songs.Current()->Tempo, 120);
}

TEST(SongCollectionTest, ClearSongResetsFieldsButNotListIndex) {
  CollectionFixture f;
  f.songs.NewChordFile();
  // Every field is set to a value other than its default, so each reset can be seen.
  f.songs.Songs[1] = {U"a", U"b", 3, 90, U"c", U"d", U"e", true, 7};
  f.songs.ClearSong(1);
  const SongRecord& s = f.songs.Songs[1];
  EXPECT_EQ(s.Title + s.Composer + s.Style + s.Info + s.SongText, U"");
  EXPECT_EQ(s.Beats, 4);
  EXPECT_EQ(s.Tempo, 120);
  EXPECT_FALSE(s.Deleted);
  EXPECT_EQ(s.ListIndex, 7);
}

}  // namespace
}  // namespace vamplet
