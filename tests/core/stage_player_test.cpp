// Playing on stage: transposition at play time, the practice loop that speeds up each repeat,
// and the next song that follows one that ended by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chords/chart_transposer.h"
#include "fakes/player_rig.h"

namespace vamplet {
namespace {

using test::Clocks;
using test::Crlf;
using test::Kind;
using test::Lines;
using test::Rig;
using test::Time;

// The notes and markers of a performance, highlights left out: what transposition changes.
Lines Sounds(const Lines& lines) {
  Lines out;
  for (const std::string& line : lines)
    if (!Kind(line).starts_with("select")) out.push_back(line);
  return out;
}

// Every note number marked on the on-screen keyboard.
std::vector<int> MarkedKeys(const Lines& lines) {
  std::vector<int> keys;
  for (const std::string& line : lines) {
    const std::string kind = Kind(line);
    if (!kind.starts_with("keys ") || kind == "keys -") continue;
    for (size_t at = 5; at < kind.size();) {
      const size_t comma = kind.find(',', at);
      keys.push_back(std::stoi(kind.substr(at, comma - at)));
      at = comma == std::string::npos ? kind.size() : comma + 1;
    }
  }
  return keys;
}

// Roots on white and black keys, at both ends of the octave, and types whose single-finger
// forms reach below or above the root.
constexpr std::string_view kRoots = ".C,C#m7|Dmaj7,Ebdim|E7,Fm|F#7sus4,G|Abm7b5,A7|Bbdim7,Bm|";

TEST(StagePlayerTest, TranspositionPlaysEveryChordAsIfWrittenInTheNewKeyWithinTheKeyboard) {
  ChordTypeTable types;
  for (int fingering = 0; fingering <= 4; ++fingering) {
    for (int semitones = kMinTranspose; semitones <= kMaxTranspose; ++semitones) {
      SCOPED_TRACE("fingering " + std::to_string(fingering) + ", " + std::to_string(semitones));
      Rig transposed(kRoots);
      transposed.engine.ChangeSettings(
          [&](Settings& settings) { settings.Fingering = static_cast<Fingering>(fingering); });
      transposed.engine.ChangePreferences(
          [&](Preferences& preferences) { preferences.transpose = semitones; });
      const Lines played = transposed.Play();

      const Text chart = Crlf(kRoots);
      Rig written(ToUtf8(ApplyChordEdits(
          chart, TransposeChartEdits(chart, semitones, Accidentals::Flats, types))));
      written.engine.ChangeSettings(
          [&](Settings& settings) { settings.Fingering = static_cast<Fingering>(fingering); });
      EXPECT_EQ(Sounds(played), Sounds(written.Play()));
      // The chart box keeps its text.
      EXPECT_EQ(transposed.recorder.ChartText(), chart);
      for (const int key : MarkedKeys(played)) {
        EXPECT_GE(key, 36);
        EXPECT_LE(key, 59);
      }
    }
  }
}

TEST(StagePlayerTest, TranspositionMovesNotesAndMarkersOfAKnownChord) {
  // C in full fingering: 36, 40, 43 as written.
  const struct {
    int semitones;
    std::string keys;
    std::string firstNote;
  } cases[] = {
      {0, "36,40,43", "chord 90 24 64"},  {1, "37,41,44", "chord 90 25 64"},
      {5, "41,45,48", "chord 90 29 64"},  {6, "42,46,49", "chord 90 2A 64"},
      {-1, "47,51,54", "chord 90 2F 64"}, {-6, "42,46,49", "chord 90 2A 64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.semitones);
    Rig rig(".C|");
    rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.transpose = c.semitones; });
    const Lines lines = rig.Play();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0.000 keys " + c.keys), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0.000 " + c.firstNote), lines.end());
  }
}

// The tempo of each pass, from the time between its first two clocks (a tick is 1/24 beat).
std::vector<int> PassTempos(const Lines& lines) {
  std::vector<int> tempos;
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    if (Kind(lines[i]) != "chord FA") continue;
    std::vector<double> clocks;
    for (size_t j = i + 1; j < lines.size() && clocks.size() < 2; ++j)
      if (Kind(lines[j]) == "chord F8") clocks.push_back(std::stod(Time(lines[j])));
    if (clocks.size() == 2)
      tempos.push_back(static_cast<int>(std::lround(60000.0 / (24 * (clocks[1] - clocks[0])))));
  }
  return tempos;
}

TEST(StagePlayerTest, SpeedUpEachRepeatRaisesEveryPassToTheTargetAndKeepsTheSongsTempo) {
  struct Case {
    const char* name;
    bool speedUp;
    int step;
    int target;
    bool repeat;
    std::vector<int> tempos;
    std::vector<Text> captions;  // the Tempo label meanwhile
  } cases[] = {
      {"on", true, 25, 200, true, {125, 150, 175, 200, 200}, {U"150", U"175", U"200", U"200"}},
      {"target reached within a step", true, 50, 160, true, {125, 160, 160}, {U"160", U"160"}},
      {"off", false, 25, 200, true, {125, 125, 125}, {}},
      {"target below the song's tempo", true, 25, 100, true, {125, 125}, {}},
      {"without Repeat one pass", true, 25, 200, false, {125}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(".C|");  // one measure of two beats: 48 clocks a pass
    rig.engine.ChangeSettings([&](Settings& settings) { settings.Repeat = c.repeat; });
    rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.speedUpRepeats = c.speedUp; });
    rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.speedUpStep = c.step; });
    rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.speedUpTarget = c.target; });
    // Stops in the last pass: its first clocks have gone.
    double stop = 0;
    for (size_t pass = 0; pass + 1 < c.tempos.size(); ++pass)
      stop += 48 * 60000.0 / (24 * c.tempos[pass]);
    if (c.repeat) rig.StopAt(stop + 100);
    const Lines lines = rig.Play();
    EXPECT_EQ(PassTempos(lines), c.tempos);
    EXPECT_EQ(rig.song().Tempo, 125);
    // Each pass's tempo was shown, and the song's own tempo again at the end.
    std::vector<Text> expected = c.captions;
    if (!expected.empty()) expected.push_back(U"125");
    EXPECT_EQ(rig.display.tempos, expected);
  }
}

