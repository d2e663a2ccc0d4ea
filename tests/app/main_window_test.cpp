// The main window on fakes: start-up on the real widgets, the menu bar, the keyboard, Play and
// Stop, the typing lock, the file commands, the settings menus and the shut-down.
#include "app/main_window.h"

#include <unistd.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>

#include "app/about_box.h"
#include "app/qt_dialogs.h"
#include "app/qt_text.h"
#include "app/report_dialog.h"
#include "app/value_label.h"
#include "chordfile/chord_file_lock.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_midi_out_service.h"
#include "fakes/fake_settings_display.h"
#include "fakes/temp_dir.h"
#include "platform/steady_clock.h"
#include "player/virtual_clock.h"
#include "settings/settings_file.h"
#include "test_window_options.h"
#include "window_menus.h"

namespace vamplet {

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void firstStartInAnEmptyDirectory();
  void startWithSettingsAndChordFile();
  void menuBarAsDesigned();
  void keyboardGeometry_data();
  void keyboardGeometry();
  void markersSitOnTheirKeysInFront();
  void playThenStop();
  void playsOnTheRealWaitUntilStop();
  void typingDuringPlayback();
  void editsDuringPlaybackAreSafe();
  void helpWithoutAHelpFileShowsNoMessage();
  void fileCommandsAskThroughTheSeam();
  void titleButtonPicksASongAndSongMenuDiscardsTheList();
  void fingeringAndTextSizeMenus();
  void keyboardMenuAndExactChords();
  void tempoDragWritesTheSongAndCaption();
  void closingAsksThenWritesSettingsThenQuits();
  void closingDuringPlaybackStopsTheKeyboard();
  void aboutBoxSplashAndNonstop();
  void fileDialogFilters();
  void importReportShowsItsDetailsOnDemand();
  void everyControlHasAnAccessibleName();
  void titleNamesTheFileAndShowsUnsavedChanges();
  void cancelOnQuittingKeepsTheWindowAndItsSongs();
  void closingDuringPlaybackStopsTheKeyboardBeforeAsking();
  void keyboardAlonePlaysStopsAndSetsTheTempo();
  void altLettersOpenTheMenusFromTheChart();
  void smallestWindowKeepsTheStripWholeAndHelpOpensOverIt();
  void asideOfTheStripWidensTheWindowOnlyWhileShown();
  void aFileOpenInAnotherCopyOpensReadOnly();

 private:
  MainWindow& Start();
  void WriteFile(const QString& name, const std::string& content);
  void StoreSettings(const std::function<void(Settings&)>& change);
  Text Dir() const { return FromQString(dir_->path()); }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<test::FakeDialogs> dialogs_;
  std::unique_ptr<test::FakeMidiOutService> midi_;
  std::unique_ptr<VirtualClock> clock_;
  std::unique_ptr<SteadyClock> realClock_;
  std::unique_ptr<MainWindow> window_;
  int quits_ = 0;
  size_t callsAtQuit_ = 0;
};

namespace {

const std::string kChordFile =
    "T:Blue song\r\nC:Someone\r\nB:4\r\nQ:120\r\nR:Swing\r\nI:Slow\r\n.C|F|G|C|\r\nT:Next\r\n";

}  // namespace

void MainWindowTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  dialogs_ = std::make_unique<test::FakeDialogs>();
  midi_ = std::make_unique<test::FakeMidiOutService>();
  midi_->names = {"Vamplet built-in synthesizer", "USB keyboard"};
  clock_ = std::make_unique<VirtualClock>();
  realClock_.reset();
  quits_ = 0;
}

void MainWindowTest::cleanup() {
  window_.reset();
  dir_.reset();
}

MainWindow& MainWindowTest::Start() {
  // On the virtual clock a performance runs inline; on the real one, on its timing thread.
  MainWindowOptions options = test::TestWindowOptions(realClock_ != nullptr);
  options.exitProcess = [this] {
    ++quits_;
    callsAtQuit_ = midi_->calls.size();
  };
  window_ = std::make_unique<MainWindow>(
      *dialogs_, *midi_, realClock_ ? static_cast<PlayClock&>(*realClock_) : *clock_, options);
  window_->Load(Dir());
  return *window_;
}

void MainWindowTest::WriteFile(const QString& name, const std::string& content) {
  std::ofstream(dir_->filePath(name).toStdString(), std::ios::binary) << content;
}

void MainWindowTest::StoreSettings(const std::function<void(Settings&)>& change) {
  Settings settings;
  settings.ProgramDir = Dir() + U"/";
  change(settings);
  QVERIFY(WriteSettings(settings).ok());
}

void MainWindowTest::firstStartInAnEmptyDirectory() {
  MainWindow& w = Start();
  KeyStrip& strip = *w.Strip;
  QCOMPARE(w.windowTitle(), QStringLiteral("Untitled[*] \u2014 Vamplet"));
  QVERIFY(!w.isWindowModified());
  QVERIFY(!w.windowIcon().pixmap(32, 32).isNull());
  // 12000 x 9000 twips at 96 dots per inch, frame included, centred on the screen.
  QVERIFY(w.frameGeometry().size() != w.size());
  QCOMPARE(w.frameGeometry().size(), QSize(800, 600));
  QCOMPARE(w.frameGeometry().center(), w.screen()->geometry().center());
  for (QLineEdit* box : {strip.Title, strip.Composer, strip.Style, strip.Info})
    QVERIFY(box->text().isEmpty());
  QCOMPARE(strip.Beats->text(), QStringLiteral("4"));
  QCOMPARE(strip.Tempo->text(), QStringLiteral("120"));
  QCOMPARE(w.songWindow->Song->toPlainText(), QString());
  QCOMPARE(w.App().songs().SongCount, 1);
  for (QCheckBox* box : {strip.Chords, strip.Repeat, strip.Intro, strip.Fill})
    QVERIFY(!box->isChecked());
  QCOMPARE(test::Choices(w, "portMenu")[0]->text(), QStringLiteral("Device not enabled"));
  QVERIFY(test::Choices(w, "portMenu")[0]->isChecked());
  QVERIFY(!test::Choices(w, "portMenu")[1]->isChecked());
  QCOMPARE(test::Choices(w, "channelMenu").size(), size_t{16});
  QVERIFY(test::Choices(w, "channelMenu")[0]->isChecked());
  // The chart's designed 14.25 points are the item 14's.
  for (QAction* item : test::Choices(w, "textSizeMenu"))
    QCOMPARE(item->isChecked(), item->text() == QStringLiteral("14"));
  QCOMPARE(strip.playButton->text(), QStringLiteral("Play"));
  QVERIFY(w.songWindow->isMaximized());
  QCOMPARE(w.songWindow->Song->font().pointSizeF(), 14.25);
  QVERIFY(strip.Title->hasFocus() || !w.isActiveWindow());
}

