// The window's stage commands on fakes: Transpose chart as one undoable edit of the chart box,
// the set list dialog's keys, the Transpose menu and its display, next/previous by key, the
// main window's keys in the stage view, and the accessible names of the new dialogs.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/main_window.h"
#include "app/practice_dialog.h"
#include "app/qt_text.h"
#include "app/set_list_dialog.h"
#include "app/transpose_chart_dialog.h"
#include "platform/steady_clock.h"
#include "settings/settings_file.h"
#include "songs/song_ranges.h"
#include "window_menus.h"
#include "window_rig.h"

namespace vamplet {

class StageWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void transposeChartIsOneEditTheBoxCanUndo();
  void setListDialogKeysOrderAndSave();
  void transposeMenuShowsAndRemembersTheShift();
  void nextAndPreviousSongByKey();
  void mainWindowKeysWorkInTheStageView();
  void nextSongOfTheSetListFollowsOnTheTimingThread();
  void practiceDialogStoresItsValues();
  void dialogControlsHaveAccessibleNames();

 private:
  MainWindow& Start();

  test::WindowRig rig_;
  std::unique_ptr<SteadyClock> realClock_;
};

namespace {

// Sorted: Alpha (2), Beta (3), Gamma (1).
const std::string kChordFile =
    "T:Gamma\r\n{Verse}\r\n. C , Am7 |{F} F/A,G7|\r\nSing "
    "along\r\nT:Alpha\r\n.D|\r\nT:Beta\r\n.E|\r\n";

// Answers the modal dialog that opens next with `act`.
template <typename Dialog>
void WhenShown(const std::function<void(Dialog&)>& act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    act(*dialog);
  });
}

}  // namespace

void StageWindowTest::init() {
  rig_.Reset(kChordFile);
  realClock_.reset();
}

void StageWindowTest::cleanup() { rig_.Close(); }

MainWindow& StageWindowTest::Start() { return rig_.Start(realClock_.get()); }

void StageWindowTest::transposeChartIsOneEditTheBoxCanUndo() {
  MainWindow& w = Start();
  Engine& app = w.App();
  QCOMPARE(app.songs().CurrentSong, 1);
  QPlainTextEdit* box = w.songWindow->Song;
  const QString written = box->toPlainText();
  app.EditSongs([&](SongCollection& songs) { songs.MarkUnchanged(); });
  QTextCursor caret = box->textCursor();
  caret.setPosition(static_cast<int>(written.indexOf(QStringLiteral("Sing"))));
  box->setTextCursor(caret);

  // C down two lands in Bb, whose flats the dialog chooses by itself.
  WhenShown<TransposeChartDialog>([](TransposeChartDialog& d) {
    d.Semitones->setValue(-2);
    QVERIFY(d.Flats->isChecked());
    QVERIFY(d.NewKey->text().contains(QStringLiteral("from C to Bb")));
    d.accept();
  });
  test::Action(w, "transposeChartAction")->trigger();
  const QString moved = QStringLiteral("{Verse}\n. Bb , Gm7 |{F} Eb/G,F7|\nSing along");
  QCOMPARE(box->toPlainText(), moved);
  QCOMPARE(ToQString(app.songs().Current()->SongText), QString(moved).replace("\n", "\r\n"));
  QVERIFY(app.songs().FileChanged());
  // The caret stays on the lyric it was on.
  QCOMPARE(box->textCursor().position(), static_cast<int>(moved.indexOf(QStringLiteral("Sing"))));

  box->undo();
  QCOMPARE(box->toPlainText(), written);
  QCOMPARE(ToQString(app.songs().Current()->SongText), QString(written).replace("\n", "\r\n"));

  // Cancel changes nothing.
  WhenShown<TransposeChartDialog>([](TransposeChartDialog& d) { d.reject(); });
  test::Action(w, "transposeChartAction")->trigger();
  QCOMPARE(box->toPlainText(), written);
}

