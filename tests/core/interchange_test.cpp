// Tests of chart import and export: the fixture files, broken input, the round trip through
// ChordPro, and the File menu's Import and Export commands.
#include <gtest/gtest.h>

#include <algorithm>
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
  std::vector<std::string> skipped;
};

// Files shaped like the ones found in songbooks and shared collections. Each .crd was
// checked by hand against what the file means; the comments say what each one is about.
const FixtureCase kFixtures[] = {
    {"grid_repeats.cho", "grid_repeats.crd", {}, {}},
    {"chords_over_lyrics.cho", "chords_over_lyrics.crd", {}, {}},
    {"odd_spellings.cho",
     "odd_spellings.crd",
     {"Odd Spellings: G9sus4 is played as G7sus4", "Odd Spellings: Gm9b5 is played as Gm7b5",
      "Odd Spellings: G7/B is played as G outside the chord mode Exact (chord message)",
      "Odd Spellings: Gadd11 is played as G"},
     {}},
    {"several_songs.chordpro", "several_songs.crd", {}, {}},
    {"plain_chart.txt", "plain_chart.crd", {}, {}},
    {"standards.html",
     "standards.crd",
     {"Little Waltz: A-/G is played as A outside the chord mode Exact (chord message)"},
     {}},
    {"links.txt", "links.crd", {}, {"Links without any measure were left out."}},
    // Unknown directives, a directive before lyrics, highlights, %{…}, a stray control
    // character, ABC and text blocks, a brace never closed.
    {"forgiving.cho",
     "forgiving.crd",
     {},
     {"{meta: mood}", "{gc}", "{metronome}", "{duration}", "{tag}", "{tuning}", "{+config…}",
      "Sections of ABC music were left out.", "Sections of text blocks were left out.",
      "A \"{\" that is never closed was read as lyrics."}},
    {"unbalanced_brace.cho",
     "unbalanced_brace.crd",
     {},
     {"A directive without its \"}\" was read to the end of its line."}},
    {"unknown_directive.cho", "unknown_directive.crd", {}, {"{flavour}"}},
    // Slash and optional chords, labels, {subtitle} beside {composer}, {transpose} with two
    // values, {chorus} played again, a time change after the first measures.
    {"meant_music.cho",
     "meant_music.crd",
     {"As Meant: C13b9 is played as D7(b9)"},
     {"Only the first value of {transpose: 2 7} is used.",
      "As Meant: the time changes to 4/4 after measure 11; a chart keeps one time, so the song "
      "plays in 3/4 throughout."}},
    // Eight cells a measure, "~", margin labels, strumming and remarks after the last bar.
    {"grid_shapes.cho",
     "grid_shapes.crd",
     {"Grid Shapes: G7/B is played as G outside the chord mode Exact (chord message)"},
     {}},
    {"wide_text.cho", "wide_text.crd", {}, {}},  // UTF-16 with a byte order mark
    // A scrambled playlist in a web page; layout spaces, "| x", a time change, approximations.
    {"playlist.html",
     "playlist.crd",
     {"The Gentle Rain: A-69 is played as Am6", "The Gentle Rain: C13b9 is played as C7(b9)",
      "The Gentle Rain: C13#11 is played as C7(#11)",
      "The Gentle Rain: E7#9b5 is played as E7(#9)"},
     {"Waltz Turn: the time changes to 4/4 after measure 4; a chart keeps one time, so the song "
      "plays in 3 beats a measure throughout."}},
    // A bare scrambled link amid prose: twelve bars played four times make 48 measures.
    {"single_link.txt", "single_link.crd", {}, {}},
    // The plain form with spaces in it, as people type it.
    {"plain_spaces.txt", "plain_spaces.crd", {}, {}},
};

TEST(InterchangeTest, EachFixtureGivesItsChordFile) {
  for (const FixtureCase& c : kFixtures) {
    const ImportResult result = ImportChartFile(Fixture(c.input));
    ASSERT_EQ(ToUtf8(result.error), "") << c.input;
    EXPECT_EQ(ChordFileOf(result.songs), ReadBytes(Fixture(c.expected))) << c.input;
    std::vector<std::string> report, skipped;
    for (const Text& line : result.report) report.push_back(ToUtf8(line));
    for (const Text& line : result.skipped) skipped.push_back(ToUtf8(line));
    EXPECT_EQ(report, c.report) << c.input;
    EXPECT_EQ(skipped, c.skipped) << c.input;
  }
  // The 48 bars of the blues stay 48: spaces between bars and after the end are layout.
  EXPECT_EQ(ScannedChart(ImportChartFile(Fixture("single_link.txt")).songs.at(0).SongText).size(),
            48u);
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
    std::string bytes;  // instead of the fixture's
  } cases[] = {
      {"empty.cho", "\"empty.cho\" is empty", {}},
      {"junk.pro", "\"junk.pro\" is not a text file", {}},
      {"scrambled.html",
       "The iReal Pro links in \"scrambled.html\" hold no song with measures",
       {}},
      {"no_songs.cho", "\"no_songs.cho\" holds no song to import", {}},
      {"missing.cho", "missing.cho", {}},
      {"degenerate.txt", "hold no song with measures", "irealbook://====="},
      {"bare.txt", "holds no iReal Pro link", "irealb and nothing more"},
      {"only_skipped.cho", "holds no song to import", "{metronome: 90}\n{start_of_abc}\nX:1\n"},
  };
  for (const Case& c : cases) {
    const ImportResult result =
        c.bytes.empty()
            ? ImportChartFile(Fixture(c.file))
            : ImportChartBytes(c.bytes, FormatOfName(FromUtf8(c.file)), FromUtf8(c.file));
    EXPECT_NE(ToUtf8(result.error).find(c.error), std::string::npos)
        << c.file << ": " << ToUtf8(result.error);
    EXPECT_TRUE(result.songs.empty()) << c.file;
    EXPECT_TRUE(result.report.empty()) << c.file;
    // One sentence: it ends with a full stop and holds no line break.
    EXPECT_EQ(result.error.back(), U'.') << c.file;
    EXPECT_EQ(result.error.find(U'\n'), Text::npos) << c.file;
  }
}

