// Tests of the tempo and beats drags: arithmetic, clamps, and when a move does nothing.
#include "songs/value_drag.h"

#include <gtest/gtest.h>

#include "core/fakes/fake_dialogs.h"
#include "core/fakes/fake_song_display.h"
#include "core/fakes/timed_song.h"

namespace vamplet {
namespace {

class ValueDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    songs.HoldOnly(test::TimedSong(4, 120));
  }
  SongRecord& song() { return songs.Songs[1]; }

  Settings settings;
  test::FakeSongDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs{settings, display, dialogs};
  ValueDrag drag{songs};
};

enum class Field { Tempo, Beats };

struct MoveCase {
  Field field;
  int16_t start;
  float up;  // twips above the press point; negative is below
  int16_t expected;
};

class ValueDragMoveTest : public ValueDragTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ValueDragMoveTest, MoveSetsFieldCaptionAndFileChanged) {
  const MoveCase c = GetParam();
  const float pressY = 140.0f;
  if (c.field == Field::Tempo) {
    song().Tempo = c.start;
    drag.BeginTempoDrag(pressY);
    drag.MoveTempoDrag(pressY - c.up);
    EXPECT_EQ(song().Tempo, c.expected);
    EXPECT_EQ(display.tempo, NumberText(c.expected));
  } else {
    song().Beats = c.start;
    drag.BeginBeatsDrag(pressY);
    drag.MoveBeatsDrag(pressY - c.up);
    EXPECT_EQ(song().Beats, c.expected);
    EXPECT_EQ(display.beats, NumberText(c.expected));
  }
  EXPECT_TRUE(songs.FileChanged());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ValueDragMoveTest,
    ::testing::Values(
        MoveCase{Field::Tempo, 120, 60, 122}, MoveCase{Field::Tempo, 120, 59, 121},
        MoveCase{Field::Tempo, 120, -30, 119}, MoveCase{Field::Tempo, 120, -29, 120},
        MoveCase{Field::Tempo, 120, 3, 120}, MoveCase{Field::Tempo, 245, 300, 250},
        MoveCase{Field::Tempo, 12, -150, 10}, MoveCase{Field::Tempo, 300, 15, 250},
        MoveCase{Field::Tempo, 0, 0, 10}, MoveCase{Field::Beats, 4, 100, 5},
        MoveCase{Field::Beats, 4, 1300, 16}, MoveCase{Field::Beats, 4, -400, 1},
        MoveCase{Field::Beats, 4, -99, 4}, MoveCase{Field::Beats, 40, 1, 16},
        // Half twips round to the even neighbour: 29.5 -> 30, 30.5 -> 30.
        MoveCase{Field::Tempo, 120, 29.5f, 121}, MoveCase{Field::Tempo, 120, 30.5f, 121},
        MoveCase{Field::Tempo, 120, 59.5f, 122}, MoveCase{Field::Tempo, 120, 58.5f, 121},
        MoveCase{Field::Tempo, 120, -29.5f, 119}, MoveCase{Field::Tempo, 120, -28.5f, 120},
        // Far outside the label, where capture still reports the mouse.
        MoveCase{Field::Tempo, 120, 1.0e9f, 250}, MoveCase{Field::Beats, 4, -1.0e9f, 1}));

TEST_F(ValueDragTest, PressRecordsStateAndChangesNothing) {
  song().Tempo = 300;
  drag.BeginTempoDrag(77.5f);
  EXPECT_TRUE(drag.Dragging);
  EXPECT_EQ(drag.DragLabel, kDragTempo);
  EXPECT_EQ(drag.DragStartY, 77.5f);
  EXPECT_EQ(drag.DragStartValue, 300);
  EXPECT_EQ(song().Tempo, 300);
  EXPECT_FALSE(songs.FileChanged());
  EXPECT_TRUE(display.calls.empty());

  drag.EndTempoDrag(77.5f);
  EXPECT_FALSE(drag.Dragging);
  EXPECT_EQ(drag.DragLabel, kDragTempo);
  EXPECT_EQ(drag.DragStartValue, 300);
}

TEST_F(ValueDragTest, MovesWithoutAnActiveDragOfThatLabelDoNothing) {
  drag.MoveTempoDrag(0);  // no press yet
  drag.BeginBeatsDrag(500);
  drag.MoveTempoDrag(0);  // the other label is being dragged
  drag.EndBeatsDrag(500);
  drag.MoveBeatsDrag(0);  // after the release
  EXPECT_EQ(song().Tempo, 120);
  EXPECT_EQ(song().Beats, 4);
  EXPECT_FALSE(songs.FileChanged());
  EXPECT_TRUE(display.calls.empty());
}

