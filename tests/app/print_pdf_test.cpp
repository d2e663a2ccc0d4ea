// File > Export PDF... and the print dialog on Qt's offscreen platform; the PDF is read back
// through poppler's pdftotext, as a reader's copy-and-paste would see it.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app/print_dialog.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_song_display.h"
#include "interchange/import_commands.h"
#include "printing/pdf_file.h"
#include "window_menus.h"
#include "window_rig.h"

namespace vamplet {

namespace {

// Runs a poppler tool on the PDF. pdfinfo gets only the path; any other tool gets -layout and "-"
// so that it keeps the page's columns and writes the text to standard output. If the tool is
// absent or exceeds the 30-second wait, the result is empty and the callers' contains() checks
// fail rather than hang.
QString PdfTool(const QString& tool, const QString& path) {
  QProcess process;
  process.start(tool, tool == QStringLiteral("pdfinfo")
                          ? QStringList{path}
                          : QStringList{QStringLiteral("-layout"), path, QStringLiteral("-")});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Does with the modal print dialog what `choose` says, then presses OK.
void AnswerPrintDialog(QObject* scope, std::function<void(PrintDialog&)> choose) {
  // The zero-delay timer fires from the event loop that the modal dialog's exec runs, so the
  // dialog is already the active modal widget. A failing QVERIFY returns only from this lambda,
  // and the dialog is then left open.
  QTimer::singleShot(0, scope, [choose = std::move(choose)] {
    auto* dialog = qobject_cast<PrintDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    choose(*dialog);
    dialog->accept();
  });
}

// Beats and tempo are fixed at 4 and 100, so only the title and the chart tell the songs apart.
SongRecord Song(const Text& title, const Text& chart) {
  SongRecord song;
  song.Title = title;
  song.Beats = 4;
  song.Tempo = 100;
  song.SongText = chart;
  return song;
}

}  // namespace

class PrintPdfTest : public QObject {
  Q_OBJECT

 private slots:
  // The rig is closed after each test so the next Reset starts from a new window.
  void cleanup() { rig_.Close(); }
  void exportPdfWritesTheSongbookTransposedAsPlayed();
  void printDialogAsksForWhatIsThere();
  void textTooWideForItsRoomIsDrawnSmallerNotCut();