void MainWindowTest::startWithSettingsAndChordFile() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  StoreSettings([](Settings& s) {
    s.ChordPort = 2;
    s.ChordChannel = 3;
    s.Fingering = Fingering::ThreeFinger;
    s.TextSize = 28;
    s.Intro = true;
    s.Fill = false;
    s.Chords = true;
    s.Repeat = true;
  });
  MainWindow& w = Start();
  KeyStrip& strip = *w.Strip;
  QCOMPARE(strip.Title->text(), QStringLiteral("Blue song"));
  QCOMPARE(strip.Composer->text(), QStringLiteral("Someone"));
  QCOMPARE(strip.Style->text(), QStringLiteral("Swing"));
  QCOMPARE(strip.Info->text(), QStringLiteral("Slow"));
  QCOMPARE(w.songWindow->Song->toPlainText(), QStringLiteral(".C|F|G|C|"));
  QVERIFY(!w.App().songs().FileChanged());
  QCOMPARE(test::Choices(w, "portMenu")[2]->text(), QStringLiteral("USB keyboard"));
  QVERIFY(test::Choices(w, "portMenu")[2]->isChecked());
  QCOMPARE(midi_->DeviceOf(w.App().midi().ChordPortHandle()), 1);
  QVERIFY(test::Choices(w, "channelMenu")[3]->isChecked());
  QVERIFY(test::Choices(w, "fingeringMenu")[1]->isChecked());
  QVERIFY(test::Choices(w, "textSizeMenu")[5]->isChecked());
  // The size chosen in the last run is checked and is the chart's.
  QCOMPARE(w.songWindow->Song->font().pointSizeF(), 28.0);
  QVERIFY(strip.Intro->isChecked() && !strip.Fill->isChecked() && strip.Chords->isChecked() &&
          strip.Repeat->isChecked());
}

void MainWindowTest::menuBarAsDesigned() {
  MainWindow& w = Start();
  // Captions in order; "-" a separator, "> " a submenu's items follow it indented.
  std::function<QStringList(QMenu*, const QString&)> list = [&list](QMenu* menu,
                                                                    const QString& indent) {
    QStringList out;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) {
        out << indent + QLatin1Char('-');
        continue;
      }
      out << indent + action->text() +
                 (action->shortcut().isEmpty() ? QString()
                                               : QLatin1Char('\t') + action->shortcut().toString());
      if (action->menu() && (action->text() == QLatin1String("Chord fingering")))
        out << list(action->menu(), indent + QStringLiteral("> "));
    }
    return out;
  };
  QStringList bar;
  for (QAction* action : w.menuBar()->actions()) bar << action->text();
  // Each menu opens with Alt and its letter.
  QCOMPARE(bar, (QStringList{"&File", "&Song", "&View", "Se&ttings", "&Help"}));
  QCOMPARE(list(test::Menu(w, "fileMenu"), {}),
           (QStringList{"&New chord file\tCtrl+N", "&Open chord file...\tCtrl+O",
                        "&Save chord file...\tCtrl+S", "Save chord file &as...\tCtrl+Shift+S", "-",
                        "&Import...", "&Export...", "Export P&DF...", "&Print...\tCtrl+P", "-",
                        "E&xit\tCtrl+Q"}));
  QCOMPARE(list(test::Menu(w, "songMenu"), {}),
           (QStringList{"&Add song", "&Delete song...", "-", "&Previous song\tCtrl+PgUp",
                        "&Next song\tCtrl+PgDown", "Set &list...\tCtrl+L",
                        "&Transpose chart...\tCtrl+Shift+T"}));
  QCOMPARE(list(test::Menu(w, "settingsMenu"), {}),
           (QStringList{"Midi port for chords", "Midi channel for chords", "Chord fingering",
                        "> Full fingered", "> Three fingers", "> Three fingers inverted",
                        "> Single finger (Yamaha)", "> Single finger (Roland)",
                        "> Exact (chord message)", "Text size", "Keyboard", "Transpose",
                        "Practice loop...", "Seamless repeat", "Control input",
                        "Follow the keyboard's clock", "Learn remote controls...\tCtrl+Shift+L",
                        "Stage screen"}));
  QCOMPARE(list(test::Menu(w, "viewMenu"), {}),
           (QStringList{"&Stage view\tF11", "&Light stage theme"}));
  QStringList transpose;
  for (QAction* item : test::Menu(w, "transposeMenu")->actions())
    transpose << (item->isSeparator() ? QStringLiteral("-") : item->text());
  QCOMPARE(transpose, (QStringList{"Up a semitone", "Down a semitone", "-", "-6", "-5", "-4", "-3",
                                   "-2", "-1", "As written", "+1", "+2", "+3", "+4", "+5", "+6"}));
  QCOMPARE(test::Action(w, "transposeUpAction")->shortcut(),
           QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
  QCOMPARE(list(test::Menu(w, "helpMenu"), {}),
           (QStringList{"&Contents...\tF1", "&Using help", "&About Vamplet", "U&ninstall..."}));
  QStringList sizes;
  for (QAction* item : test::Choices(w, "textSizeMenu")) sizes << item->text();
  QCOMPARE(sizes, (QStringList{"8", "10", "12", "14", "20", "28", "36", "56"}));
  QCOMPARE(test::Choices(w, "channelMenu")[15]->text(), QStringLiteral("16"));
}

