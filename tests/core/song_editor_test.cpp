// Tests of change tracking, the Song menu and the sorted song selection list.
#include "songs/song_editor.h"

#include <gtest/gtest.h>

#include "fakes/fake_dialogs.h"
#include "fakes/fake_song_display.h"

namespace vamplet {
namespace {

// A display whose boxes raise the editor's change handlers, as the real windows do.
class WiredDisplay : public test::FakeSongDisplay {
 public:
  // This stays null until the fixture wires it. Each setter updates the fake's own record first
  // and then raises the editor's matching handler, as the windows do when their text is set.
  SongEditor* editor = nullptr;
  void SetTitleBox(const Text& t) override {
    FakeSongDisplay::SetTitleBox(t);
    if (editor) editor->TitleEdited(t);
  }
  void SetSongBox(const Text& t) override {
    FakeSongDisplay::SetSongBox(t);
    if (editor) editor->ChartEdited(t);
  }
  void SetComposerBox(const Text& t) override {
    FakeSongDisplay::SetComposerBox(t);
    if (editor) editor->ComposerEdited(t);
  }
  void SetStyleBox(const Text& t) override {
    FakeSongDisplay::SetStyleBox(t);
    if (editor) editor->StyleEdited(t);
  }
  void SetInfoBox(const Text& t) override {
    FakeSongDisplay::SetInfoBox(t);
    if (editor) editor->InfoEdited(t);
  }
};

struct EditorFixture {
  Settings settings;
  WiredDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs{settings, display, dialogs};
  SongEditor editor{songs};

  // The display is wired only after both the display and the editor exist, since the display is
  // built before the editor.
  EditorFixture() { display.editor = &editor; }

  // One song per title; a title of "-" makes a deleted song.
  void Songs(std::initializer_list<const char32_t*> titles) {
    songs.NewChordFile();
    int i = 0;
    for (const char32_t* t : titles) {
      if (++i > 1) songs.AddSong();
      songs.Songs[i].Title = t;
      songs.Songs[i].Deleted = Text(t) == U"-";
    }
    // Setting up the songs marks the file changed, so each test starts from an unchanged file.
    songs.MarkUnchanged();
  }
};

TEST(SongEditorTest, EachBoxMarksChangesByExactComparison) {
  // The handlers and fields are taken as member pointers so one loop checks all five boxes.
  struct Box {
    const char* name;
    void (SongEditor::*handler)(const Text&);
    Text SongRecord::*field;
  } boxes[] = {
      {"Title", &SongEditor::TitleEdited, &SongRecord::Title},
      {"Composer", &SongEditor::ComposerEdited, &SongRecord::Composer},
      {"Style", &SongEditor::StyleEdited, &SongRecord::Style},
      {"Info", &SongEditor::InfoEdited, &SongRecord::Info},
      {"Song", &SongEditor::ChartEdited, &SongRecord::SongText},
  };
  struct Edit {
    Text before;
    Text box;
    bool changed;
  } edits[] = {
      {U"Waltz", U"Waltz", false},   {U"Waltz", U"Waltz!", true}, {U"", U"x", true},
      {U"Waltz", U"waltz", true},  // a change of case counts
      {U"a\r\nb", U"a\r\nb", false},
  };
  for (const Box& box : boxes) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(box.name) + " <- " + ToUtf8(edit.box));
      EditorFixture f;
      f.Songs({U"song"});
      // The field is set directly so the handler alone decides whether the file counts as changed.
      f.songs.Songs[1].*box.field = edit.before;
      (f.editor.*box.handler)(edit.box);
      EXPECT_EQ(f.songs.FileChanged(), edit.changed);
      // The field takes the box's text even when the comparison found no change.
      EXPECT_EQ(f.songs.Songs[1].*box.field, edit.box);
    }
  }
}

TEST(SongEditorTest, TitleChangeDiscardsTheListEvenWhenEqual) {
  EditorFixture f;
  f.Songs({U"same"});
  const int discards = f.display.discards;
  // An equal title still discards the list, while a Composer edit does not, so the count rises by
  // one in total.
  f.editor.TitleEdited(U"same");
  f.editor.ComposerEdited(U"other");
  EXPECT_EQ(f.display.discards, discards + 1);
}

TEST(SongEditorTest, ShowingAnotherSongThroughTheBoxesLeavesFileChangedAlone) {
  EditorFixture f;
  f.Songs({U"one", U"two"});
  f.songs.Songs[1] = {U"one", U"me", 3, 90, U"Waltz", U"x", U".C|", false, 0};
  f.songs.CurrentSong = 1;
  // ShowSong writes the boxes, and through WiredDisplay each write calls a handler. The text is
  // equal to song 1's own, so nothing counts as changed and song 2 is untouched.
  f.songs.ShowSong();
  EXPECT_FALSE(f.songs.FileChanged());
  EXPECT_EQ(f.songs.Songs[2].Title, U"two");
  EXPECT_EQ(f.songs.Songs[1].Style, U"Waltz");
}

