// Tests of chart import and export: the fixture files, broken input, the round trip through
// ChordPro, and the File menu's Import and Export commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chordfile/chord_file.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_song_display.h"
#include "fakes/scanned_chart.h"
#include "fakes/temp_dir.h"
#include "interchange/chart_import.h"
#include "interchange/chordpro_writer.h"
#include "interchange/import_commands.h"

namespace vamplet {
namespace {

using test::ReadBytes;
using test::ScannedChart;

Text Fixture(const std::string& name) {
  return FromUtf8(std::string(VAMPLET_FIXTURES_DIR) + "/interchange/" + name);
}

struct Collection {
  Settings settings;
  test::FakeSongDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs{settings, display, dialogs};
  std::string folder;  // the Import and Export dialogs' last folder

  Collection() { songs.NewChordFile(); }
  explicit Collection(const std::vector<SongRecord>& list) {
    songs.ResetForRead();
    AddImportedSongs(songs, list);
  }
};

// The chord file the songs make, as the chord file writer writes it.
std::string ChordFileOf(const std::vector<SongRecord>& list) {
  return ToUtf8(ChordFileText(Collection(list).songs));
}

struct FixtureCase {
  const char* input;
  const char* expected;  // the chord file the import must give
  std::vector<std::string> report;
};

const FixtureCase kFixtures[] = {
    {"grid_repeats.cho", "grid_repeats.crd", {}},
    {"chords_over_lyrics.cho", "chords_over_lyrics.crd", {}},
    {"odd_spellings.cho",
     "odd_spellings.crd",
     {"G9sus4 is played as G7sus4", "Gm9b5 is played as Gm7b5",
      "G7/B is played as G7 (without its bass note)", "Gadd11 is played as G"}},
    {"several_songs.chordpro", "several_songs.crd", {}},
    {"plain_chart.txt", "plain_chart.crd", {}},
    {"standards.html", "standards.crd", {"A-/G is played as Am (without its bass note)"}},
    {"links.txt", "links.crd", {"1 irealb:// link(s) in the scrambled form were left out."}},
};

TEST(InterchangeTest, EachFixtureGivesItsChordFile) {
  for (const FixtureCase& c : kFixtures) {
    const ImportResult result = ImportChartFile(Fixture(c.input));
    ASSERT_EQ(ToUtf8(result.error), "") << c.input;
    EXPECT_EQ(ChordFileOf(result.songs), ReadBytes(Fixture(c.expected))) << c.input;
    std::vector<std::string> report;
    for (const Text& line : result.report) report.push_back(ToUtf8(line));
    EXPECT_EQ(report, c.report) << c.input;
  }
}

// The chords a player hears, written out by hand, for the fixtures that exercise repeats.
TEST(InterchangeTest, RepeatsAndRepeatSignsArePlayedOutInFull) {
  const ImportResult grid = ImportChartFile(Fixture("grid_repeats.cho"));
  ASSERT_EQ(grid.songs.size(), 1u);
  const std::vector<std::string> once{"2: {Key change}", "7:", "2:", "7:", "7:Maj7"};
  std::vector<std::string> expected{"2: {Intro}", "9:7",        "9:7", "2:",        "7:",
                                    "2: - 11:m",  "4:m7 - 9:7", "7:",  "2: - 11:m", "4:m7 - 9:7"};
  for (int time = 0; time < 3; ++time) {
    for (size_t m = 0; m < once.size(); ++m) {
      expected.push_back(time > 0 && m == 0 ? std::string("2:") : once[m]);
    }
  }
  expected.insert(expected.end(), {"2: - 9:7", "2:"});
  EXPECT_EQ(ScannedChart(grid.songs[0].SongText), expected);

  const ImportResult ireal = ImportChartFile(Fixture("standards.html"));
  ASSERT_EQ(ireal.songs.size(), 2u);
  // {A B C D E F G N1 H} N2 I: the first seven measures again, then the second ending.
  const std::vector<std::string> blueWalk{"5:7 {A}", "10:7",       "5:7",     "5:7",  "10:7", "5:7",
                                          "10:7",    "0:m7 - 5:7", "5:7 {A}", "10:7", "5:7",  "5:7",
                                          "10:7",    "5:7",        "10:7",    "0:7"};
  EXPECT_EQ(ScannedChart(ireal.songs[0].SongText), blueWalk);
  EXPECT_EQ(ireal.songs[1].Beats, 3);
}

TEST(InterchangeTest, BrokenInputGivesOneSentenceAndNoSongs) {
  struct Case {
    const char* file;
    const char* error;
  } cases[] = {
      {"unbalanced_brace.cho", "Line 1 of \"unbalanced_brace.cho\" has unbalanced braces"},
      {"unknown_directive.cho",
       "Line 3 of \"unknown_directive.cho\" holds the unknown directive "
       "{flavour}"},
      {"empty.cho", "\"empty.cho\" is empty"},
      {"junk.pro", "\"junk.pro\" is not a text file"},
      {"scrambled.html", "\"scrambled.html\" holds only irealb:// links"},
      {"no_songs.cho", "\"no_songs.cho\" holds no song to import"},
      {"missing.cho", "missing.cho"},
  };
  for (const Case& c : cases) {
    const ImportResult result = ImportChartFile(Fixture(c.file));
    EXPECT_NE(ToUtf8(result.error).find(c.error), std::string::npos)
        << c.file << ": " << ToUtf8(result.error);
    EXPECT_TRUE(result.songs.empty()) << c.file;
    EXPECT_TRUE(result.report.empty()) << c.file;
    // One sentence: it ends with a full stop and holds no line break.
    EXPECT_EQ(result.error.back(), U'.') << c.file;
    EXPECT_EQ(result.error.find(U'\n'), Text::npos) << c.file;
  }
}

TEST(InterchangeTest, GridBarsNeedNoSpacesAroundThem) {
  const ImportResult result =
      ImportChartBytes("{title: Tight}\n{sog}\n|:C . G .|Am . . .:|x3\n|F . . .|.\n{eog}\n",
                       ChartFormat::ChordPro, U"tight.cho");
  ASSERT_EQ(result.songs.size(), 1u);
  EXPECT_EQ(ScannedChart(result.songs[0].SongText),
            (std::vector<std::string>{"0: - 7:", "9:m", "0: - 7:", "9:m", "0: - 7:", "9:m", "5:"}));
}

TEST(InterchangeTest, RepeatsThatWouldMakeAnEndlessChartAreRefused) {
  std::string text = "{title: Again}\n{start_of_grid}\n";
  for (int line = 0; line < 300; ++line) text += "| C . . . | G . . . :| x16\n";
  const ImportResult result = ImportChartBytes(text, ChartFormat::ChordPro, U"again.cho");
  EXPECT_NE(ToUtf8(result.error).find("longer than 4000 measures"), std::string::npos);
  EXPECT_TRUE(result.songs.empty());
}

// Chord file -> ChordPro -> chord file: the player hears the same song.
void ExpectSameSongs(const std::vector<SongRecord>& before, const std::vector<SongRecord>& after) {
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    const std::string title = ToUtf8(before[i].Title);
    EXPECT_EQ(after[i].Title, before[i].Title) << title;
    EXPECT_EQ(after[i].Composer, before[i].Composer) << title;
    EXPECT_EQ(after[i].Style, before[i].Style) << title;
    EXPECT_EQ(after[i].Info, before[i].Info) << title;
    EXPECT_EQ(after[i].Beats, before[i].Beats) << title;
    EXPECT_EQ(after[i].Tempo, before[i].Tempo) << title;
    EXPECT_EQ(ScannedChart(after[i].SongText), ScannedChart(before[i].SongText)) << title;
  }
}

std::vector<SongRecord> ThroughChordPro(const std::vector<SongRecord>& songs) {
  const ImportResult result =
      ImportChartBytes(ToUtf8(ChordProText(songs)), ChartFormat::ChordPro, U"round.cho");
  EXPECT_EQ(ToUtf8(result.error), "");
  EXPECT_TRUE(result.report.empty());
  return result.songs;
}

TEST(InterchangeTest, TheSampleCollectionSurvivesTheRoundTrip) {
  Collection sample;
  sample.settings.ChordFileName = FromUtf8(VAMPLET_SAMPLE_FILE);
  ASSERT_TRUE(ReadChordFile(sample.songs).ok());
  const std::vector<SongRecord> songs = LiveSongs(sample.songs);
  ASSERT_GT(songs.size(), 3u);
  ExpectSameSongs(songs, ThroughChordPro(songs));
}

TEST(InterchangeTest, ChartsTheChordProNotationReadsOtherwiseSurviveTheRoundTrip) {
  SongRecord song;
  song.Title = U"Tricky one";
  song.Composer = U"A. Writer";
  song.Beats = 4;
  song.Tempo = 96;
  song.SongText =
      U". Db , gm7 , GM , c#MAJ7 | {F} Bbadd(9) | x7 , , , , C |\r\n"  // chart case rules
      U"{not a directive}\r\n"
      U"# not a remark\r\n"
      U". E | F , , G7 | A , B\r\n"  // the last measure goes on below
      U". , C | {Coda - softly} | , , , |\r\n"
      U"last words";
  ExpectSameSongs({song}, ThroughChordPro({song}));
  const std::string written = ToUtf8(ChordProText({song}));
  // "GM" is G minor in a chart, whose chord types ignore case, but G major in ChordPro.
  EXPECT_NE(written.find("| Db Gm7 Gm C#Maj7 |"), std::string::npos) << written;
  // ChordPro has no escape for braces in a directive's value.
  song.Title = U"With {braces}";
  EXPECT_EQ(ThroughChordPro({song}).at(0).Title, U"With (braces)");
  song.Title = U": colon";  // "{title: : colon}" once lost its colon
  EXPECT_EQ(ThroughChordPro({song}).at(0).Title, U": colon");
}

TEST(InterchangeTest, ImportAddsTheSongsAfterTheCollectionAndMarksItChanged) {
  Collection c;
  c.songs.Songs[1].Title = U"Mine";
  c.dialogs.paths.push_back(Fixture("odd_spellings.cho"));
  c.dialogs.paths.push_back(Fixture("several_songs.chordpro"));
  ImportChartsCommand(c.songs, c.folder);
  ImportChartsCommand(c.songs, c.folder);
  ASSERT_EQ(c.songs.SongCount, 5);
  EXPECT_EQ(c.songs.Songs[1].Title, U"Mine");
  EXPECT_EQ(c.songs.Songs[2].Title, U"Odd Spellings");
  EXPECT_EQ(c.songs.Songs[5].Title, U"Third");
  EXPECT_EQ(c.songs.CurrentSong, 3);
  EXPECT_TRUE(c.songs.FileChanged);
  ASSERT_EQ(c.dialogs.messages.size(), 1u);  // the approximations of the first file only
  EXPECT_NE(c.dialogs.messages[0].text.find(U"Gadd11 is played as G"), Text::npos);
  EXPECT_FALSE(c.dialogs.hourglass);
}

TEST(InterchangeTest, ImportReplacesTheEmptySongOfANewCollection) {
  Collection c;
  c.dialogs.paths.push_back(Fixture("several_songs.chordpro"));
  ImportChartsCommand(c.songs, c.folder);
  ASSERT_EQ(c.songs.SongCount, 3);
  EXPECT_EQ(c.songs.Songs[1].Title, U"First");
  EXPECT_EQ(c.songs.CurrentSong, 1);
}

TEST(InterchangeTest, AFailedImportLeavesTheCollectionAsItWas) {
  Collection c;
  c.dialogs.paths.push_back(Fixture("unknown_directive.cho"));
  ImportChartsCommand(c.songs, c.folder);
  EXPECT_EQ(c.songs.SongCount, 1);
  EXPECT_FALSE(c.songs.FileChanged);
  ASSERT_EQ(c.dialogs.messages.size(), 1u);
  EXPECT_NE(c.dialogs.messages[0].text.find(U"{flavour}"), Text::npos);

  c.dialogs.messages.clear();
  ImportChartsCommand(c.songs, c.folder);  // cancelled
  EXPECT_TRUE(c.dialogs.messages.empty());
  EXPECT_FALSE(c.songs.FileChanged);
}

TEST(InterchangeTest, ExportWritesChordProThatImportsAsTheSameSongs) {
  test::TempDir dir("vamplet-export");
  const ImportResult source = ImportChartFile(Fixture("standards.html"));
  Collection c(source.songs);
  c.songs.Songs[1].Deleted = true;
  std::vector<Text> midiFiles;
  const auto exportMidi = [&midiFiles](const Text& path) {
    midiFiles.push_back(path);
    return Outcome::Done();
  };
  c.dialogs.paths.push_back(dir.File("gig"));  // no extension: ".cho" is added
  (void)ExportChartsCommand(c.songs, c.folder, exportMidi);
  EXPECT_TRUE(c.dialogs.messages.empty());
  const ImportResult back = ImportChartFile(dir.File("gig.cho"));
  ASSERT_EQ(ToUtf8(back.error), "");
  ExpectSameSongs({source.songs[1]}, back.songs);

  c.dialogs.paths.push_back(dir.File("no/such/folder/gig.cho"));
  (void)ExportChartsCommand(c.songs, c.folder, exportMidi);
  ASSERT_EQ(c.dialogs.messages.size(), 1u);
  EXPECT_NE(c.dialogs.messages[0].text.find(U"gig.cho"), Text::npos);

  // A MIDI file is the current song's performance, which the engine writes.
  EXPECT_TRUE(midiFiles.empty());
  c.dialogs.paths.push_back(dir.File("Song.MID"));
  (void)ExportChartsCommand(c.songs, c.folder, exportMidi);
  EXPECT_EQ(midiFiles, std::vector<Text>{dir.File("Song.MID")});
}

// The dialogs are titled, start in the chord file folder, then in the folder last used by
// either of them; the export tells the caller where it wrote, and nothing when it did not.
TEST(InterchangeTest, ImportAndExportRememberTheirFolderAndExportSaysWhereItWrote) {
  test::TempDir dir("vamplet-folders");
  Collection c;
  c.settings.ChordFileDir = U"/songs/";
  const auto noMidi = [](const Text&) { return Outcome::Done(); };
  c.dialogs.paths.push_back(std::nullopt);
  ImportChartsCommand(c.songs, c.folder);
  c.dialogs.paths.push_back(dir.File("set"));
  EXPECT_EQ(ExportChartsCommand(c.songs, c.folder, noMidi), dir.File("set.cho"));
  c.dialogs.paths.push_back(dir.File("no/such/folder/x.cho"));
  EXPECT_EQ(ExportChartsCommand(c.songs, c.folder, noMidi), std::nullopt);
  ImportChartsCommand(c.songs, c.folder);  // cancelled: the folder stays
  ASSERT_EQ(c.dialogs.fileDialogs.size(), 4u);
  const test::ShownFileDialog& first = c.dialogs.fileDialogs[0];
  EXPECT_EQ(first.title, U"Import charts");
  EXPECT_EQ(first.initialDir, U"/songs/");
  EXPECT_EQ(c.dialogs.fileDialogs[1].title, U"Export");
  EXPECT_EQ(c.dialogs.fileDialogs[1].initialDir, U"/songs/");
  EXPECT_EQ(c.dialogs.fileDialogs[2].initialDir, dir.File(""));
  EXPECT_EQ(c.dialogs.fileDialogs[3].initialDir, dir.File("no/such/folder/"));
  EXPECT_EQ(c.folder, ToUtf8(dir.File("no/such/folder/")));
}

}  // namespace
}  // namespace vamplet