void MainWindowTest::keyboardGeometry_data() {
  QTest::addColumn<int>("note");
  QTest::addColumn<QRect>("pixels");  // at 96 dots per inch, 15 twips to the pixel
  QTest::addColumn<bool>("black");
  QTest::newRow("C 36") << 36 << QRect(-1, 0, 22, 127) << false;   // left -15, 327 x 1905
  QTest::newRow("C# 37") << 37 << QRect(15, 0, 11, 64) << true;    // 223, 163.5 x 952.5
  QTest::newRow("E 40") << 40 << QRect(40, 0, 22, 127) << false;   // 599
  QTest::newRow("F# 42") << 42 << QRect(76, 0, 11, 64) << true;    // 1144
  QTest::newRow("C 48") << 48 << QRect(142, 0, 22, 127) << false;  // 2134
  QTest::newRow("A# 58") << 58 << QRect(260, 0, 11, 64) << true;   // 3907
  QTest::newRow("B 59") << 59 << QRect(265, 0, 22, 127) << false;  // 3976
}

void MainWindowTest::keyboardGeometry() {
  QFETCH(int, note);
  QFETCH(QRect, pixels);
  QFETCH(bool, black);
  MainWindow& w = Start();
  QLabel* key = w.Strip->Key(note);
  QVERIFY(key);
  QCOMPARE(key->geometry(), pixels);
  QVERIFY(key->isVisible());
  QCOMPARE(key->palette().color(QPalette::Window) == QColor(Qt::black), black);
  QCOMPARE(KeyColour(static_cast<int16_t>(note)) == 0, black);
}

void MainWindowTest::markersSitOnTheirKeysInFront() {
  MainWindow& w = Start();
  KeyStrip& strip = *w.Strip;
  for (int i = 0; i < kMarkerCount; ++i) QVERIFY(!strip.KeyActive(i)->isVisible());
  strip.ShowActiveKey(36, 0);  // left 80, top 1250
  strip.ShowActiveKey(37, 2);  // left 238, top 597.5
  QCOMPARE(strip.KeyActive(0)->geometry(), QRect(5, 83, 9, 17));
  QCOMPARE(strip.KeyActive(2)->geometry(), QRect(16, 40, 9, 17));
  QCOMPARE(strip.KeyActive(0)->palette().color(QPalette::Window), QColor(0, 255, 0));
  QVERIFY(strip.KeyActive(0)->isVisible() && strip.KeyActive(2)->isVisible());
  QVERIFY(!strip.KeyActive(1)->isVisible());
  // Front to back: markers, black keys, white keys (later siblings paint over earlier ones).
  const QObjectList& stack = strip.KeyActive(0)->parentWidget()->children();
  QVERIFY(stack.indexOf(strip.KeyActive(2)) > stack.indexOf(strip.Key(37)));
  QVERIFY(stack.indexOf(strip.Key(58)) > stack.indexOf(strip.Key(36)));
  QVERIFY(stack.indexOf(strip.Key(37)) > stack.indexOf(strip.Key(59)));
  // A screen reader tells which key each marker marks.
  QCOMPARE(strip.KeyActive(0)->accessibleName(), QStringLiteral("Chord key: C 2"));
  QCOMPARE(strip.KeyActive(2)->accessibleName(), QStringLiteral("Chord key: C sharp 2"));
  strip.HideMarkers();
  QVERIFY(!strip.KeyActive(0)->isVisible() && !strip.KeyActive(2)->isVisible());
  QCOMPARE(strip.KeyActive(0)->geometry(), QRect(5, 83, 9, 17));
}

void MainWindowTest::playThenStop() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  StoreSettings([](Settings& s) {
    s.ChordPort = 1;
    s.Chords = true;
    s.Intro = false;
  });
  MainWindow& w = Start();
  KeyStrip& strip = *w.Strip;
  w.songWindow->SelectChart(0, 0);
  QString highlighted;
  QString caption;
  bool locked = false;
  bool beatsGreyed = false;
  int markers = 0;
  // 2.5 seconds in, at 120 beats a minute: the second measure ("F") sounds.
  clock_->StopAt(2500, [&] {
    highlighted = w.songWindow->Song->textCursor().selectedText();
    caption = strip.playButton->text();
    locked = !test::Menu(w, "fileMenu")->menuAction()->isEnabled() &&
             !test::Menu(w, "songMenu")->menuAction()->isEnabled() &&
             !test::Menu(w, "settingsMenu")->menuAction()->isEnabled() &&
             !test::Menu(w, "helpMenu")->menuAction()->isEnabled() &&
             !strip.titleButton->isEnabled() && !strip.Title->isEnabled() &&
             !strip.Composer->isEnabled() && !strip.Style->isEnabled() &&
             !strip.Info->isEnabled() && !strip.Beats->isEnabled() && !strip.Chords->isEnabled() &&
             !strip.Repeat->isEnabled() && !strip.Intro->isEnabled() && !strip.Fill->isEnabled() &&
             strip.Tempo->isEnabled() && strip.playButton->isEnabled();
    beatsGreyed = strip.Beats->palette().color(QPalette::Disabled, QPalette::WindowText) !=
                  strip.Tempo->palette().color(QPalette::Active, QPalette::WindowText);
    for (int i = 0; i < kMarkerCount; ++i) markers += strip.KeyActive(i)->isVisible() ? 1 : 0;
    QTest::mouseClick(strip.playButton, Qt::LeftButton);
  });

  QTest::mouseClick(strip.playButton, Qt::LeftButton);

  QCOMPARE(highlighted, QStringLiteral("F"));
  QCOMPARE(caption, QStringLiteral("Stop"));
  QVERIFY(locked);
  QVERIFY(beatsGreyed);
  QCOMPARE(markers, 3);
  QCOMPARE(strip.playButton->text(), QStringLiteral("Play"));
  QVERIFY(test::Menu(w, "fileMenu")->menuAction()->isEnabled() && strip.Title->isEnabled() &&
          strip.Beats->isEnabled() && strip.Fill->isEnabled());
  for (int i = 0; i < kMarkerCount; ++i) QVERIFY(!strip.KeyActive(i)->isVisible());
  const std::vector<test::MidiCall> sent = midi_->CallsOf("ShortMsg");
  QVERIFY(!sent.empty());
  QCOMPARE(sent.back().message, 0xFCu);
  // The caret is back where it was.
  QCOMPARE(w.songWindow->SelStart(), 0);
  QCOMPARE(w.songWindow->SelLength(), 0);
}