TEST(SongEditorTest, EditsWithoutAnySongDoNothing) {
  EditorFixture f;
  f.editor.TitleEdited(U"typed");
  f.editor.ChartEdited(U"typed");
  f.editor.DeleteSong();
  EXPECT_FALSE(f.songs.FileChanged());
  EXPECT_EQ(f.songs.SongCount, 0);
  EXPECT_TRUE(f.editor.BuildSongList().empty());
}

TEST(SongEditorTest, DeletingASongThatHoldsAnythingAsksFirst) {
  EditorFixture f;
  f.Songs({U"Blue song", U"b"});
  f.songs.CurrentSong = 1;
  // The fake dialogs answer No unless answers are given, so the song stays and nothing changes.
  f.editor.DeleteSong();  // answered No
  ASSERT_EQ(f.dialogs.messages.size(), 1u);
  EXPECT_EQ(f.dialogs.messages[0].text,
            U"Delete the song \"Blue song\"? It cannot be brought back.");
  EXPECT_EQ(f.dialogs.messages[0].buttons, MsgButtons::YesNoDefaultNo);
  EXPECT_FALSE(f.songs.Songs[1].Deleted);
  EXPECT_EQ(f.songs.CurrentSong, 1);
  EXPECT_FALSE(f.songs.FileChanged());

  f.dialogs.answers = {MsgAnswer::Yes};
  f.editor.DeleteSong();
  EXPECT_TRUE(f.songs.Songs[1].Deleted);
  // Once deleted, the current song moves on to the next remaining song.
  EXPECT_EQ(f.songs.CurrentSong, 2);
  EXPECT_TRUE(f.songs.FileChanged());
}

TEST(SongEditorTest, SongMenuAddsAndDeletesAnEmptySongWithoutAsking) {
  EditorFixture f;
  f.Songs({U"a", U"b"});
  f.editor.AddSong();
  EXPECT_EQ(f.songs.SongCount, 3);
  EXPECT_EQ(f.songs.CurrentSong, 3);
  // A song holding nothing is deleted with no question. Song 3 was the last, so the current song
  // wraps to 1.
  f.editor.DeleteSong();
  EXPECT_TRUE(f.songs.Songs[3].Deleted);
  EXPECT_EQ(f.songs.CurrentSong, 1);
  EXPECT_TRUE(f.dialogs.messages.empty());
  EXPECT_TRUE(f.songs.FileChanged());
}

TEST(SongEditorTest, SongListIsSortedIgnoringCaseWithoutDeletedSongs) {
  struct Case {
    const char* name;
    std::initializer_list<const char32_t*> titles;
    std::vector<int16_t> order;  // item data of the entries, top to bottom
  } cases[] = {
      {"case ignored, deleted left out", {U"b", U"A", U"-", U"c"}, {2, 1, 4}},
      {"empty title first", {U"x", U""}, {2, 1}},
      {"equal titles in index order", {U"Song", U"song", U"SONG"}, {1, 2, 3}},
      {"prefix before longer", {U"ab", U"A"}, {2, 1}},
      {"accented letters fold", {U"\u00e9b", U"\u00c9a", U"\u0416", U"\u0436a"}, {2, 1, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    f.Songs(c.titles);
    const std::vector<SongListEntry> list = f.editor.BuildSongList();
    std::vector<int16_t> order;
    for (const SongListEntry& e : list) {
      order.push_back(e.Index);
      EXPECT_EQ(e.Title, f.songs.Songs[e.Index].Title);
    }
    EXPECT_EQ(order, c.order);
    // Each listed song's ListIndex is set to its position in the list.
    for (size_t p = 0; p < list.size(); ++p)
      EXPECT_EQ(f.songs.Songs[list[p].Index].ListIndex, int16_t(p));
  }
}

TEST(SongEditorTest, EditedTitleTakesItsNewPlaceInTheNextList) {
  EditorFixture f;
  f.Songs({U"a", U"b", U"c"});
  f.songs.CurrentSong = 1;
  // Renaming song 1 to z moves it to the end of the next list, at position 2.
  f.editor.TitleEdited(U"z");
  const std::vector<SongListEntry> list = f.editor.BuildSongList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.back().Title, U"z");
  EXPECT_EQ(f.songs.Songs[1].ListIndex, 2);
}

}  // namespace
}  // namespace vamplet