void StageWindowTest::setListDialogKeysOrderAndSave() {
  MainWindow& w = Start();
  Engine& app = w.App();
  SetListDialog dialog(app, &w);
  QCOMPARE(dialog.Songs->count(), 3);
  QCOMPARE(dialog.Songs->item(0)->text(), QStringLiteral("Alpha"));
  // Enter in the song list adds the selected songs; Gamma then Alpha, Beta after Alpha.
  dialog.Songs->item(2)->setSelected(true);
  QTest::keyClick(dialog.Songs, Qt::Key_Return);
  dialog.Songs->clearSelection();
  dialog.Songs->item(0)->setSelected(true);
  dialog.Songs->item(1)->setSelected(true);
  QTest::keyClick(dialog.Songs, Qt::Key_Enter);
  QCOMPARE(dialog.Titles(), (std::vector<Text>{U"Gamma", U"Alpha", U"Beta"}));
  // Ctrl+Up moves the selected entry (Beta) up; Delete removes the selected one.
  QTest::keyClick(dialog.Entries, Qt::Key_Up, Qt::ControlModifier);
  QCOMPARE(dialog.Titles(), (std::vector<Text>{U"Gamma", U"Beta", U"Alpha"}));
  QTest::keyClick(dialog.Entries, Qt::Key_Up, Qt::ControlModifier);
  QTest::keyClick(dialog.Entries, Qt::Key_Up, Qt::ControlModifier);  // already first
  QCOMPARE(dialog.Titles(), (std::vector<Text>{U"Beta", U"Gamma", U"Alpha"}));
  dialog.Entries->setCurrentRow(1);
  QTest::keyClick(dialog.Entries, Qt::Key_Delete);
  QCOMPARE(dialog.Titles(), (std::vector<Text>{U"Beta", U"Alpha"}));
  QTest::keyClick(dialog.Entries, Qt::Key_Down, Qt::ControlModifier);
  QCOMPARE(dialog.Titles(), (std::vector<Text>{U"Beta", U"Alpha"}));  // Alpha already last

  dialog.PlayNext->setChecked(true);
  dialog.PauseBeats->setValue(8);
  dialog.Store();
  QCOMPARE(app.setList().titles(), (std::vector<Text>{U"Beta", U"Alpha"}));
  QVERIFY(app.preferences().playNextSong);
  QCOMPARE(app.preferences().nextSongPauseBeats, 8);
  // The set list file is written with the chord file, not before.
  QFile file(rig_.dir->filePath(QStringLiteral("chords.setlist")));
  QVERIFY(!file.exists());
  QVERIFY(app.songs().FileChanged());
  test::Action(w, "saveAction")->trigger();
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), QByteArray("Beta\nAlpha\n"));

  // A new dialog shows the set list as kept.
  SetListDialog again(app, &w);
  QCOMPARE(again.Titles(), (std::vector<Text>{U"Beta", U"Alpha"}));
  QVERIFY(again.PlayNext->isChecked());
}

void StageWindowTest::transposeMenuShowsAndRemembersTheShift() {
  {
    MainWindow& w = Start();
    QVERIFY(w.Strip->Transposition->isHidden());
    QVERIFY(test::Choices(w, "transposeMenu")[6]->isChecked());  // As written
    test::Choices(w, "transposeMenu")[8]->trigger();             // +2
    QCOMPARE(w.App().preferences().transpose, 2);
    QVERIFY(!w.Strip->Transposition->isHidden());
    QCOMPARE(w.Strip->Transposition->text(), QStringLiteral("+2"));
    test::Action(w, "transposeUpAction")->trigger();
    QCOMPARE(w.Strip->Transposition->text(), QStringLiteral("+3"));
    QVERIFY(test::Choices(w, "transposeMenu")[9]->isChecked() &&
            !test::Choices(w, "transposeMenu")[8]->isChecked());
    for (int i = 0; i < 10; ++i) test::Action(w, "transposeDownAction")->trigger();
    QCOMPARE(w.App().preferences().transpose, kMinTranspose);
    QCOMPARE(w.Strip->Transposition->text(), QStringLiteral("-6"));
    test::Choices(w, "transposeMenu")[3]->trigger();  // -3
    w.close();
  }
  // The next start plays at the shift the last one ended with.
  rig_.window.reset();
  MainWindow& w = Start();
  QCOMPARE(w.App().preferences().transpose, -3);
  QCOMPARE(w.Strip->Transposition->text(), QStringLiteral("-3"));
  QVERIFY(test::Choices(w, "transposeMenu")[3]->isChecked());
}

void StageWindowTest::nextAndPreviousSongByKey() {
  MainWindow& w = Start();
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  Engine& app = w.App();
  app.EditSongs([&](SongCollection& songs) { songs.CurrentSong = 2; });  // Alpha
  app.EditSongs([&](SongCollection& songs) { songs.ShowSong(); });
  QTest::keyClick(w.songWindow->Song, Qt::Key_PageDown, Qt::ControlModifier);
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("Beta"));
  QTest::keyClick(w.songWindow->Song, Qt::Key_PageDown, Qt::ControlModifier);
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("Gamma"));
  QTest::keyClick(w.songWindow->Song, Qt::Key_PageUp, Qt::ControlModifier);
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("Beta"));
  // In play mode the keys are locked with the menus.
  w.playControlsEnabled = false;
  w.updateActions();
  QVERIFY(!test::Action(w, "nextSongAction")->isEnabled() &&
          !test::Action(w, "transposeUpAction")->isEnabled());
  QTest::keyClick(w.songWindow->Song, Qt::Key_PageDown, Qt::ControlModifier);
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("Beta"));
}