void MainWindowTest::playsOnTheRealWaitUntilStop() {
  if (qEnvironmentVariableIsSet("VAMPLET_LEAVE_OUT_REAL_TIME"))
    QSKIP("runs as the real-time test vamplet_main_window_test.real_clock");
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  StoreSettings([](Settings& s) {
    s.ChordPort = 1;
    s.Intro = false;
  });
  realClock_ = std::make_unique<SteadyClock>();
  MainWindow& w = Start();
  // Play returns at once: the performance runs on its timing thread while the window's
  // thread goes on, here blocked for a while as a slow repaint would block it.
  QTest::mouseClick(w.Strip->playButton, Qt::LeftButton);
  QVERIFY(w.App().player().Playing);
  QCOMPARE(w.Strip->playButton->text(), QStringLiteral("Stop"));
  QThread::msleep(300);
  QTest::mouseClick(w.Strip->playButton, Qt::LeftButton);
  QVERIFY(!w.App().player().Playing);
  // The performance has ended by the time the Stop click returns.
  QCOMPARE(midi_->CallsOf("ShortMsg").back().message, 0xFCu);
  int clocks = 0;
  for (const test::MidiCall& call : midi_->CallsOf("ShortMsg")) clocks += call.message == 0xF8u;
  // 300 ms at 120 beats a minute is about 14 clocks of 20.8 ms, all sent while the window's
  // thread slept; a busy machine may give a few fewer.
  QVERIFY2(clocks >= 10 && clocks <= 16, qPrintable(QString::number(clocks)));
  // The end of play mode and the restored caret arrive through the window's queue.
  QTRY_COMPARE(w.Strip->playButton->text(), QStringLiteral("Play"));
  QTRY_COMPARE(w.songWindow->SelStart(), 0);
  QVERIFY(test::Menu(w, "fileMenu")->menuAction()->isEnabled());
}

void MainWindowTest::typingDuringPlayback() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  MainWindow& w = Start();
  QPlainTextEdit* song = w.songWindow->Song;
  w.songWindow->SelectChart(0, 0);
  clock_->StopAt(1000, [&] {
    QTextCursor end = song->textCursor();
    end.movePosition(QTextCursor::End);
    song->setTextCursor(end);
    QTest::keyClicks(song, QStringLiteral("x!\""));
    QTest::keyClick(song, Qt::Key_Backspace);
    QTest::keyClick(song, Qt::Key_Return);
    QTest::keyClick(song, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(song, Qt::Key_Left);  // moves, types nothing
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(song, &composed);
    QTest::mouseClick(w.Strip->playButton, Qt::LeftButton);
  });
  QTest::mouseClick(w.Strip->playButton, Qt::LeftButton);

  QCOMPARE(song->toPlainText(), QStringLiteral(".C|F|G|C|!\""));
  QVERIFY(w.App().songs().Songs[1].SongText == Text(U".C|F|G|C|!\""));
  // Not playing, every key types again.
  QTest::keyClicks(song, QStringLiteral("x"));
  QInputMethodEvent composed;
  composed.setCommitString(QStringLiteral("\u00e9"));
  QApplication::sendEvent(song, &composed);
  QVERIFY(song->toPlainText().contains(QStringLiteral("x\u00e9")));
}

void MainWindowTest::editsDuringPlaybackAreSafe() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  MainWindow& w = Start();
  QPlainTextEdit* song = w.songWindow->Song;
  w.songWindow->SelectChart(0, 0);
  // Delete types no character, so it edits while the song plays: here the whole chart goes.
  clock_->StopAt(1000, [&] {
    song->selectAll();
    QTest::keyClick(song, Qt::Key_Delete);
  });
  QTest::mouseClick(w.Strip->playButton, Qt::LeftButton);
  QVERIFY(!w.App().player().Playing);
  QVERIFY(song->toPlainText().isEmpty());
  QVERIFY(w.App().songs().Songs[1].SongText.empty());
  QCOMPARE(w.Strip->playButton->text(), QStringLiteral("Play"));
}

void MainWindowTest::helpWithoutAHelpFileShowsNoMessage() {
  MainWindow& w = Start();
  test::Action(w, "uninstallAction")->trigger();
  QVERIFY(dialogs_->messages.empty());
  QVERIFY(w.helpViewer && w.helpViewer->isVisible());
  // The viewer says in its own window what is missing.
  QVERIFY(w.helpViewer->PageText().contains(QStringLiteral("rifflo.hlp")));
}

void MainWindowTest::fileCommandsAskThroughTheSeam() {
  MainWindow& w = Start();
  QTest::keyClicks(w.Strip->Style, QStringLiteral("Waltz"));
  QVERIFY(w.App().songs().FileChanged());
  QCOMPARE(w.App().songs().Songs[1].Style, Text(U"Waltz"));

  // New, answered No twice: each time the question, no save, a fresh song.
  test::Action(w, "newAction")->trigger();
  test::Action(w, "newAction")->trigger();
  QCOMPARE(dialogs_->messages.size(), size_t{2});
  QVERIFY(dialogs_->messages[1].text == Text(U"Chord file has been changed, save it?"));
  QCOMPARE(dialogs_->messages[1].buttons, MsgButtons::YesNoCancel);
  QCOMPARE(dialogs_->messages[1].icon, MsgIcon::Question);
  QVERIFY(w.Strip->Style->text().isEmpty());

  // Open after a Yes: the save dialog names the file (".crd" appended), then the open
  // dialog is cancelled and the saved collection stays.
  QTest::keyClicks(w.Strip->Title, QStringLiteral("Kept"));
  dialogs_->answers = {MsgAnswer::Yes};
  dialogs_->paths = {Dir() + U"/kept"};
  test::Action(w, "openAction")->trigger();
  QCOMPARE(dialogs_->fileDialogs.size(), size_t{2});
  QCOMPARE(dialogs_->fileDialogs[0].mode, FileDialogMode::Save);
  QVERIFY(dialogs_->fileDialogs[0].filter ==
          Text(U"All Files (*.*)|*.*|Chord Files (*.crd)|*.crd"));
  QCOMPARE(dialogs_->fileDialogs[0].filterIndex, 2);
  QVERIFY(dialogs_->fileDialogs[0].initialDir == Dir() + U"/");
  QCOMPARE(dialogs_->fileDialogs[1].mode, FileDialogMode::Open);
  QVERIFY(QFile::exists(dir_->filePath(QStringLiteral("kept.crd"))));
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("Kept"));
  QVERIFY(!w.App().songs().FileChanged());

  // A name that does not exist: the message, the song on display unchanged.
  dialogs_->paths = {Dir() + U"/gone.crd"};
  test::Action(w, "openAction")->trigger();
  QVERIFY(dialogs_->messages.back().text == Dir() + U"/gone.crd not found.");
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("Kept"));

  // Open a real file: its first song on display, nothing changed.
  WriteFile(QStringLiteral("gig.crd"), kChordFile);
  dialogs_->paths = {Dir() + U"/gig.crd"};
  test::Action(w, "openAction")->trigger();
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("Blue song"));
  QVERIFY(!w.App().songs().FileChanged());
}