 private:
  test::WindowRig rig_;
};

// First is C | Am and Second is F , , C7 | F. Triggering transpose up twice raises both by 2
// semitones: C becomes D, Am becomes Bm, F becomes G and C7 becomes D7.
void PrintPdfTest::exportPdfWritesTheSongbookTransposedAsPlayed() {
  rig_.Reset(
      "T:First\r\nB:4\r\nQ:90\r\n. C | Am |\r\nwords of one\r\n"
      "T:Second\r\nB:3\r\nQ:120\r\n. F , , C7 | F |\r\n");
  MainWindow& w = rig_.Start();
  test::Action(w, "transposeUpAction")->trigger();
  test::Action(w, "transposeUpAction")->trigger();
  // The fake save dialog answers "book" with no extension, and the export is expected to write
  // book.pdf.
  rig_.dialogs->paths.push_back(FromQString(rig_.dir->filePath(QStringLiteral("book"))));
  // This must be queued before exportPdfAction is triggered, because trigger blocks inside the
  // dialog until it closes.
  AnswerPrintDialog(&w, [](PrintDialog& dialog) {
    QVERIFY(dialog.AsPlayed->isEnabled());
    QVERIFY(dialog.AsPlayed->isChecked());
    // Collection scope prints both songs rather than only the current one.
    dialog.Scope->button(static_cast<int>(PrintScope::Collection))->setChecked(true);
  });
  test::Action(w, "exportPdfAction")->trigger();

  const QString pdf = rig_.dir->filePath(QStringLiteral("book.pdf"));
  QVERIFY(QFile::exists(pdf));
  QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Exported to ") + pdf);
  const QString text = PdfTool(QStringLiteral("pdftotext"), pdf);
  QVERIFY2(text.contains(QStringLiteral("Contents")), qPrintable(text));
  for (const char* expected :
       {"First", "Second", "words of one", "Key: Bm (transposed +2)", "Key: G (transposed +2)"})
    QVERIFY2(text.contains(QLatin1String(expected)), expected);
  // The chords in order, the headers' keys left aside.
  QStringList chords;
  // Lines with "Key:" are skipped so that the Bm and G in the headers are not counted. The five
  // expected chords are D and Bm from First, then G, D7 and G from Second; the commas in F , , C7
  // print no chord.
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    if (line.contains(QStringLiteral("Key:"))) continue;
    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      if (QStringList{"D", "Bm", "G", "D7"}.contains(word)) chords << word;
  }
  QCOMPARE(chords, (QStringList{"D", "Bm", "G", "D7", "G"}));
}

// Builds the collection and the dialog without a window. The final count of 3 holds only if the
// preselected row is item 1, so CurrentSong 2 is the middle song, B.
void PrintPdfTest::printDialogAsksForWhatIsThere() {
  Settings settings;
  test::FakeSongDisplay display;
  test::FakeDialogs dialogs;
  SongCollection songs(settings, display, dialogs);
  songs.ResetForRead();
  AddImportedSongs(songs, {Song(U"A", U". C |"), Song(U"B", U". D |"), Song(U"C", U". E |")});
  songs.CurrentSong = 2;
  SetList none;
  // Passing an empty set list and a transposition of 0 should disable both set-list scopes and the
  // As played box.
  PrintDialog dialog(nullptr, songs, none, 0, QStringLiteral("Print"));
  // Without a set list its two choices are off; without a transposition the chart is as written.
  QVERIFY(!dialog.Scope->button(static_cast<int>(PrintScope::SetList))->isEnabled());
  QVERIFY(!dialog.Scope->button(static_cast<int>(PrintScope::SetListSheet))->isEnabled());
  QVERIFY(!dialog.AsPlayed->isEnabled());
  QCOMPARE(dialog.request().scope, PrintScope::CurrentSong);
  QCOMPARE(dialog.request().options.transpose, 0);
  // Choosing songs in the list chooses that scope; the song numbers come with them.
  QVERIFY(!dialog.Songs->isEnabled());
  // The song list is enabled only while the ChosenSongs scope is checked.
  dialog.Scope->button(static_cast<int>(PrintScope::ChosenSongs))->setChecked(true);
  QVERIFY(dialog.Songs->isEnabled());
  dialog.Songs->item(0)->setSelected(true);
  dialog.Songs->item(2)->setSelected(true);
  const PrintRequest request = dialog.request();
  QCOMPARE(request.scope, PrintScope::ChosenSongs);
  QCOMPARE(request.chosen.size(), size_t{3});  // the current song was chosen to begin with

  SetList evening;
  evening.SetTitles({U"C"});
  // With a set list and a transposition of -3, the set-list scopes are enabled and As played
  // carries -3; unchecking it returns the chart as written, 0.
  PrintDialog transposed(nullptr, songs, evening, -3, QStringLiteral("Print"));
  QVERIFY(transposed.Scope->button(static_cast<int>(PrintScope::SetListSheet))->isEnabled());
  QCOMPARE(transposed.request().options.transpose, -3);
  transposed.AsPlayed->setChecked(false);
  QCOMPARE(transposed.request().options.transpose, 0);
}

// One run carries a long chord name and the other a single letter. The check is that pdftotext
// reads both back whole, not clipped.
void PrintPdfTest::textTooWideForItsRoomIsDrawnSmallerNotCut() {
  PageModel model;
  model.paper = SizeOfPaper(Paper::Letter);
  Page& page = model.pages.emplace_back();
  page.runs.push_back(MakeRun(RunStyle::Chord, 50, 100, 20, U"C7sus4addsomething"));
  page.runs.push_back(MakeRun(RunStyle::Chord, 72, 100, 60, U"G"));
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
  QVERIFY(WritePdfFile(model, U"Wide", FromQString(pdf)).ok());
  // A page of 612 by 792 points is US Letter, 8.5 by 11 inches at 72 points per inch.
  QVERIFY(PdfTool(QStringLiteral("pdfinfo"), pdf).contains(QStringLiteral("612 x 792")));
  // Both whole, wherever the reader puts the smaller one.
  QStringList words =
      PdfTool(QStringLiteral("pdftotext"), pdf).simplified().split(QLatin1Char(' '));
  // simplified() joins lines and spaces, and sorting drops whatever reading order pdftotext gave
  // the two runs.
  words.sort();
  QCOMPARE(words, (QStringList{"C7sus4addsomething", "G"}));
}

}  // namespace vamplet

// QTEST_MAIN builds the QApplication and runs each private slot; the .moc include is needed
// because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(vamplet::PrintPdfTest)
#include "print_pdf_test.moc"