TEST_F(ValueDragTest, ValueFollowsWholeDistanceFromThePress) {
  drag.BeginTempoDrag(1000);
  drag.MoveTempoDrag(-5000);
  EXPECT_EQ(song().Tempo, 250);
  drag.MoveTempoDrag(9000);
  EXPECT_EQ(song().Tempo, 10);
  drag.MoveTempoDrag(1000);
  EXPECT_EQ(song().Tempo, 120);
  EXPECT_EQ(display.tempo, U"120");
  EXPECT_TRUE(songs.FileChanged());
}

TEST_F(ValueDragTest, MoveWritesTheSongCurrentAtTheMove) {
  songs.SongCount = 2;
  songs.Songs[2].Tempo = 90;
  drag.BeginTempoDrag(100);
  songs.CurrentSong = 2;
  drag.MoveTempoDrag(40);
  EXPECT_EQ(songs.Songs[2].Tempo, 122);
  EXPECT_EQ(song().Tempo, 120);
}

TEST_F(ValueDragTest, KeyStepsMoveLikeADragAndStopAtTheSameLimits) {
  struct Case {
    Field field;
    int16_t start;
    int steps;
    int16_t expected;
  } cases[] = {
      {Field::Tempo, 120, 1, 121}, {Field::Tempo, 120, -10, 110}, {Field::Tempo, 245, 10, 250},
      {Field::Tempo, 300, 1, 250}, {Field::Beats, 4, 1, 5},       {Field::Beats, 4, -10, 1},
      {Field::Beats, 16, 10, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + c.steps);
    songs.MarkUnchanged();
    if (c.field == Field::Tempo) {
      song().Tempo = c.start;
      drag.StepTempo(c.steps);
      EXPECT_EQ(song().Tempo, c.expected);
      EXPECT_EQ(display.tempo, NumberText(c.expected));
    } else {
      song().Beats = c.start;
      drag.StepBeats(c.steps);
      EXPECT_EQ(song().Beats, c.expected);
      EXPECT_EQ(display.beats, NumberText(c.expected));
    }
    EXPECT_TRUE(songs.FileChanged());
    EXPECT_FALSE(drag.Dragging);
  }
  // A key during a mouse drag leaves the drag alone.
  song().Tempo = 120;
  drag.BeginTempoDrag(100);
  drag.StepTempo(5);
  EXPECT_EQ(song().Tempo, 120);
  drag.MoveTempoDrag(70);
  EXPECT_EQ(song().Tempo, 121);
}

// A typed tempo reaches every tempo that plays, past the drag's 10..250; one that cannot play
// changes nothing, and typing the tempo the song has already is no change.
TEST_F(ValueDragTest, ATypedTempoTakesEveryTempoThatPlays) {
  const struct {
    long typed;
    bool taken;
    int16_t tempo;
    bool changed;
  } cases[] = {
      {1, true, 1, true},      {1365, true, 1365, true}, {300, true, 300, true},
      {120, true, 120, false}, {0, false, 120, false},   {1366, false, 120, false},
      {-5, false, 120, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    song().Tempo = 120;
    songs.MarkUnchanged();
    display.tempo.clear();
    EXPECT_EQ(drag.EnterTempo(c.typed), c.taken);
    EXPECT_EQ(song().Tempo, c.tempo);
    EXPECT_EQ(songs.FileChanged(), c.changed);
    EXPECT_EQ(display.tempo, c.taken ? NumberText(c.tempo) : Text());
  }
  // The keys keep their arithmetic from a typed tempo beyond the drag's range.
  drag.EnterTempo(300);
  drag.StepTempo(-1);
  EXPECT_EQ(song().Tempo, 250);
}

TEST_F(ValueDragTest, EmptyCollectionIgnoresTheDrag) {
  songs.ResetForRead();
  drag.BeginTempoDrag(100);
  drag.MoveTempoDrag(0);
  drag.BeginBeatsDrag(100);
  drag.MoveBeatsDrag(0);
  EXPECT_FALSE(drag.Dragging);
  EXPECT_FALSE(songs.FileChanged());
  EXPECT_TRUE(display.calls.empty());
}

}  // namespace
}  // namespace vamplet
