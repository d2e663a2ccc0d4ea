// Set lists: the file beside the chord file, opening it with the chord file, and the steps of
// Next song / Previous song through the set list and through the sorted song list.
#include "setlist/set_list.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless_seams.h"
#include "fakes/fake_dialogs.h"
#include "fakes/temp_dir.h"
#include "player/play_recorder.h"
#include "player/virtual_clock.h"
#include "setlist/set_list_file.h"

namespace vamplet {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Songs 1..4 in file order; the sorted song list is Bye, Zugabe, Zugabe, Ärger (equal titles
// in file order, letters beyond ASCII after it).
constexpr std::string_view kChordFile =
    "T:Zugabe\r\n.C|\r\nT:Ärger im Café\r\n.D|\r\nT:Bye\r\n.E|\r\nT:Zugabe\r\n.F|\r\n";

struct Rig {
  Rig() {
    WriteBytes(dir.File("gig.crd"), std::string(kChordFile));
    dialogs.paths.push_back(dir.File("gig.crd"));
  }
  // File > Open on gig.crd, with `setList` (when given) beside it.
  void Open(std::optional<std::string> setList) {
    if (setList) WriteBytes(dir.File("gig.setlist"), *setList);
    engine.OpenFile();
  }
  std::vector<int16_t> Steps(int direction, int count) {
    std::vector<int16_t> songs;
    for (int i = 0; i < count; ++i) {
      songs.push_back(direction > 0 ? (engine.NextSong() ? engine.songs().CurrentSong : 0)
                                    : (engine.PreviousSong() ? engine.songs().CurrentSong : 0));
    }
    return songs;
  }

  test::TempDir dir;
  test::FakeDialogs dialogs;
  VirtualClock clock;
  PlayRecorder recorder{clock, Text()};
  HeadlessSeams headless;
  Engine engine{headless.For(recorder, recorder, clock, recorder, {.dialogs = &dialogs})};
};

TEST(SetListTest, FileRoundTripKeepsOrderRepeatsAndLettersBeyondAscii) {
  const std::vector<Text> titles{U"Ärger im Café", U"Zugabe", U"Ärger im Café", U"Śpiewaj ✓"};
  EXPECT_EQ(DecodeSetList(EncodeSetList(titles)), titles);
  // CR LF, a byte order mark, blank lines and spaces around a title are what editors leave.
  EXPECT_EQ(DecodeSetList("\xEF\xBB\xBF  Zugabe \r\n\r\n\xC3\x84rger im Caf\xC3\xA9\r\nBye"),
            (std::vector<Text>{U"Zugabe", U"Ärger im Café", U"Bye"}));

  EXPECT_EQ(SetListPath(U"/a/b.c/gig.crd"), U"/a/b.c/gig.setlist");
  EXPECT_EQ(SetListPath(U"/a/b.c/gig"), U"/a/b.c/gig.setlist");
  EXPECT_EQ(SetListPath(U"/a/.hidden"), U"/a/.hidden.setlist");
  EXPECT_EQ(SetListPath(U""), U"");

  Rig rig;
  rig.Open(std::nullopt);
  EXPECT_TRUE(rig.engine.setList().empty());
  rig.engine.ChangeSetList(titles);
  rig.engine.SaveFile();
  EXPECT_EQ(ReadBytes(rig.dir.File("gig.setlist")), EncodeSetList(titles));
  // Save as takes the set list along to the new name.
  rig.dialogs.paths.push_back(rig.dir.File("tour.crd"));
  rig.engine.SaveFileAs();
  EXPECT_EQ(ReadBytes(rig.dir.File("tour.setlist")), EncodeSetList(titles));
  // An empty set list leaves no file behind to be opened next time.
  rig.engine.ChangeSetList({});
  rig.engine.SaveFile();
  EXPECT_FALSE(std::filesystem::exists(rig.dir.path / "tour.setlist"));

  // A new chord file keeps its set list until its first save writes it beside it.
  rig.engine.NewFile();
  rig.engine.EditSong([&](SongEditor& editor, ValueDrag&) { editor.TitleEdited(U"Bye"); });
  rig.engine.ChangeSetList({U"Bye"});
  rig.dialogs.paths.push_back(rig.dir.File("new"));
  rig.engine.SaveFile();
  EXPECT_EQ(ReadBytes(rig.dir.File("new.setlist")), "Bye\n");
  EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST(SetListTest, TheSetListIsSavedWithTheChordFileAndLosesDeletedSongs) {
  Rig rig;
  rig.Open("Bye\nZugabe\nBye\n");
  const Text setListFile = rig.dir.File("gig.setlist");
  // OK in the set list dialog writes nothing by itself; it is a change of the collection.
  rig.engine.ChangeSetList({U"Zugabe", U"Bye", U"Zugabe"});
  EXPECT_EQ(ReadBytes(setListFile), "Bye\nZugabe\nBye\n");
  EXPECT_TRUE(rig.engine.songs().FileChanged());

  // A deleted song leaves the set list, every entry of it; a title that another song still
  // holds stays.
  rig.dialogs.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
  rig.engine.EditSongs([&](SongCollection& songs) { songs.CurrentSong = 3; });  // Bye
  rig.engine.DeleteSong();
  rig.engine.EditSongs([&](SongCollection& songs) {
    songs.CurrentSong = 1;
  });  // the first of two songs titled Zugabe
  rig.engine.DeleteSong();
  EXPECT_EQ(rig.engine.setList().titles(), (std::vector<Text>{U"Zugabe", U"Zugabe"}));
  EXPECT_EQ(ReadBytes(setListFile), "Bye\nZugabe\nBye\n");

  rig.engine.SaveFile();
  EXPECT_EQ(ReadBytes(setListFile), "Zugabe\nZugabe\n");
  EXPECT_FALSE(rig.engine.songs().FileChanged());
  // A save without a change of the set list leaves its file as it is.
  WriteBytes(setListFile, "edited elsewhere\n");
  rig.engine.EditSong([&](SongEditor& editor, ValueDrag&) { editor.TitleEdited(U"Renamed"); });
  rig.engine.SaveFile();
  EXPECT_EQ(ReadBytes(setListFile), "edited elsewhere\n");
  EXPECT_EQ(rig.dialogs.messages.size(), 2u);  // the two questions before deleting
}

TEST(SetListTest, OpeningTheChordFileOpensItsSetListAndReportsMissingTitlesOnce) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::vector<Text> kept;
    Text message;  // empty: no message
  } cases[] = {
      {"no set list", std::nullopt, {}, U""},
      {"all found", "Bye\nZugabe\n", {U"Bye", U"Zugabe"}, U""},
      {"one missing",
       "Bye\nYesterday\nZugabe\n",
       {U"Bye", U"Zugabe"},
       U"The set list \"gig.setlist\" names a song this chord file does not hold "
       U"(\"Yesterday\"), so the set list leaves it out."},
      {"two missing",
       "Yesterday\nBye\n\xC3\xA4rger im Caf\xC3\xA9\n",  // case counts: "ärger" is not "Ärger"
       {U"Bye"},
       U"The set list \"gig.setlist\" names 2 songs this chord file does not hold "
       U"(\"Yesterday\", \"ärger im Café\"), so the set list leaves them out."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Open(c.file);
    EXPECT_EQ(rig.engine.setList().titles(), c.kept);
    ASSERT_EQ(rig.dialogs.messages.size(), c.message.empty() ? 0u : 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(ToUtf8(rig.dialogs.messages[0].text), ToUtf8(c.message));
    }
  }

  // The first megabyte is read in whole lines: the title across the limit is neither cut nor
  // reported missing, and the message says what was left unread.
  {
    const std::string head = "Bye\n";
    std::string big;
    size_t byes = 0;
    for (; big.size() + head.size() <= (1u << 20) - 3; ++byes) big += head;
    big += "Zugabe\n";
    Rig rig;
    rig.Open(big);
    EXPECT_EQ(rig.engine.setList().titles().size(), byes);
    EXPECT_EQ(rig.engine.setList().titles().back(), U"Bye");
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(ToUtf8(rig.dialogs.messages[0].text),
              "The set list \"gig.setlist\" is longer than 1 MB: only the titles in its first "
              "megabyte are read, and a change to the set list saves only those.");
  }
  // 100,000 titles no song holds: the message names 20 and counts the rest.
  {
    std::string many;
    for (int i = 0; i < 100000; ++i) many += "S" + std::to_string(i) + "\n";
    Rig rig;
    rig.Open(many);
    EXPECT_TRUE(rig.engine.setList().empty());
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    const std::string text = ToUtf8(rig.dialogs.messages[0].text);
    EXPECT_TRUE(text.starts_with("The set list \"gig.setlist\" names 100000 songs this chord "
                                 "file does not hold (\"S0\", \"S1\","))
        << text.substr(0, 200);
    EXPECT_TRUE(text.ends_with(", \"S19\" and 99980 more), so the set list leaves them out."))
        << text.substr(text.size() > 200 ? text.size() - 200 : 0);
  }

  // File > New starts without a set list.
  Rig rig;
  rig.Open("Bye\n");
  rig.engine.NewFile();
  EXPECT_TRUE(rig.engine.setList().empty());
}

TEST(SetListTest, NextAndPreviousStepThroughTheSetListElseTheSortedSongList) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    int16_t start;
    int direction;
    std::vector<int16_t> songs;  // after each step; 0 when the step did nothing
  } cases[] = {
      // Sorted: Bye (3), Zugabe (1), Zugabe (4), Ärger (2). No wrap at either end.
      {"song list forward", std::nullopt, 3, +1, {1, 4, 2, 0}},
      {"song list backward", std::nullopt, 2, -1, {4, 1, 3, 0}},
      // A title held by two songs names the first of them in the song list.
      {"set list forward", "Bye\nZugabe\n\xC3\x84rger im Caf\xC3\xA9\n", 3, +1, {1, 2, 0}},
      // A title listed twice: stepping goes on from the place it reached, not the first one.
      {"repeated entry", "Bye\nZugabe\nBye\nZugabe\n", 3, +1, {1, 3, 1, 0}},
      {"repeated entry backward", "Bye\nZugabe\nBye\n", 3, -1, {0}},
      // From a song the set list does not hold: Next begins it, Previous ends it.
      {"outside, forward", "Bye\nZugabe\n", 2, +1, {3, 1, 0}},
      {"outside, backward", "Bye\nZugabe\n", 2, -1, {1, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Open(c.file);
    rig.engine.EditSongs([&](SongCollection& songs) { songs.CurrentSong = c.start; });
    EXPECT_EQ(rig.Steps(c.direction, static_cast<int>(c.songs.size())), c.songs);
  }
}

TEST(SetListTest, StepsPassOverEntriesWhoseSongIsGoneAndDoNothingInPlayMode) {
  Rig rig;
  rig.Open("Bye\n\xC3\x84rger im Caf\xC3\xA9\nZugabe\n");
  rig.engine.EditSongs([](SongCollection& songs) {
    songs.CurrentSong = 3;
    songs.Songs[2].Deleted = true;
  });
  EXPECT_TRUE(rig.engine.NextSong());
  EXPECT_EQ(rig.engine.songs().CurrentSong, 1);

  // A performance holds the song where it is.
  rig.recorder.SetChartText(U".C|C|\r\n");
  rig.clock.StopAt(100, [&rig] {
    EXPECT_TRUE(rig.engine.player().Playing);
    EXPECT_FALSE(rig.engine.PreviousSong());
    EXPECT_EQ(rig.engine.songs().CurrentSong, 1);
    rig.engine.TogglePlay();
  });
  rig.engine.TogglePlay();
  EXPECT_FALSE(rig.engine.player().Playing);
}

}  // namespace
}  // namespace vamplet