void MainWindowTest::titleButtonPicksASongAndSongMenuDiscardsTheList() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  MainWindow& w = Start();
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<SelectDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->SongList->setCurrentRow(1);  // "Next", after "Blue song"
    dialog->exitButton->click();
  });
  QTest::mouseClick(w.Strip->titleButton, Qt::LeftButton);
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("Next"));
  QVERIFY(!w.App().songs().FileChanged());
  // The list is kept while hidden (the same title shown again would keep it), and a new song
  // discards it.
  test::Action(w, "addSongAction")->trigger();
  QVERIFY(!w.selectDialog);
  QCOMPARE(w.App().songs().SongCount, int16_t{3});
  QVERIFY(w.Strip->Title->text().isEmpty());
  test::Action(w, "deleteSongAction")->trigger();
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("Blue song"));
  QVERIFY(w.App().songs().FileChanged());
}

void MainWindowTest::fingeringAndTextSizeMenus() {
  StoreSettings([](Settings& s) { s.TextSize = 28; });
  MainWindow& w = Start();
  QVERIFY(test::Choices(w, "textSizeMenu")[5]->isChecked());

  test::Choices(w, "textSizeMenu")[4]->trigger();
  QCOMPARE(w.App().settings().TextSize, int16_t{20});
  QVERIFY(test::Choices(w, "textSizeMenu")[4]->isChecked());
  QVERIFY(!test::Choices(w, "textSizeMenu")[5]->isChecked());
  QCOMPARE(w.songWindow->Song->font().pointSizeF(), 20.0);
  QVERIFY(w.songWindow->Song->font().bold());
  // Clicking the checked size keeps it checked.
  test::Choices(w, "textSizeMenu")[4]->trigger();
  QVERIFY(test::Choices(w, "textSizeMenu")[4]->isChecked());

  test::Choices(w, "fingeringMenu")[2]->trigger();
  QCOMPARE(w.App().settings().Fingering, Fingering::ThreeFingerInverted);
  for (size_t i = 0; i < test::Choices(w, "fingeringMenu").size(); ++i)
    QCOMPARE(test::Choices(w, "fingeringMenu")[i]->isChecked(), i == 2);
  test::Choices(w, "channelMenu")[9]->trigger();
  QCOMPARE(w.App().settings().ChordChannel, int16_t{9});
  QVERIFY(!test::Choices(w, "channelMenu")[0]->isChecked() &&
          test::Choices(w, "channelMenu")[9]->isChecked());
  QVERIFY(!w.App().songs().FileChanged());
}

void MainWindowTest::keyboardMenuAndExactChords() {
  StoreSettings([](Settings& s) { s.Fingering = Fingering::ThreeFinger; });
  WriteFile(QStringLiteral("vamplet.json"),
            R"({"keyboard": "korg", "exactChords": true, "controlChannel": 5})");
  MainWindow& w = Start();
  QVERIFY(test::Action(w, "exactChordsAction")->isChecked());
  for (size_t i = 0; i < kFingeringCount; ++i)
    QVERIFY(!test::Choices(w, "fingeringMenu")[i]->isChecked());
  emit test::Menu(w, "keyboardMenu")->aboutToShow();
  QVERIFY(test::Choices(w, "keyboardMenu")[2]->isChecked() &&
          !test::Choices(w, "keyboardMenu")[0]->isChecked());
  QVERIFY(test::Choices(w, "korgControlMenu")[4]->isChecked() &&
          test::Choices(w, "korgChordMenu")[14]->isChecked());
  QCOMPARE(test::Choices(w, "keyboardMenu")[2]->text(), QStringLiteral("Korg Pa"));

  test::Choices(w, "keyboardMenu")[1]->trigger();
  QCOMPARE(w.App().preferences().keyboard, std::string("yamaha"));
  QVERIFY(test::Choices(w, "keyboardMenu")[1]->isChecked() &&
          !test::Choices(w, "keyboardMenu")[2]->isChecked());
  test::Choices(w, "korgChordMenu")[2]->trigger();
  QCOMPARE(w.App().preferences().chordChannel, 3);
  QVERIFY(test::Choices(w, "korgChordMenu")[2]->isChecked() &&
          !test::Choices(w, "korgChordMenu")[14]->isChecked());

  // A fingering leaves the chord mode Exact, and keeps the fingering of rifflo.CFG.
  test::Choices(w, "fingeringMenu")[0]->trigger();
  QVERIFY(!w.App().preferences().exactChords && !test::Action(w, "exactChordsAction")->isChecked());
  test::Action(w, "exactChordsAction")->trigger();
  QVERIFY(w.App().preferences().exactChords && !test::Choices(w, "fingeringMenu")[0]->isChecked());
  QCOMPARE(w.App().settings().Fingering, Fingering::Full);
}

void MainWindowTest::tempoDragWritesTheSongAndCaption() {
  MainWindow& w = Start();
  ValueLabel* tempo = w.Strip->Tempo;
  // 96 dots per inch: 4 pixels are 60 twips, two steps of the tempo.
  QTest::mousePress(tempo, Qt::LeftButton, {}, QPoint(10, 10));
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 6), tempo->mapToGlobal(QPointF(10, 6)),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(tempo, &move);
  QTest::mouseRelease(tempo, Qt::LeftButton, {}, QPoint(10, 6));
  QCOMPARE(tempo->text(), QStringLiteral("122"));
  QCOMPARE(w.App().songs().Songs[1].Tempo, int16_t{122});
  QVERIFY(w.App().songs().FileChanged());
}