void StageWindowTest::mainWindowKeysWorkInTheStageView() {
  MainWindow& w = Start();
  Engine& app = w.App();
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  test::Action(w, "stageViewAction")->trigger();
  StageWindow& stage = *w.stageWindow;
  QVERIFY(QTest::qWaitForWindowActive(&stage));

  QTest::keyClick(&stage, Qt::Key_BracketRight, Qt::ControlModifier);
  QCOMPARE(app.preferences().transpose, 1);
  QTest::keyClick(&stage, Qt::Key_BracketLeft, Qt::ControlModifier);
  QTest::keyClick(&stage, Qt::Key_BracketLeft, Qt::ControlModifier);
  QCOMPARE(app.preferences().transpose, -1);

  const int16_t first = app.songs().CurrentSong;
  QTest::keyClick(&stage, Qt::Key_PageUp, Qt::ControlModifier);
  QVERIFY(app.songs().CurrentSong != first);
  QTest::keyClick(&stage, Qt::Key_PageDown, Qt::ControlModifier);
  QCOMPARE(app.songs().CurrentSong, first);

  // The tempo steps as on the main window's Tempo value: one with the arrows, ten a page.
  const int tempo = app.songs().Current()->Tempo;
  QTest::keyClick(&stage, Qt::Key_Up);
  QTest::keyClick(&stage, Qt::Key_PageUp);
  QCOMPARE(static_cast<int>(app.songs().Current()->Tempo), tempo + 11);
  QTest::keyClick(&stage, Qt::Key_Down);
  QCOMPARE(static_cast<int>(app.songs().Current()->Tempo), tempo + 10);

  // F11 is the view's own action there too.
  QTest::keyClick(&stage, Qt::Key_F11);
  QVERIFY(!stage.isVisible());
}

void StageWindowTest::nextSongOfTheSetListFollowsOnTheTimingThread() {
  Settings settings;
  settings.ProgramDir = FromQString(rig_.dir->path()) + U"/";
  settings.ChordFileName = settings.ProgramDir + U"chords.crd";
  settings.ChordPort = 1;
  settings.Intro = false;
  QVERIFY(WriteSettings(settings).ok());
  realClock_ = std::make_unique<SteadyClock>();
  MainWindow& w = Start();
  Engine& app = w.App();
  // One beat a measure at the fastest tempo: each song lasts a few tens of milliseconds.
  app.EditSongs([](SongCollection& songs) {
    for (SongRecord& song : songs.Songs) {
      song.Beats = 1;
      song.Tempo = kPlayableTempo.highest;
    }
  });
  app.ChangeSetList({U"Beta", U"Alpha"});
  app.ChangePreferences([](Preferences& preferences) {
    preferences.playNextSong = true;
    preferences.nextSongPauseBeats = 1;
  });
  app.EditSongs([&](SongCollection& songs) { songs.CurrentSong = 3; });  // Beta
  app.EditSongs([&](SongCollection& songs) { songs.ShowSong(); });

  QTest::mouseClick(w.Strip->playButton, Qt::LeftButton);
  // Beta ends by itself; the window's thread shows Alpha and starts it; the set list ends.
  QTRY_COMPARE(w.Strip->Title->text(), QStringLiteral("Alpha"));
  QTRY_VERIFY(!app.player().Playing && w.Strip->playButton->text() == QStringLiteral("Play"));
  int starts = 0;
  for (const test::MidiCall& call : rig_.midi->CallsOf("ShortMsg")) starts += call.message == 0xFAu;
  QCOMPARE(starts, 2);
  QCOMPARE(rig_.midi->CallsOf("ShortMsg").back().message, 0xFCu);
  QVERIFY(test::Menu(w, "songMenu")->menuAction()->isEnabled());
}

void StageWindowTest::practiceDialogStoresItsValues() {
  Preferences preferences;
  PracticeDialog dialog(preferences, nullptr);
  QVERIFY(!dialog.SpeedUp->isChecked());
  QCOMPARE(dialog.Step->value(), preferences.speedUpStep);
  dialog.SpeedUp->setChecked(true);
  dialog.Step->setValue(999);  // the box keeps it within the bounds
  dialog.Target->setValue(180);
  dialog.Store(preferences);
  QVERIFY(preferences.speedUpRepeats);
  QCOMPARE(preferences.speedUpStep, kMaxSpeedUpStep);
  QCOMPARE(preferences.speedUpTarget, 180);
}

void StageWindowTest::dialogControlsHaveAccessibleNames() {
  MainWindow& w = Start();
  SetListDialog setList(w.App(), &w);
  PracticeDialog practice(w.App().preferences(), &w);
  TransposeChartDialog transpose(&w, Key{});
  for (QDialog* dialog : std::initializer_list<QDialog*>{&setList, &practice, &transpose}) {
    QVERIFY(!dialog->accessibleName().isEmpty());
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
      if (!control->focusPolicy() || qobject_cast<QLabel*>(control)) continue;
      if (control->parentWidget() != dialog) continue;  // parts of a spin box or button box
      QAccessibleInterface* item = QAccessible::queryAccessibleInterface(control);
      QVERIFY2(item && !item->text(QAccessible::Name).isEmpty(),
               qPrintable(dialog->windowTitle() + ": " + control->metaObject()->className()));
    }
  }
}

}  // namespace vamplet

QTEST_MAIN(vamplet::StageWindowTest)
#include "stage_window_test.moc"
