// Tests of MusicXML in and out: the fixtures against their charts, broken files, and a chart
// written as MusicXML and read back.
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
#include "interchange/musicxml_writer.h"
#include "xml/qt_xml_reader.h"

namespace vamplet {
namespace {

using test::ReadBytes;
using test::ScannedChart;

// The fixtures live under the interchange folder of the directory named by VAMPLET_FIXTURES_DIR,
// which the build supplies.
Text Fixture(const std::string& name) {
  return FromUtf8(std::string(VAMPLET_FIXTURES_DIR) + "/interchange/" + name);
}

// A throwaway collection with fake display and dialogs takes the imported songs. It is written out
// as chord-file text, so each import can be compared byte for byte with its .crd fixture.
std::string ChordFileOf(const std::vector<SongRecord>& list) {
  Settings settings;
  test::FakeSongDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs(settings, display, dialogs);
  songs.ResetForRead();
  AddImportedSongs(songs, list);
  return ToUtf8(ChordFileText(songs));
}

// The default name shows up in error sentences, and the entity case below expects it in quotes.
ImportResult ReadXml(const std::string& bytes, const char* name = "score.musicxml") {
  return ImportChartBytes(bytes, ChartFormat::MusicXml, FromUtf8(name), ReadXmlTree);
}

// The compressed .mxl case expects the same chord file and the same report line as the plain
// score, so unpacking must change nothing.
TEST(MusicXmlTest, EachFixtureGivesItsChordFile) {
  struct Case {
    const char* input;
    const char* expected;
    std::vector<std::string> report;
  } cases[] = {
      // A pickup, chords placed by notes, backup, forward and offset, degrees, a bass, a
      // rehearsal mark, two verses under a repeat, a word sung across the bar line, no chord.
      {"lead_sheet.musicxml",
       "lead_sheet.crd",
       {"Lead Sheet: C7/E is played as C outside the chord mode Exact (chord message)"}},
      // The same, compressed, its container naming the score among other files.
      {"lead_sheet.mxl",
       "lead_sheet.crd",
       {"Lead Sheet: C7/E is played as C outside the chord mode Exact (chord message)"}},
      // Three endings, segno, To Coda, D.S. al Coda and the coda; a timewise score.
      {"form.musicxml", "form.crd", {}},
  };
  for (const Case& c : cases) {
    const ImportResult result = ImportChartFile(Fixture(c.input), ReadXmlTree);
    // The error is asserted empty before any comparison, because a failed import has no songs to
    // compare.
    ASSERT_EQ(ToUtf8(result.error), "") << c.input;
    EXPECT_EQ(ChordFileOf(result.songs), ReadBytes(Fixture(c.expected))) << c.input;
    std::vector<std::string> report;
    for (const Text& line : result.report) report.push_back(ToUtf8(line));
    EXPECT_EQ(report, c.report) << c.input;
    // The skipped line is fetched with at(0) only when the check fails, so it is never read from
    // an empty list.
    EXPECT_TRUE(result.skipped.empty()) << c.input << ": " << ToUtf8(result.skipped.at(0));
  }
}

// Every broken input must give no songs and an error holding the expected phrase, written as one
// sentence that ends in a full stop and has no line break.
TEST(MusicXmlTest, BrokenScoresGiveOneSentenceAndNoSongs) {
  const std::string pk("PK\x03\x04garbage", 11);
  struct Case {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"<score-partwise><part id=\"P1\"><measure>", "cannot be read as MusicXML: its XML breaks off at line 1"},
      {"<html><body/></html>", "is not a MusicXML score"},
      {"<score-partwise><part id=\"P1\"><measure number=\"1\"><note><rest/><duration>4</duration>"
       "</note></measure></part></score-partwise>",
       "holds no chord symbols"},
      {pk, "cannot be read: it is no zip archive"},
      {std::string(200, '<'), "cannot be read as MusicXML"},
      // An entity that would grow without end.
      {"<!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
       "<score-partwise><work><work-title>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</work-title></work>"
       "</score-partwise>",
       "\"score.musicxml\""},
  };
  for (const Case& c : cases) {
    const ImportResult result = ReadXml(c.bytes);
    EXPECT_NE(ToUtf8(result.error).find(c.error), std::string::npos) << ToUtf8(result.error);
    EXPECT_TRUE(result.songs.empty());
    ASSERT_FALSE(result.error.empty());
    EXPECT_EQ(result.error.back(), U'.') << ToUtf8(result.error);
    EXPECT_EQ(result.error.find(U'\n'), Text::npos) << ToUtf8(result.error);
  }
  // One hundred nested elements under the root go past the depth of 64 that the message names.
  std::string deep = "<score-partwise>";
  for (int i = 0; i < 100; ++i) deep += "<a>";
  EXPECT_NE(ToUtf8(ReadXml(deep).error).find("nest deeper than 64"), std::string::npos);
  // Without an XML reader (a build without Qt) the import says so.
  const ImportResult none = ImportChartBytes("<score-partwise/>", ChartFormat::MusicXml, U"a.xml");
  EXPECT_NE(ToUtf8(none.error).find("built without an XML reader"), std::string::npos);
}

TEST(MusicXmlTest, HarmonyKindsBecomeChartTypesAndUnknownOnesAreReported) {
  // Each chord is wrapped as a harmony on root C, alone in one measure. The lambda returns the
  // chart text, or the error if there are no songs, followed by each skipped line after " | ".
  const auto chordOf = [](const std::string& harmony) {
    const ImportResult result = ReadXml(
        "<score-partwise><part id=\"P1\"><measure number=\"1\"><harmony><root><root-step>C"
        "</root-step></root>" + harmony + "</harmony></measure></part></score-partwise>");
    std::string out = result.songs.empty() ? ToUtf8(result.error)
                                           : ToUtf8(result.songs[0].SongText);
    for (const Text& line : result.skipped) out += " | " + ToUtf8(line);
    return out;
  };
  EXPECT_EQ(chordOf("<kind>half-diminished</kind>"), ". Cm7b5 , , , |");
  EXPECT_EQ(chordOf("<kind>dominant-13th</kind>"), ". C7(13) , , , |");
  EXPECT_EQ(chordOf("<kind>augmented-seventh</kind>"), ". C7aug , , , |");
  EXPECT_EQ(chordOf("<kind>dominant</kind><degree><degree-value>5</degree-value><degree-alter>-1"
                    "</degree-alter><degree-type>alter</degree-type></degree>"),
            ". C7b5 , , , |");
  EXPECT_EQ(chordOf("<kind>major</kind><degree><degree-value>9</degree-value><degree-alter>0"
                    "</degree-alter><degree-type>add</degree-type></degree>"),
            ". Cadd(9) , , , |");
  // An unknown kind is still imported, as the plain root, and adds a skipped line that names the
  // kind.
  EXPECT_EQ(chordOf("<kind>Tristan</kind>"),
            ". C , , , | | score: the chord kind \"Tristan\" has no chart type; C is played as C.");
  // With kind "other", the text attribute decides the type: "7alt" becomes C7(#9).
  EXPECT_EQ(chordOf("<kind text=\"7alt\">other</kind>"), ". C7(#9) , , , |");
}

// Chart -> MusicXML -> chart: every chord on its beat, the title, composer, time and tempo.
TEST(MusicXmlTest, ChartsSurviveTheRoundTripThroughMusicXml) {
  // The HTML standards are imported without an XML reader and supply most of the round-trip songs.
  std::vector<SongRecord> songs = ImportChartFile(Fixture("standards.html")).songs;
  // The odd song tests XML escaping with the characters < & > and quotes in its title and
  // composer. It also uses 12 beats and places a text line between measures.
  SongRecord odd;
  odd.Title = U"Odd <&> \"types\"";
  odd.Composer = U"A & B";
  odd.Beats = 12;
  odd.Tempo = 150;
  odd.SongText = U". C1+8 , , , Dbm7b5 , , F#mMaj7(9) , , , , , G1+2+5/B |\r\n"
                 U"Words in between\r\n"
                 U". {Bridge} Ebmadd(9) , , , , , , , , , , , Bb7(b13) | , , , , , , , , , , , B1+5 |";
  songs.push_back(odd);
  for (const SongRecord& song : songs) {
    const std::string xml = MusicXmlText(song);
    const ImportResult back = ReadXml(xml, "round.musicxml");
    ASSERT_EQ(ToUtf8(back.error), "") << xml;
    ASSERT_EQ(back.songs.size(), 1u);
    EXPECT_EQ(back.songs[0].Title, song.Title);
    EXPECT_EQ(back.songs[0].Composer, song.Composer);
    EXPECT_EQ(back.songs[0].Beats, song.Beats);
    EXPECT_EQ(back.songs[0].Tempo, song.Tempo);
    // Text lines come back as the next measure's label; the chords are the same.
    const auto chords = [](const Text& chart) {
      std::vector<std::string> measures = ScannedChart(chart, true);
      for (std::string& m : measures) m = m.substr(0, m.find(" {"));
      return measures;
    };
    EXPECT_EQ(chords(back.songs[0].SongText), chords(song.SongText)) << xml;
  }
  // The text line and the existing Bridge label come back joined as one label, in that order.
  const ImportResult back = ReadXml(MusicXmlText(odd));
  EXPECT_NE(back.songs.at(0).SongText.find(U"{Words in between - Bridge}"), Text::npos)
      << ToUtf8(back.songs[0].SongText);
}

TEST(MusicXmlTest, ExportWritesTheCurrentSongAndImportReadsItBack) {
  test::TempDir dir("vamplet-musicxml");
  Settings settings;
  test::FakeSongDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs(settings, display, dialogs);
  songs.ResetForRead();
  AddImportedSongs(songs, ImportChartFile(Fixture("standards.html")).songs);
  songs.CurrentSong = 2;
  std::string folder;
  dialogs.paths.push_back(dir.File("waltz"));
  dialogs.filters.push_back(3);  // the MusicXML filter: the name gets its extension
  ASSERT_EQ(ExportChartsCommand(songs, folder, [](const Text&) { return Outcome::Done(); }),
            dir.File("waltz.musicxml"));
  // Songs are numbered from 1, so the two imported standards are songs 1 and 2, and the file read
  // back becomes song 3. It must scan the same as song 2, the one that was exported.
  dialogs.paths.push_back(dir.File("waltz.musicxml"));
  ImportChartsCommand(songs, folder, ReadXmlTree);
  ASSERT_EQ(songs.SongCount, 3);
  EXPECT_EQ(songs.Songs[3].Title, U"Little Waltz");
  EXPECT_EQ(ScannedChart(songs.Songs[3].SongText), ScannedChart(songs.Songs[2].SongText));
}

}  // namespace
}  // namespace vamplet