void MainWindowTest::closingAsksThenWritesSettingsThenQuits() {
  MainWindow& w = Start();
  QTest::keyClicks(w.Strip->Info, QStringLiteral("Gig"));
  w.Strip->Repeat->setChecked(true);
  dialogs_->answers = {MsgAnswer::No};
  test::Action(w, "exitAction")->trigger();
  QVERIFY(!w.isVisible());
  QCOMPARE(dialogs_->messages.size(), size_t{1});
  QCOMPARE(quits_, 1);
  QCOMPARE(midi_->CallsOf("Close").size(), size_t{2});

  // The settings file holds what the window showed at exit.
  Settings read;
  read.ProgramDir = Dir() + U"/";
  test::FakeSettingsDisplay display(read);
  ReadSettings(read, display);
  QCOMPARE(read.Repeat, true);
  QCOMPARE(read.Chords, false);
  // Answered No: nothing saved, and the unnamed collection leaves the default name.
  QVERIFY(read.ChordFileName == Dir() + U"/chords.crd");
  QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("chords.crd"))));
  // The window manager closing it again changes nothing.
  w.close();
  QCOMPARE(quits_, 1);
}

void MainWindowTest::closingDuringPlaybackStopsTheKeyboard() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  StoreSettings([](Settings& s) {
    s.ChordPort = 1;
    s.Chords = true;
  });
  MainWindow& w = Start();
  clock_->StopAt(2500, [&] { w.close(); });
  QTest::mouseClick(w.Strip->playButton, Qt::LeftButton);
  QCOMPARE(quits_, 1);
  // Up to the end of the process: three note-offs of the sounding chord and Stop, then the
  // chord port and the mapper close.
  const std::vector<test::MidiCall> calls(midi_->calls.begin(),
                                          midi_->calls.begin() + static_cast<long>(callsAtQuit_));
  QVERIFY(calls.size() >= 6);
  const auto last = calls.end();
  QCOMPARE((last - 1)->op, std::string("Close"));
  QCOMPARE((last - 2)->op, std::string("Close"));
  QCOMPARE((last - 3)->message, 0xFCu);
  for (int i = 4; i <= 6; ++i) QCOMPARE((last - i)->message & 0xF0u, 0x80u);
}

void MainWindowTest::aboutBoxSplashAndNonstop() {
  const auto pressOkAfter = [](int ms) {
    QTimer::singleShot(ms, [] {
      if (auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget()))
        box->Command1->click();
    });
  };
  QWidget main;
  main.setGeometry(100, 100, 800, 600);
  QElapsedTimer elapsed;
  {
    // OK during the splash closes it at once.
    AboutBox box(TwipScale(96), &main);
    QCOMPARE(box.windowTitle(), QStringLiteral("About Vamplet"));
    pressOkAfter(50);
    elapsed.start();
    box.ShowAbout(60000);
    QVERIFY(elapsed.elapsed() < 5000);
    // Centred across the main window, its middle at 1/2.25 of its height.
    const QRect outer = box.frameGeometry();
    QVERIFY(qAbs(outer.x() + outer.width() / 2 - (100 + 400)) <= 1);
    QVERIFY(qAbs(outer.y() + outer.height() / 2 - (100 + 600 / 2.25)) <= 1);
  }
  {
    // Without OK the splash closes itself.
    AboutBox box(TwipScale(96), &main);
    elapsed.start();
    box.ShowAbout(100);
    QVERIFY(elapsed.elapsed() >= 100 && elapsed.elapsed() < 5000);
  }
  {
    // From the Help menu it stays until OK or Escape; other keys leave it open.
    AboutBox box(TwipScale(96), &main);
    box.tag = QStringLiteral("nonstop");
    bool openAfterKey = false;
    bool closedByEscape = false;
    QPoint placed;
    QPoint replaced;
    QTimer::singleShot(300, [&] {
      auto* shown = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
      if (!shown) return;
      QTest::keyClick(shown, Qt::Key_A);
      openAfterKey = shown->isVisible();
      // Moved away, the box comes back over the main window when it is activated again.
      placed = shown->pos();
      shown->move(placed + QPoint(70, 40));
      QEvent activate(QEvent::WindowActivate);
      QApplication::sendEvent(shown, &activate);
      replaced = shown->pos();
      QTest::keyClick(shown, Qt::Key_Escape);
      closedByEscape = !shown->isVisible();
      if (!closedByEscape) shown->Command1->click();
    });
    elapsed.start();
    box.ShowAbout(10);
    QVERIFY(elapsed.elapsed() >= 300);
    QVERIFY(openAfterKey);
    QVERIFY(closedByEscape);
    QCOMPARE(replaced, placed);
  }
}

void MainWindowTest::fileDialogFilters() {
  QtDialogs dialogs;
  QStringList shown;
  QString selected;
  QString directory;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
      for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
    selected = dialog->selectedNameFilter();
    directory = dialog->directory().absolutePath();
    dialog->reject();
  });
  const std::optional<Text> path = dialogs.FileDialog(
      FileDialogMode::Open, Dir(), U"All Files (*.*)|*.*|Chord Files (*.crd)|*.crd", 2, U"Open");
  QVERIFY(!path);  // a cancel
  // The descriptions as given; "*.*" matches every file, as on the system they come from.
  QCOMPARE(shown, (QStringList{"All Files (*.*)", "Chord Files (*.crd)"}));
  QCOMPARE(selected, QStringLiteral("Chord Files (*.crd)"));
  QCOMPARE(directory, dir_->path());

  // The filter the user leaves chosen is told, so a command can go by it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->selectNameFilter(dialog->nameFilters().constFirst());
    dialog->selectFile(QStringLiteral("typed"));
    static_cast<QDialog*>(dialog)->accept();
  });
  int chosen = 0;
  const std::optional<Text> typed =
      dialogs.FileDialog(FileDialogMode::Save, Dir(),
                         U"All Files (*.*)|*.*|Chord Files (*.crd)|*.crd", 2, U"Save", &chosen);
  QVERIFY(typed && typed->ends_with(U"/typed"));
  QCOMPARE(chosen, 1);
}

