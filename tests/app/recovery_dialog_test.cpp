// The start-up's "Recover unsaved changes" dialog on the real widgets: what it lists, Restore,
// Discard and Decide later.
#include "app/recovery_dialog.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "chordfile/chord_file.h"
#include "engine/headless_seams.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_midi_out_service.h"
#include "fakes/temp_dir.h"
#include "player/virtual_clock.h"
#include "test_window_options.h"

namespace vamplet {

class RecoveryDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void restoreOpensTheCollectionNamedAfterItsFile();
  void discardAsksAndDecideLaterKeepsTheRest();

 private:
  // A copy of the program that died with `title` typed into a collection of `original`.
  void LeaveBehind(const Text& title, const Text& original);
  // Starts the window; `act` runs on the recovery dialog once it shows.
  MainWindow& Start(const std::function<void(RecoveryDialog&)>& act);
  Text Dir() const { return FromQString(dir_->path()); }
  Text Folder() const { return Dir() + U"/state/recovery"; }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<test::FakeDialogs> dialogs_;
  std::unique_ptr<test::FakeMidiOutService> midi_;
  std::unique_ptr<VirtualClock> clock_;
  std::unique_ptr<MainWindow> window_;
  bool shown_ = false;
};

void RecoveryDialogTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  dialogs_ = std::make_unique<test::FakeDialogs>();
  midi_ = std::make_unique<test::FakeMidiOutService>();
  clock_ = std::make_unique<VirtualClock>();
  shown_ = false;
  test::WriteBytes(Dir() + U"/chords.crd", "T:On disk\r\n. C |\r\n");
}

void RecoveryDialogTest::cleanup() {
  window_.reset();
  dir_.reset();
}

void RecoveryDialogTest::LeaveBehind(const Text& title, const Text& original) {
  Settings settings;
  NullSongDisplay display;
  CapturingDialogs dialogs;
  SongCollection songs(settings, display, dialogs);
  songs.NewChordFile();
  songs.Songs[1].Title = title;
  RecoveryStore store(Folder());
  QVERIFY(store.Autosave(songs, original).ok());
}

MainWindow& RecoveryDialogTest::Start(const std::function<void(RecoveryDialog&)>& act) {
  MainWindowOptions options = test::TestWindowOptions();
  options.recoveryFolder = ToQString(Folder());
  window_ = std::make_unique<MainWindow>(*dialogs_, *midi_, *clock_, options);
  // The dialog is modal inside start-up: look for it from the event loop it runs.
  auto* watch = new QTimer(window_.get());
  connect(watch, &QTimer::timeout, watch, [this, watch, act] {
    auto* dialog = qobject_cast<RecoveryDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    watch->stop();
    shown_ = true;
    act(*dialog);
    // A check that failed inside leaves it open: close it, so the test ends and says so.
    if (dialog->isVisible()) dialog->reject();
  });
  watch->start(20);
  window_->Load(Dir());
  return *window_;
}

void RecoveryDialogTest::restoreOpensTheCollectionNamedAfterItsFile() {
  LeaveBehind(U"Edited", Dir() + U"/chords.crd");
  LeaveBehind(U"Never saved", U"");
  LeaveBehind(U"Elsewhere", Dir() + U"/other/chords.crd");
  MainWindow& w = Start([this](RecoveryDialog& dialog) {
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Recover unsaved changes"));
    QCOMPARE(dialog.List->topLevelItemCount(), 3);
    // Two chord files of one name are told apart by their folders.
    QStringList shown;
    QTreeWidgetItem* chords = nullptr;
    for (int row = 0; row < 3; ++row) {
      QTreeWidgetItem* item = dialog.List->topLevelItem(row);
      shown << item->text(0);
      if (item->text(0) == ToQString(Dir() + U"/chords.crd")) chords = item;
      QVERIFY(!item->text(1).isEmpty());  // when the copy that left it started
    }
    shown.sort();
    QCOMPARE(shown, QStringList({ToQString(Dir() + U"/chords.crd"),
                                 ToQString(Dir() + U"/other/chords.crd"),
                                 QStringLiteral("Untitled (never saved)")}));
    QVERIFY(chords != nullptr);
    QCOMPARE(chords->text(3), QStringLiteral("1"));
    dialog.List->setCurrentItem(chords);
    QVERIFY(dialog.Preview->toPlainText().contains(QStringLiteral("Added: Edited")));
    QVERIFY(dialog.Preview->toPlainText().contains(QStringLiteral("Deleted: On disk")));
    dialog.RestoreButton->click();
  });
  QVERIFY(shown_);
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("Edited"));
  QVERIFY(w.App().songs().FileChanged());
  QVERIFY(w.isWindowModified());
  QCOMPARE(w.App().settings().ChordFileName, Dir() + U"/chords.crd");
  QVERIFY(w.windowTitle().startsWith(QStringLiteral("chords.crd")));
  QCOMPARE(test::ReadBytes(Dir() + U"/chords.crd"), std::string("T:On disk\r\n. C |\r\n"));
  // The others wait for the next start.
  QCOMPARE(w.App().recovery().Left().size(), size_t{2});
}

void RecoveryDialogTest::discardAsksAndDecideLaterKeepsTheRest() {
  LeaveBehind(U"First", U"");
  LeaveBehind(U"Second", U"");
  dialogs_->answers = {MsgAnswer::Yes};
  MainWindow& w = Start([this](RecoveryDialog& dialog) {
    dialog.DiscardButton->click();
    QCOMPARE(dialogs_->messages.size(), size_t{1});
    QVERIFY(dialogs_->messages[0].text.starts_with(U"Discard the unsaved changes to Untitled"));
    QCOMPARE(dialog.List->topLevelItemCount(), 1);
    dialog.LaterButton->click();
  });
  QVERIFY(shown_);
  QCOMPARE(w.App().recovery().Left().size(), size_t{1});
  QCOMPARE(w.Strip->Title->text(), QStringLiteral("On disk"));
  QVERIFY(!w.App().songs().FileChanged());
}

}  // namespace vamplet

QTEST_MAIN(vamplet::RecoveryDialogTest)
#include "recovery_dialog_test.moc"