// A section named twice in a row is labelled once; iReal Pro's composers ("family given") and
// minor keys ("A-") read as charts write them.
TEST(InterchangeTest, LabelsComposersAndKeysReadAsAChartWritesThem) {
  const auto link = [](const std::string& composer, const std::string& key) {
    return "irealbook://Tune=" + composer + "=Swing=" + key + "=n=T44%7BC%20%7CG7%20Z";
  };
  const struct {
    const char* file;
    std::string bytes;
    std::string composer;
    std::string info;
    std::string label;  // the brace text the chart holds; none when empty
  } cases[] = {
      {"c.cho", "{title: T}\n{c: Chorus}\n{soc}\n[C]la [G]la\n{eoc}\n", "", "", "{Chorus}"},
      {"c.cho", "{title: T}\n{c: chorus}\n{soc}\n[C]la\n{eoc}\n", "", "", "{chorus}"},
      {"c.cho", "{title: T}\n{c: Intro}\n{soc}\n[C]la\n{eoc}\n", "", "", "{Intro - Chorus}"},
      {"c.cho", "{title: T}\n{key: Am}\n[C]la\n", "", "Key Am", ""},
      {"l.txt", link("Coltrane%20John", "B"), "John Coltrane", "Key B", ""},
      {"l.txt", link("Van%20Heusen%20Jimmy", "A-"), "Jimmy Van Heusen", "Key Am", ""},
      {"l.txt", link("Traditional", "Eb-"), "Traditional", "Key Ebm", ""},
      {"l.txt", link("Rodgers%20Richard%20%26%20Hart", "F"), "Rodgers Richard & Hart", "Key F", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const ImportResult result =
        ImportChartBytes(c.bytes, FormatOfName(FromUtf8(c.file)), FromUtf8(c.file));
    ASSERT_EQ(result.songs.size(), 1u) << ToUtf8(result.error);
    const SongRecord& song = result.songs[0];
    EXPECT_EQ(ToUtf8(song.Composer), c.composer);
    EXPECT_EQ(ToUtf8(song.Info), c.info);
    const std::string chart = ToUtf8(song.SongText);
    if (!c.label.empty()) {
      EXPECT_NE(chart.find(c.label), std::string::npos) << chart;
    }
    EXPECT_EQ(chart.find(" - Chorus}") != std::string::npos, c.label == "{Intro - Chorus}");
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
  // Text lines that look like a directive or a remark stay text, a space in front (the
  // fuzzer found one lost).
  const Text back = ThroughChordPro({song}).at(0).SongText;
  EXPECT_NE(back.find(U"\r\n {not a directive}\r\n"), Text::npos) << ToUtf8(back);
  EXPECT_NE(back.find(U"\r\n # not a remark\r\n"), Text::npos) << ToUtf8(back);
  const std::string written = ToUtf8(ChordProText({song}));
  // "GM" is G minor in a chart, whose chord types ignore case, but G major in ChordPro.
  EXPECT_NE(written.find("| Db Gm7 Gm C#Maj7 |"), std::string::npos) << written;
  // ChordPro has no escape for braces in a directive's value.
  song.Title = U"With {braces}";
  EXPECT_EQ(ThroughChordPro({song}).at(0).Title, U"With (braces)");
  song.Title = U": colon";  // "{title: : colon}" once lost its colon
  EXPECT_EQ(ThroughChordPro({song}).at(0).Title, U": colon");
  song.Title = U"label=\"x\" shape=\"4x8\"";  // attributes belong to sections only
  EXPECT_EQ(ThroughChordPro({song}).at(0).Title, song.Title);
}

// ChordPro -> chord file -> ChordPro: chords with their basses, titles, meter and tempo.
TEST(InterchangeTest, ImportedChordProSurvivesTheRoundTripWithItsSlashChords) {
  const ImportResult source = ImportChartFile(Fixture("meant_music.cho"));
  ASSERT_EQ(ToUtf8(source.error), "");
  const std::string written = ToUtf8(ChordProText(source.songs));
  for (const char* expected :
       {"{title: As Meant}", "{time: 3/4}", "{tempo: 90}", "| G/B . . |", "| D/F# . . |"}) {
    EXPECT_NE(written.find(expected), std::string::npos) << expected << " in\n" << written;
  }
  const std::vector<SongRecord> back = ThroughChordPro(source.songs);
  ExpectSameSongs(source.songs, back);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].SongText, source.songs[0].SongText);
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
  EXPECT_TRUE(c.songs.FileChanged());
  // One report box for each file: the count, then the details.
  ASSERT_EQ(c.dialogs.messages.size(), 2u);
  EXPECT_EQ(c.dialogs.messages[0].text.substr(0, 55),
            U"Imported 1 song. 4 chords play otherwise than written.\n");
  EXPECT_NE(c.dialogs.messages[0].text.find(U"Gadd11 is played as G"), Text::npos);
  EXPECT_EQ(c.dialogs.messages[1].text, U"Imported 3 songs.");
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
  c.dialogs.paths.push_back(Fixture("junk.pro"));
  ImportChartsCommand(c.songs, c.folder);
  EXPECT_EQ(c.songs.SongCount, 1);
  EXPECT_FALSE(c.songs.FileChanged());
  ASSERT_EQ(c.dialogs.messages.size(), 1u);
  EXPECT_NE(c.dialogs.messages[0].text.find(U"is not a text file"), Text::npos);

  c.dialogs.messages.clear();
  ImportChartsCommand(c.songs, c.folder);  // cancelled
  EXPECT_TRUE(c.dialogs.messages.empty());
  EXPECT_FALSE(c.songs.FileChanged());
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

TEST(InterchangeTest, TheChosenFilterDecidesTheExportUnlessTheNameDoes) {
  constexpr int kChordPro = 1, kMidi = 2, kAll = 4;
  struct Case {
    const char* typed;
    int filter;
    ExportFormat format;
    const char* path;
  } cases[] = {
      {"gig", kMidi, ExportFormat::Midi, "gig.mid"},
      {"gig", kChordPro, ExportFormat::ChordPro, "gig.cho"},
      {"gig", kAll, ExportFormat::ChordPro, "gig.cho"},
      // A name that says its format keeps it, whichever filter was left chosen.
      {"gig.mid", kChordPro, ExportFormat::Midi, "gig.mid"},
      {"gig.chopro", kMidi, ExportFormat::ChordPro, "gig.chopro"},
      // Any other extension is the user's own: the filter decides and nothing is added.
      {"gig.txt", kMidi, ExportFormat::Midi, "gig.txt"},
      {"v1.2/gig", kMidi, ExportFormat::Midi, "v1.2/gig.mid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.filter));
    Text path = FromUtf8(c.typed);
    EXPECT_EQ(ExportFormatOf(path, c.filter), c.format);
    EXPECT_EQ(ToUtf8(path), c.path);
  }

  // Through the dialog: the MIDI filter and a bare name write the song's MIDI file, and no
  // ChordPro file of the collection.
  test::TempDir dir("vamplet-export-filter");
  Collection c(ImportChartFile(Fixture("standards.html")).songs);
  std::vector<Text> midiFiles;
  c.dialogs.paths.push_back(dir.File("song"));
  c.dialogs.filters.push_back(kMidi);
  ExportChartsCommand(c.songs, c.folder, [&midiFiles](const Text& path) {
    midiFiles.push_back(path);
    return Outcome::Done();
  });
  EXPECT_EQ(midiFiles, std::vector<Text>{dir.File("song.mid")});
  EXPECT_FALSE(std::filesystem::exists(dir.path / "song.cho"));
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
  // The file types shown name every pattern the filter lets through, *.htm too.
  const Text charts = first.filter.substr(0, first.filter.find(U'|'));
  Text patterns = first.filter.substr(charts.size() + 1);
  patterns = patterns.substr(0, patterns.find(U'|'));
  for (size_t at = 0; at < patterns.size();) {
    const size_t end = std::min(patterns.find(U';', at), patterns.size());
    const Text pattern = patterns.substr(at, end - at);
    EXPECT_TRUE(charts.find(pattern + U",") != Text::npos ||
                charts.find(pattern + U")") != Text::npos)
        << ToUtf8(pattern);
    at = end + 1;
  }
  EXPECT_EQ(c.dialogs.fileDialogs[1].title, U"Export");
  EXPECT_EQ(c.dialogs.fileDialogs[1].initialDir, U"/songs/");
  EXPECT_EQ(c.dialogs.fileDialogs[2].initialDir, dir.File(""));
  EXPECT_EQ(c.dialogs.fileDialogs[3].initialDir, dir.File("no/such/folder/"));
  EXPECT_EQ(c.folder, ToUtf8(dir.File("no/such/folder/")));
}

}  // namespace
}  // namespace vamplet