// Two songs, "A" playing C and "B" playing G, each one measure of two beats.
struct TwoSongs {
  TwoSongs() {
    rig.engine.EditSongs([](SongCollection& songs) {
      songs.Songs.resize(3);
      songs.SongCount = 2;
      songs.Songs[2] = songs.Songs[1];
      // Titles are assigned as whole texts: assigning the bare literal makes GCC 12 at -O3
      // warn falsely (-Wrestrict) of overlapping copies.
      songs.Songs[1].Title = Text(U"A");
      songs.Songs[2].Title = Text(U"B");
      songs.Songs[1].SongText = Crlf(".C|");
      songs.Songs[2].SongText = Crlf(".G|");
    });
    rig.display.onSongBox = [this](const Text& chart) { rig.recorder.SetChartText(chart); };
    rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.playNextSong = true; });
    rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.nextSongPauseBeats = 2; });
  }
  Rig rig{".C|"};
};

Lines Starts(const Lines& lines) {
  Lines out;
  for (const std::string& line : lines)
    if (Kind(line) == "chord FA" || Kind(line) == "chord FC" || Kind(line).starts_with("keys 4") ||
        Kind(line).starts_with("keys 3"))
      out.push_back(line);
  return out;
}

TEST(StagePlayerTest, NextSongFollowsAfterThePauseWhenASongEndsByItself) {
  {
    TwoSongs two;
    const Lines lines = two.rig.Play();
    // A ends with its 48th clock at 940 ms; B starts two beats (960 ms) later.
    EXPECT_EQ(Starts(lines),
              (Lines{"0.000 chord FA", "0.000 keys 36,40,43", "940.000 chord FC",
                     "1900.000 chord FA", "1900.000 keys 43,47,50", "2840.000 chord FC"}));
    EXPECT_EQ(two.rig.engine.songs().CurrentSong, 2);  // the end of the song list: nothing follows
    EXPECT_EQ(Clocks(lines), 96);
    EXPECT_FALSE(two.rig.engine.player().Playing);
  }
  {
    // Stop ends the evening's run: no next song.
    TwoSongs two;
    two.rig.StopAt(500);
    const Lines lines = two.rig.Play();
    EXPECT_EQ(Starts(lines), (Lines{"0.000 chord FA", "0.000 keys 36,40,43", "500.000 chord FC"}));
    EXPECT_EQ(two.rig.engine.songs().CurrentSong, 1);
  }
  {
    // Stop in the pause: the next song is shown but nothing of it is sent.
    TwoSongs two;
    two.rig.StopAt(1500);
    const Lines lines = two.rig.Play();
    EXPECT_EQ(Starts(lines), (Lines{"0.000 chord FA", "0.000 keys 36,40,43", "940.000 chord FC"}));
    EXPECT_EQ(two.rig.engine.songs().CurrentSong, 2);
    EXPECT_FALSE(two.rig.engine.player().Playing);
  }
  {
    TwoSongs two;
    two.rig.engine.ChangePreferences(
        [&](Preferences& preferences) { preferences.playNextSong = false; });
    EXPECT_EQ(Starts(two.rig.Play()),
              (Lines{"0.000 chord FA", "0.000 keys 36,40,43", "940.000 chord FC"}));
    EXPECT_EQ(two.rig.engine.songs().CurrentSong, 1);
  }
}

// A song with no measure (lyrics only, or nothing) plays nothing and says so; it never ends
// by itself, so the next song does not follow, with Repeat on or off.
TEST(StagePlayerTest, ASongWithNoMeasureSaysSoAndPlaysNothing) {
  for (const char* chart : {"", "Only words, no chart line\n"}) {
    for (const bool repeat : {false, true}) {
      for (const bool playNext : {false, true}) {
        SCOPED_TRACE(std::string("\"") + chart + "\" repeat " + std::to_string(repeat) + " next " +
                     std::to_string(playNext));
        TwoSongs two;
        two.rig.engine.EditSongs(
            [&](SongCollection& songs) { songs.Songs[1].SongText = Crlf(chart); });
        two.rig.recorder.SetChartText(Crlf(chart));
        two.rig.engine.ChangeSettings([&](Settings& settings) { settings.Repeat = repeat; });
        two.rig.engine.ChangePreferences(
            [&](Preferences& preferences) { preferences.playNextSong = playNext; });
        std::vector<Text> notices;
        two.rig.engine.WatchNotices([&](const Text& notice) { notices.push_back(notice); });
        EXPECT_TRUE(Starts(two.rig.Play()).empty());
        EXPECT_EQ(two.rig.engine.songs().CurrentSong, 1);
        EXPECT_FALSE(two.rig.engine.player().Playing);
        EXPECT_EQ(notices, std::vector<Text>{Text(Player::kNoMeasureNotice)});
      }
    }
  }
}

}  // namespace
}  // namespace vamplet