void MainWindowTest::importReportShowsItsDetailsOnDemand() {
  QtDialogs dialogs;
  QString text, details;
  bool hiddenFirst = false;
  int detailLines = 0, shortHeight = 0, tallHeight = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<ReportDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    text = box->Text();
    details = box->Details();
    QPlainTextEdit* area = box->DetailsArea();
    hiddenFirst = !area->isVisible();
    box->DetailsButton()->click();
    QApplication::processEvents();
    if (!area->isVisible()) return box->accept();
    detailLines = area->viewport()->height() / area->fontMetrics().lineSpacing();
    // The player drags the box taller: the details take the room.
    shortHeight = area->height();
    box->resize(box->width() + 100, box->height() + 300);
    QApplication::processEvents();
    tallHeight = area->height();
    box->accept();
  });
  QStringList leftOut;
  for (int i = 1; i <= 20; ++i) leftOut << QStringLiteral("{metronome: %1}").arg(i);
  dialogs.ReportBox(U"Imported 2 songs. 20 things were left out.",
                    FromQString(leftOut.join(QLatin1Char('\n'))), kAppCaption);
  QCOMPARE(text, QStringLiteral("Imported 2 songs. 20 things were left out."));
  QCOMPARE(details, leftOut.join(QLatin1Char('\n')));
  QVERIFY(hiddenFirst);
  QVERIFY2(detailLines >= 10, qPrintable(QString::number(detailLines)));
  QVERIFY2(tallHeight >= shortHeight + 250,
           qPrintable(QStringLiteral("%1 -> %2").arg(shortHeight).arg(tallHeight)));
}

void MainWindowTest::everyControlHasAnAccessibleName() {
  ValueLabel::InstallAccessibility();
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  MainWindow& w = Start();
  for (QWidget* control : w.Strip->findChildren<QWidget*>()) {
    if (qobject_cast<QLabel*>(control) && !control->isVisible()) continue;
    if (control->parentWidget() != w.Strip->playButton->parentWidget()) continue;
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(control);
    QVERIFY2(item && !item->text(QAccessible::Name).isEmpty(),
             qPrintable(control->metaObject()->className()));
  }
  // A button is named by its caption, which playback changes.
  QCOMPARE(QAccessible::queryAccessibleInterface(w.Strip->playButton)->text(QAccessible::Name),
           QStringLiteral("Play"));
  QCOMPARE(w.Strip->Title->accessibleName(), QStringLiteral("Title"));
  QCOMPARE(w.songWindow->Song->accessibleName(), QStringLiteral("Song"));
  QAccessibleInterface* tempo = QAccessible::queryAccessibleInterface(w.Strip->Tempo);
  QVERIFY(tempo && tempo->valueInterface());
  QCOMPARE(tempo->text(QAccessible::Name), QStringLiteral("Tempo"));
  QCOMPARE(tempo->valueInterface()->currentValue().toInt(), 120);
  QCOMPARE(tempo->text(QAccessible::Value), QStringLiteral("120"));
  QCOMPARE(tempo->valueInterface()->maximumValue().toInt(), 250);
}

void MainWindowTest::titleNamesTheFileAndShowsUnsavedChanges() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  MainWindow& w = Start();
  QCOMPARE(w.windowTitle(), QStringLiteral("chords.crd[*] \u2014 Vamplet"));
  QVERIFY(!w.isWindowModified());
  QTest::keyClicks(w.Strip->Style, QStringLiteral("x"));
  QVERIFY(w.isWindowModified());
  test::Action(w, "saveAction")->trigger();
  QVERIFY(!w.isWindowModified());
  QTest::keyClick(w.Strip->Tempo, Qt::Key_Up);
  QVERIFY(w.isWindowModified());
  // Another program's window, such as a second copy asking about the file, takes the focus
  // and gives it back: the song window's frame becomes active again, and the mark stays.
  w.Mdi->setActiveSubWindow(nullptr);
  w.Mdi->setActiveSubWindow(w.songWindow);
  QVERIFY(w.isWindowModified());
  dialogs_->answers = {MsgAnswer::No};
  test::Action(w, "newAction")->trigger();
  QCOMPARE(w.windowTitle(), QStringLiteral("Untitled[*] \u2014 Vamplet"));
}

void MainWindowTest::cancelOnQuittingKeepsTheWindowAndItsSongs() {
  MainWindow& w = Start();
  QTest::keyClicks(w.Strip->Info, QStringLiteral("Gig"));
  dialogs_->answers = {MsgAnswer::Cancel};
  test::Action(w, "exitAction")->trigger();
  QVERIFY(w.isVisible());
  QCOMPARE(quits_, 0);
  QVERIFY(midi_->CallsOf("Close").empty());
  QCOMPARE(w.Strip->Info->text(), QStringLiteral("Gig"));
  QVERIFY(w.isWindowModified());
  QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("rifflo.CFG"))));
  // Asked again, No ends the program.
  w.close();
  QCOMPARE(dialogs_->messages.size(), size_t{2});
  QCOMPARE(quits_, 1);
}

void MainWindowTest::closingDuringPlaybackStopsTheKeyboardBeforeAsking() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  StoreSettings([](Settings& s) {
    s.ChordPort = 1;
    s.Chords = 1;
    s.Intro = 0;
  });
  MainWindow& w = Start();
  w.App().EditSongs([&](SongCollection& songs) { songs.MarkChanged(); });
  size_t callsAtQuestion = 0;
  dialogs_->onMessage = [&] { callsAtQuestion = midi_->calls.size(); };
  clock_->StopAt(2500, [&] { w.close(); });
  QTest::mouseClick(w.Strip->playButton, Qt::LeftButton);
  QCOMPARE(quits_, 1);
  // While the question is open the chord is released and the keyboard is stopped.
  QVERIFY(callsAtQuestion > 0);
  const test::MidiCall& last = midi_->calls[callsAtQuestion - 1];
  QCOMPARE(last.message, 0xFCu);
}

void MainWindowTest::keyboardAlonePlaysStopsAndSetsTheTempo() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  StoreSettings([](Settings& s) {
    s.ChordPort = 1;
    s.Intro = 0;
  });
  MainWindow& w = Start();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  // F5 plays and stops from a box of the strip as from the chart.
  for (QWidget* focus : std::initializer_list<QWidget*>{w.Strip->Title, w.songWindow->Song}) {
    focus->setFocus();
    bool played = false;
    clock_->StopAt(clock_->Now() + 1000, [&] {
      played = w.App().player().Playing;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    });
    QTest::keyClick(focus, Qt::Key_F5);
    QVERIFY(played);
    QVERIFY(!w.App().player().Playing);
    QCOMPARE(midi_->CallsOf("ShortMsg").back().message, 0xFCu);
  }
  // Tempo: the arrow keys step by one, Page Up and Page Down by ten.
  ValueLabel* tempo = w.Strip->Tempo;
  QCOMPARE(tempo->focusPolicy(), Qt::StrongFocus);
  QTest::keyClick(tempo, Qt::Key_Up);
  QTest::keyClick(tempo, Qt::Key_PageDown);
  QCOMPARE(tempo->text(), QStringLiteral("111"));
  QCOMPARE(w.App().songs().Songs[1].Tempo, int16_t{111});
}

