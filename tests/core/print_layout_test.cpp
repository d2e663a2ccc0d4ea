// Tests of the printout's layout: the chart's lines and measures, page breaks that keep a
// measure line with its lyrics, the table of contents, transposition and the set-list sheet.
#include "interchange/print_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_dialogs.h"
#include "fakes/fake_song_display.h"
#include "interchange/import_commands.h"
#include "interchange/printed_chart.h"
#include "interchange/printout.h"
#include "interchange/set_list_sheet.h"

namespace vamplet {
namespace {

// Every song built here has 4 beats and tempo 120, so the header and set-list tests can expect
// "Tempo: 120" and "Beats: 4" unless they set other values.
SongRecord Song(const Text& title, const Text& chart) {
  SongRecord song;
  song.Title = title;
  song.Beats = 4;
  song.Tempo = 120;
  song.SongText = chart;
  return song;
}

// A chart of `lines` chart lines, each of four measures with two lyric lines under it;
// chords named so each one is told apart: C, Dm, Em, F, then round again.
Text LongChart(int lines, std::vector<Text>& chords) {
  static const std::vector<Text> kNames{U"C", U"Dm", U"Em", U"F", U"G7", U"Am"};
  Text chart;
  size_t next = 0;
  for (int line = 0; line < lines; ++line) {
    // A line that starts with "." is a measure line, as the scanner test below shows; the two
    // lyric lines follow it, each ended by CRLF.
    chart += U".";
    for (int m = 0; m < 4; ++m) {
      const Text& name = kNames[next++ % kNames.size()];
      // Names are appended to the caller's vector in chart order and nothing is cleared first, so
      // the caller should pass an empty vector. The result is then the exact chord-run sequence
      // the layout must produce.
      chords.push_back(name);
      chart += U" " + name + U" |";
    }
    // The line number in each lyric keeps the pairs apart. The second lyric of each pair starts
    // with "second lyric", which the page-break test looks for as the last lyric on a page.
    chart +=
        U"\r\nla la line " + NumberText(line) + U"\r\nsecond lyric " + NumberText(line) + U"\r\n";
  }
  return chart;
}

// Texts are collected page by page, then run by run, so comparing against an expected list checks
// both which runs appear and their order.
std::vector<Text> RunsOf(const PageModel& model, RunStyle style) {
  std::vector<Text> texts;
  for (const Page& page : model.pages)
    for (const TextRun& run : page.runs)
      if (run.style == style) texts.push_back(run.text);
  return texts;
}

TEST(PrintedChart, ReadsLinesMeasuresBeatsAndLyricsAsTheScannerDoes) {
  const Text chart =
      U"Intro: quietly\r\n"
      U". C, G | Am {F} |\r\n"
      U"Words under the line\r\n"
      U"\r\n"
      U". F |  \r\n"       // the spaces go on into the next line's measure
      U". ,Dm7 | C |\r\n"  // empty first beat
      U". G";              // never closed: not played, not printed
  const std::vector<PrintedLine> lines = PrintedChartLines(chart);
  // The expected five lines are the remark, the first measure line with its lyric, the blank, ". F
  // |" and ". ,Dm7 | C |". The unclosed ". G" adds none.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].kind, PrintedLine::Kind::Remark);
  EXPECT_EQ(lines[0].text, U"Intro: quietly");
  ASSERT_EQ(lines[1].kind, PrintedLine::Kind::Measures);
  ASSERT_EQ(lines[1].measures.size(), 2u);
  EXPECT_EQ(lines[1].measures[0].beats, (std::vector<Text>{U"C", U"G"}));
  EXPECT_EQ(lines[1].measures[1].beats, (std::vector<Text>{U"Am"}));
  // A braced name is kept in `brace` and is not counted as a beat, so that measure has the single
  // beat Am.
  EXPECT_EQ(lines[1].measures[1].brace, U"F");
  EXPECT_EQ(lines[1].lyrics, (std::vector<Text>{U"Words under the line"}));
  EXPECT_EQ(lines[2].kind, PrintedLine::Kind::Blank);
  ASSERT_EQ(lines[3].measures.size(), 1u);
  // The trailing spaces after "F |" add no measure of their own.
  EXPECT_EQ(lines[3].measures[0].beats, (std::vector<Text>{U"F"}));
  ASSERT_EQ(lines[4].measures.size(), 2u);
  // A leading comma gives an empty first beat, so Dm7 keeps its place on beat two.
  EXPECT_EQ(lines[4].measures[0].beats, (std::vector<Text>{U"", U"Dm7"}));
  // A measure line followed at once by another measure line gets no lyrics.
  EXPECT_TRUE(lines[4].lyrics.empty());
}

TEST(PrintedChart, KeyAndTransposition) {
  struct Case {
    const char32_t* chart;
    int semitones;
    const char32_t* key;
  };
  for (const Case& c : std::vector<Case>{{U". {Intro} E7 | F | Am, , E7, Am |", 0, U"Am"},
                                         {U". F | Bb |\r\nlast words", 0, U"Bb"},
                                         {U". F | C |", 2, U"D"},
                                         {U". C#m7 |", 0, U"C#m"},
                                         {U". C | Em |", -1, U"Ebm"},
                                         {U". C | G | C", 0, U"G"},  // the last bar closes G
                                         {U"no chart line", 0, U""}}) {
    // The chart is transposed before its key is read. In every case the expected key is the last
    // chord of the last closed measure, cut to its root and minor mark: C#m7 gives C#m, C|Em down
    // one gives Ebm, and text with no measure line gives an empty key.
    EXPECT_EQ(KeyOfChart(ChartTransposed(c.chart, c.semitones)), c.key) << ToUtf8(c.chart);
  }
  // Both the chord and the bass after the slash move (G7/B becomes A7/C#), while the "C" in the
  // lyric line is left alone.
  EXPECT_EQ(ChartTransposed(U". C, G7/B | Am |\r\nlyric C", 2), U". D, A7/C# | Bm |\r\nlyric C");
}

TEST(PrintLayout, PageBreaksKeepMeasureLinesWithTheirLyricsAndCutNothing) {
  for (const Paper paper : {Paper::A4, Paper::Letter}) {
    std::vector<Text> chords;
    const SongRecord song = Song(U"Long one", LongChart(60, chords));
    // The options list paper, transposition in semitones, and whether to print contents, matching
    // how the other tests use them.
    const PageModel model = LayoutSongs({song}, {paper, 0, false});
    // Sixty lines of four measures, each with two lyrics, must fill at least three pages on both
    // paper sizes.
    ASSERT_GT(model.pages.size(), 2u);

    // Every chord of the chart, in order, none lost at a page edge.
    EXPECT_EQ(RunsOf(model, RunStyle::Chord), chords);
    for (size_t p = 0; p < model.pages.size(); ++p) {
      const Page& page = model.pages[p];
      // The flag is reset for each page. A page whose first runs are lyrics, meaning a lyric pair
      // split from its measure line, therefore fails.
      bool sawChords = false;
      for (const TextRun& run : page.runs) {
        if (run.style == RunStyle::Chord) sawChords = true;
        // Lyrics follow their measures on the same page.
        if (run.style == RunStyle::Lyric) {
          EXPECT_TRUE(sawChords) << "page " << p + 1;
        }
        // For a right-aligned run, x is the right edge, so the left edge is x minus width. Both
        // edges must stay inside the margins, with a 0.01 allowance for rounding.
        const double left = run.rightAligned ? run.x - run.width : run.x;
        EXPECT_GE(left, PrintMetrics::kMargin - 0.01);
        EXPECT_LE(left + run.width, model.paper.width - PrintMetrics::kMargin + 0.01);
        EXPECT_LE(run.y, model.paper.height - PrintMetrics::kMargin + 0.01);
      }
    }
    // The lyrics of line n stand on the page of its chords: the last lyric of a page is a
    // "second lyric" line, never the first of a pair.
    for (const Page& page : model.pages) {
      // The page's runs are walked backwards to find its last lyric. `rfind(prefix, 0) == 0` is a
      // starts-with test.
      for (auto run = page.runs.rbegin(); run != page.runs.rend(); ++run) {
        if (run->style != RunStyle::Lyric) continue;
        EXPECT_EQ(run->text.rfind(U"second lyric", 0), 0u) << ToUtf8(run->text);
        break;
      }
    }
  }
}

TEST(PrintLayout, WideLinesWrapAndChordsKeepToTheirBeat) {
  // Ten measures on one line wrap after eight; the chords of beats 1 and 3 share a measure.
  Text chart = U".";
  // Each measure " C,,G |" holds beats C, empty and G, giving two chord runs per measure, so ten
  // measures give 20.
  for (int m = 0; m < 10; ++m) chart += U" C,,G |";
  // Empty options take the layout's defaults.
  const PageModel model = LayoutSongs({Song(U"Wide", chart)}, {});
  ASSERT_EQ(model.pages.size(), 1u);
  std::vector<double> rows;
  for (const TextRun& run : model.pages[0].runs) {
    if (run.style != RunStyle::Chord) continue;
    // A new row is counted whenever y changes between consecutive chord runs, which assumes the
    // chord runs of one row come together.
    if (rows.empty() || rows.back() != run.y) rows.push_back(run.y);
    EXPECT_GT(run.width, 0);
  }
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(RunsOf(model, RunStyle::Chord).size(), 20u);
}

TEST(PrintLayout, SongbookContentsNameTheRightPages) {
  std::vector<Text> chords;
  const std::vector<SongRecord> songs{
      Song(U"First", U". C |"), Song(U"Second", LongChart(60, chords)), Song(U"Third", U". G |")};
  const PageModel model = LayoutSongs(songs, {Paper::A4, 0, true});
  const std::vector<Text> contents = RunsOf(model, RunStyle::Contents);
  // Contents runs come in pairs, a title and then its page number, for each of the three songs.
  ASSERT_EQ(contents.size(), 6u);
  for (size_t i = 0; i < songs.size(); ++i) {
    EXPECT_EQ(contents[2 * i], songs[i].Title);
    // The page text is read as a decimal number and used 1-based as an index into pages. The
    // ASSERT_LE check guards that index.
    const auto page = std::stoul(ToUtf8(contents[2 * i + 1]));
    ASSERT_LE(page, model.pages.size());
    // The song's title heads the page the contents name.
    const Page& start = model.pages[page - 1];
    ASSERT_FALSE(start.runs.empty());
    EXPECT_EQ(start.runs[0].style, RunStyle::Title);
    EXPECT_EQ(start.runs[0].text, songs[i].Title);
  }
  // Page numbers on every page of a printout of more than one.
  EXPECT_EQ(RunsOf(model, RunStyle::PageNumber).size(), model.pages.size());
}

TEST(PrintLayout, HeaderTellsTheSongAndTheTranspositionThatPlays) {
  SongRecord song = Song(U"Blue", U". Am | C |");
  song.Composer = U"Someone";
  song.Style = U"Swing";
  const PageModel model = LayoutSongs({song}, {Paper::A4, 2, false});
  Text headers;
  for (const Text& text : RunsOf(model, RunStyle::Header)) headers += text + U"\n";
  for (const char32_t* part :
       {U"Someone", U"Style: Swing", U"Key: D (transposed +2)", U"Tempo: 120", U"Beats: 4"})
    EXPECT_NE(headers.find(part), Text::npos) << ToUtf8(part);
  // Transposing up 2 turns Am|C into Bm|D, and the header's key reads D.
  EXPECT_EQ(RunsOf(model, RunStyle::Chord), (std::vector<Text>{U"Bm", U"D"}));
  // A one-page printout carries no page number, the counterpart of the check in the contents test.
  EXPECT_TRUE(RunsOf(model, RunStyle::PageNumber).empty());
}

TEST(SetListSheet, OnePageWithEverySongAsPlayed) {
  SongRecord first = Song(U"Opener", U". C | G |");
  first.Style = U"8Beat";
  first.Info = U"Piano + Strings";
  first.Tempo = 96;
  const std::vector<SongRecord> few{first, Song(U"Ballad", U". Am |")};
  const PageModel sheet = LayoutSetListSheet(U"Set list", few, {Paper::Letter, -2, false});
  ASSERT_EQ(sheet.pages.size(), 1u);
  const std::vector<Text> cells = RunsOf(sheet, RunStyle::Sheet);
  // Each row holds number, title, key as played, and tempo, followed by style and info only when
  // they are set. Transposed down 2, the key G becomes F and Am becomes Gm.
  EXPECT_EQ(cells, (std::vector<Text>{U"1", U"Opener", U"F", U"96", U"8Beat", U"Piano + Strings",
                                      U"2", U"Ballad", U"Gm", U"120"}));

  // A long list still fits its one page, in smaller rows.
  std::vector<SongRecord> many(90, Song(U"Tune", U". C |"));
  const PageModel full = LayoutSetListSheet(U"Set list", many, {});
  ASSERT_EQ(full.pages.size(), 1u);
  // The lowest y of any run must stay above the bottom margin, so the rows must shrink rather than
  // spill onto a second page.
  double lowest = 0;
  for (const TextRun& run : full.pages[0].runs) lowest = std::max(lowest, run.y);
  EXPECT_LE(lowest, full.paper.height - PrintMetrics::kMargin);
  // Four cells per row, because these songs have no style or info.
  EXPECT_EQ(RunsOf(full, RunStyle::Sheet).size(), 90u * 4);
}

TEST(Printout, ScopesNameTheirSongs) {
  Settings settings;
  test::FakeSongDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs(settings, display, dialogs);
  songs.ResetForRead();
  AddImportedSongs(songs, {Song(U"A", U". C |"), Song(U"B", U". D |"), Song(U"C", U". E |"),
                           Song(U"D", U". F |")});
  // Songs are numbered from 1 here: CurrentSong 2 is B, and Songs[3], marked deleted, is C.
  songs.CurrentSong = 2;
  songs.Songs[3].Deleted = true;
  SetList setList;
  // "Gone" matches no song, so the set-list scopes expect only D and A, in set-list order.
  setList.SetTitles({U"D", U"Gone", U"A"});

  struct Case {
    PrintScope scope;
    std::vector<int16_t> chosen;
    std::vector<Text> titles;
  };
  // The chosen case expects collection order, not the order picked. The duplicate 4 appears once,
  // the deleted 3 is dropped, and 9, beyond the four songs, is dropped. The collection case skips
  // the deleted C.
  for (const Case& c : std::vector<Case>{
           {PrintScope::CurrentSong, {}, {U"B"}},
           {PrintScope::ChosenSongs, {4, 1, 3, 4, 9}, {U"A", U"D"}},
           {PrintScope::SetList, {}, {U"D", U"A"}},
           {PrintScope::SetListSheet, {}, {U"D", U"A"}},
           {PrintScope::Collection, {}, {U"A", U"B", U"D"}},
       }) {
    PrintRequest request;
    request.scope = c.scope;
    request.chosen = c.chosen;
    std::vector<Text> titles;
    for (const SongRecord& song : SongsToPrint(songs, setList, request))
      titles.push_back(song.Title);
    EXPECT_EQ(titles, c.titles) << static_cast<int>(c.scope);
  }
  PrintRequest sheet;
  sheet.scope = PrintScope::SetListSheet;
  EXPECT_EQ(LayoutPrintout(songs, setList, sheet).pages.size(), 1u);
  PrintRequest none;
  none.scope = PrintScope::ChosenSongs;
  // ChosenSongs with nothing chosen lays out no pages at all.
  EXPECT_TRUE(LayoutPrintout(songs, setList, none).pages.empty());
}

TEST(Printout, ExportPdfAsksForTheFileAddsItsExtensionAndReportsFailures) {
  Settings settings;
  settings.ChordFileDir = U"/songs";
  test::FakeSongDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs(settings, display, dialogs);
  songs.ResetForRead();
  AddImportedSongs(songs, {Song(U"A", U". C |")});
  songs.CurrentSong = 1;
  const SetList none;
  std::string folder;
  std::vector<Text> written;
  // `result` is captured by reference, so changing it later changes what the writer returns on its
  // next call.
  Outcome result = Outcome::Done();
  auto write = [&](const PageModel& pages, const Text& path) {
    EXPECT_EQ(pages.pages.size(), 1u);
    written.push_back(path);
    return result;
  };
  PrintRequest request;

  // Cancelled: nothing written, the folder kept.
  EXPECT_FALSE(ExportPdfCommand(songs, none, folder, request, write));
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_EQ(dialogs.fileDialogs[0].initialDir, U"/songs");
  EXPECT_TRUE(written.empty());

  // The two queued paths are used one per call.
  dialogs.paths = {U"/out/book", U"/out/Book.PDF"};
  // A missing extension gets ".pdf" added, while an existing ".PDF" in upper case is kept as
  // written.
  EXPECT_EQ(ExportPdfCommand(songs, none, folder, request, write), U"/out/book.pdf");
  EXPECT_EQ(ExportPdfCommand(songs, none, folder, request, write), U"/out/Book.PDF");
  // `folder` remembers the directory of the chosen path, including its trailing slash, for the
  // next export.
  EXPECT_EQ(folder, "/out/");

  // A failed outcome's text is shown to the user as a message.
  result = Outcome::Failed(U"The disk is full; free some space and export again.");
  dialogs.paths = {U"/out/x.pdf"};
  EXPECT_FALSE(ExportPdfCommand(songs, none, folder, request, write));
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().text, U"The disk is full; free some space and export again.");

  // A set list that names no song asks for no file.
  request.scope = PrintScope::SetListSheet;
  const size_t asked = dialogs.fileDialogs.size();
  EXPECT_FALSE(ExportPdfCommand(songs, none, folder, request, write));
  // The empty set list gives the sheet scope no songs, so the command stops before the file dialog
  // and shows NothingToPrint's text.
  EXPECT_EQ(dialogs.fileDialogs.size(), asked);
  EXPECT_EQ(dialogs.messages.back().text, NothingToPrint(request));
}

}  // namespace
}  // namespace vamplet