void MainWindowTest::altLettersOpenTheMenusFromTheChart() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  MainWindow& w = Start();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  QPlainTextEdit* box = w.songWindow->Song;
  const QString written = box->toPlainText();
  const struct {
    Qt::Key key;
    const char* menu;
  } letters[] = {{Qt::Key_F, "fileMenu"},
                 {Qt::Key_S, "songMenu"},
                 {Qt::Key_V, "viewMenu"},
                 {Qt::Key_T, "settingsMenu"},
                 {Qt::Key_H, "helpMenu"}};
  for (const auto& letter : letters) {
    box->setFocus();
    QTest::keyClick(box, letter.key, Qt::AltModifier);
    QMenu* menu = test::Menu(w, letter.menu);
    QTRY_VERIFY2(menu->isVisible(), letter.menu);
    menu->close();
    QTRY_VERIFY(!menu->isVisible());
  }
  // A letter that opens no menu types nothing either.
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Q, Qt::AltModifier);
  QCOMPARE(box->toPlainText(), written);
}

void MainWindowTest::smallestWindowKeepsTheStripWholeAndHelpOpensOverIt() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  MainWindow& w = Start();
  w.resize(100, 100);
  QCheckBox* rightMost = w.Strip->Fill;
  QVERIFY(rightMost->mapTo(&w, QPoint(rightMost->width(), 0)).x() <= w.width());
  QVERIFY(w.songWindow->Song->height() > 0);
  // A chart longer than its box shows a scroll bar.
  Text chart;
  for (int line = 0; line < 200; ++line) chart += U".C|\r\n";
  w.songWindow->SetSongText(chart);
  QTRY_VERIFY(w.songWindow->Song->verticalScrollBar()->isVisible());

  w.resize(800, 600);
  test::Action(w, "contentsAction")->trigger();
  QVERIFY(w.helpViewer);
  const QPoint offset = w.helpViewer->frameGeometry().center() - w.frameGeometry().center();
  // Within the width of a window frame.
  QVERIFY2(offset.manhattanLength() <= 8,
           qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void MainWindowTest::asideOfTheStripWidensTheWindowOnlyWhileShown() {
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  MainWindow& w = Start();
  QAction* up = test::Action(w, "transposeUpAction");
  QAction* down = test::Action(w, "transposeDownAction");
  const KeyboardClockReading listening{KeyboardClockReading::State::Listening, 118};
  // At its smallest the window makes room for "+1" and the keyboard's tempo, alone or both,
  // and goes back to its width once they are gone.
  w.resize(100, 400);
  QTRY_COMPARE(w.width(), w.minimumWidth());
  const int smallest = w.width();
  up->trigger();
  QTRY_VERIFY(w.Strip->Transposition->isVisible());
  QTRY_VERIFY(w.Strip->Transposition->mapTo(&w, QPoint(w.Strip->Transposition->width(), 0)).x() <=
              w.width());
  w.Strip->ShowKeyboardClock(listening);
  QTRY_VERIFY(w.width() > smallest);
  down->trigger();
  w.Strip->ShowKeyboardClock({});
  QTRY_COMPARE(w.width(), smallest);
  w.Strip->ShowKeyboardClock(listening);
  QTRY_VERIFY(w.width() > smallest);
  w.Strip->ShowKeyboardClock({});
  QTRY_COMPARE(w.width(), smallest);
  // A window wide enough for them keeps its width throughout.
  w.resize(smallest + 600, 400);
  QTRY_COMPARE(w.width(), smallest + 600);
  up->trigger();
  w.Strip->ShowKeyboardClock(listening);
  QTRY_VERIFY(w.Strip->KeyboardClock->isVisible());
  QCOMPARE(w.width(), smallest + 600);
  down->trigger();
  w.Strip->ShowKeyboardClock({});
  QTRY_VERIFY(w.Strip->Transposition->isHidden());
  QApplication::processEvents();
  QCOMPARE(w.width(), smallest + 600);
}

namespace {

// Another copy of the program, played by the process that started the test, which runs
// as long as the test does.
class ParentProcess : public ProcessProbe {
 public:
  ProcessRecord Self() const override {
    return SystemProcessProbe::RecordOf(static_cast<long>(::getppid()));
  }
  bool Alive(const ProcessRecord& record) const override {
    return SystemProcessProbe::Instance().Alive(record);
  }
};

}  // namespace

void MainWindowTest::aFileOpenInAnotherCopyOpensReadOnly() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", dir_->filePath(QStringLiteral("run")).toUtf8());
  QDir(dir_->path()).mkdir(QStringLiteral("run"));
  WriteFile(QStringLiteral("chords.crd"), kChordFile);
  ParentProcess parent;
  ChordFileLock otherCopy(ChordFileLock::DefaultFolders(), parent);
  QVERIFY(otherCopy.Take(Dir() + U"/chords.crd"));
  dialogs_->choiceAnswers = {0};  // Open read-only
  MainWindow& w = Start();
  QCOMPARE(dialogs_->choices.size(), size_t{1});
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("Blue song"));
  QCOMPARE(w.windowTitle(), QStringLiteral("chords.crd[*] (read-only) \u2014 Vamplet"));
  QTest::keyClicks(w.Strip->Style, QStringLiteral("x"));
  test::Action(w, "saveAction")->trigger();
  QVERIFY(dialogs_->messages.back().text.find(U"is open read-only") != Text::npos);
  QCOMPARE(test::ReadBytes(Dir() + U"/chords.crd"), kChordFile);
  QVERIFY(w.isWindowModified());
  if (runtime.isNull())
    qunsetenv("XDG_RUNTIME_DIR");
  else
    qputenv("XDG_RUNTIME_DIR", runtime);
}

}  // namespace vamplet

QTEST_MAIN(vamplet::MainWindowTest)
#include "main_window_test.moc"
