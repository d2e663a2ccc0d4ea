// The window program from the keyboard and its dialogs: Tab in the chart, the typed tempo,
// the delete question, the About box and help keys, the radio menus, the export's report, the
// window's memory of its place and song, and F1 on a control or a dialog.
#include <QActionGroup>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <fstream>
#include <functional>
#include <memory>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/qt_dialogs.h"
#include "app/qt_text.h"
#include "app/value_entry.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_midi_in_service.h"
#include "fakes/fake_midi_out_service.h"
#include "player/virtual_clock.h"
#include "test_window_options.h"
#include "window_menus.h"

namespace vamplet {

namespace {

const std::string kChordFile =
    "T:Blue song\r\nB:4\r\nQ:120\r\n.C|F|\r\nT:Next\r\nQ:90\r\n.G|\r\nT:Third\r\n.Am|\r\n";

// Runs `user` on the modal widget that `open` shows, and closes what is still open afterwards
// so that a failure cannot hang the test; true when `user` found one.
bool WithModal(const std::function<void()>& open, const std::function<void(QWidget&)>& user) {
  bool found = false;
  QObject scope;
  QTimer::singleShot(0, &scope, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    found = true;
    user(*modal);
    QTimer::singleShot(0, &scope, [] {
      while (auto* left = qobject_cast<QDialog*>(QApplication::activeModalWidget())) left->reject();
    });
  });
  open();
  return found;
}

}  // namespace

class KeyboardDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    std::ofstream(dir_->filePath("chords.crd").toStdString(), std::ios::binary) << kChordFile;
  }
  void cleanup() {
    window_.reset();
    dir_.reset();
  }

  // Tab types a tab into the chart; Ctrl+Tab and Ctrl+Shift+Tab take the focus out of it.
  void chartKeepsTabAndCtrlTabLeavesIt() {
    MainWindow& w = Start();
    QPlainTextEdit* chart = w.songWindow->Song;
    const QString before = chart->toPlainText();
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers(Qt::ControlModifier)},
          std::pair{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}}) {
      w.songWindow->FocusChart();
      QVERIFY(chart->hasFocus());
      QTest::keyClick(chart, Qt::Key_Tab);
      QVERIFY(chart->hasFocus());
      QTest::keyClick(chart, key, modifiers);
      QVERIFY2(!chart->hasFocus(), "Ctrl+Tab leaves the chart");
    }
    QCOMPARE(chart->toPlainText(), QStringLiteral("\t\t") + before);
  }

  // Enter on the Tempo value, or a double-click, opens a box for a tempo that plays; Enter
  // sets it (or says the range), Escape leaves the tempo alone. The focus comes back to the value.
  void tempoIsTyped() {
    MainWindow& w = Start();
    Engine& app = w.App();
    ValueLabel* tempo = w.Strip->Tempo;
    tempo->setFocus();
    QTest::keyClick(tempo, Qt::Key_Return);
    auto* entry = w.Strip->findChild<ValueEntry*>();
    QVERIFY(entry && entry->hasFocus());
    QCOMPARE(entry->value(), 120);
    QTest::keyClicks(entry, "300");
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(app.songs().Current()->Tempo, int16_t{300});
    QCOMPARE(tempo->text(), QStringLiteral("300"));
    QVERIFY(app.songs().FileChanged());
    QVERIFY(tempo->hasFocus());
    QTRY_VERIFY(!w.Strip->findChild<ValueEntry*>());

    QTest::mouseDClick(tempo, Qt::LeftButton);
    entry = w.Strip->findChild<ValueEntry*>();
    QVERIFY(entry);
    // More than plays: Enter says the range and keeps the box open with the number typed.
    for (const char* typed : {"2000", "0"}) {
      QTest::keyClicks(entry, typed);
      QTest::keyClick(entry, Qt::Key_Return);
      QCOMPARE(entry->text(), QString::fromLatin1(typed));
      QCOMPARE(app.songs().Current()->Tempo, int16_t{300});
      QCOMPARE(entry->RangeText(), QStringLiteral("Tempo takes a number from 1 to 1365."));
      QCOMPARE(entry->accessibleDescription(), entry->RangeText());
      QTRY_COMPARE(QToolTip::text(), entry->RangeText());
      QVERIFY(w.Strip->findChild<ValueEntry*>() == entry && entry->hasFocus());
    }
    QTest::keyClick(entry, Qt::Key_Escape);
    QCOMPARE(app.songs().Current()->Tempo, int16_t{300});
    QVERIFY(tempo->hasFocus());
    // The keys keep their arithmetic.
    QTest::keyClick(tempo, Qt::Key_Down);
    QCOMPARE(app.songs().Current()->Tempo, int16_t{250});
  }

  // The question before a deletion that cannot be undone defaults to No: Enter and Escape keep
  // the song, only Yes deletes it.
  void deleteSongDefaultsToNo() {
    QtDialogs dialogs;
    // The window goes before the fakes it was given, also when a check returns early.
    const auto closeWindow = qScopeGuard([this] { window_.reset(); });
    MainWindow& w = Start(&dialogs);
    Engine& app = w.App();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      QVERIFY(WithModal([&w] { test::Action(w, "deleteSongAction")->trigger(); },
                        [key](QWidget& box) { QTest::keyClick(&box, key); }));
      QVERIFY(!app.songs().Songs[1].Deleted);
    }
    QVERIFY(WithModal(
        [&w] { test::Action(w, "deleteSongAction")->trigger(); },
        [](QWidget& box) { static_cast<QMessageBox&>(box).button(QMessageBox::Yes)->click(); }));
    QVERIFY(app.songs().Songs[1].Deleted);
  }

  // The splash gives way to Escape, any key and a click; help closes on Escape.
  void aboutSplashAndHelpCloseFromTheKeyboard() {
    QWidget main;
    main.setGeometry(100, 100, 800, 600);
    const std::function<void(AboutBox&)> actions[] = {
        [](AboutBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](AboutBox& box) { QTest::keyClick(&box, Qt::Key_M); },
        [](AboutBox& box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 10)); },
    };
    for (const auto& act : actions) {
      AboutBox box(TwipScale(96), &main);
      bool closed = false;
      QTimer::singleShot(50, &box, [&] {
        act(box);
        closed = !box.isVisible();
        if (!closed) box.Command1->click();
      });
      box.ShowAbout(60000);
      QVERIFY(closed);
    }

    MainWindow& w = Start();
    test::Action(w, "contentsAction")->trigger();
    QVERIFY(w.helpViewer && w.helpViewer->isVisible());
    for (QWidget* inside : std::initializer_list<QWidget*>{
             w.helpViewer->findChild<QTextBrowser*>(), w.helpViewer->findChild<QListWidget*>()}) {
      test::Action(w, "contentsAction")->trigger();
      QVERIFY(w.helpViewer->isVisible());
      QTest::keyClick(inside, Qt::Key_Escape);
      QVERIFY(!w.helpViewer->isVisible());
    }
  }

  // Port, channel, fingering, keyboard, text size and control input are radio items, one
  // marked: the current one.
  void exclusiveChoicesAreRadioItems() {
    test::FakeMidiInService input;
    input.ports = {"ALSA: Pedal 24:0"};
    // The window goes before the fakes it was given, also when a check returns early.
    const auto closeWindow = qScopeGuard([this] { window_.reset(); });
    MainWindow& w = Start(nullptr, &input);
    Engine& app = w.App();
    app.ChooseTextSize(4);
    app.ChooseFingering(Fingering::ThreeFinger);
    emit test::Menu(w, "controlInputMenu")->aboutToShow();
    emit test::Menu(w, "keyboardMenu")->aboutToShow();
    // An empty caption: whichever item the first start marks.
    const std::pair<QMenu*, QString> menus[] = {
        {test::Menu(w, "portMenu"), ""},
        {test::Menu(w, "channelMenu"), "1"},
        {test::Menu(w, "fingeringMenu"), "Three fingers"},
        {test::Menu(w, "keyboardMenu"), "Generic"},
        {test::Menu(w, "textSizeMenu"), "20"},
        {test::Menu(w, "controlInputMenu"), "None"},
    };
    for (const auto& [menu, current] : menus) {
      QStringList checked;
      for (QAction* item : menu->actions()) {
        if (item->isSeparator() || item->menu()) continue;
        QVERIFY2(item->actionGroup() && item->actionGroup()->isExclusive(),
                 qPrintable(menu->title() + ": " + item->text()));
        if (item->isChecked()) checked << item->text();
      }
      QCOMPARE(checked.size(), 1);
      if (!current.isEmpty()) QCOMPARE(checked.front(), current);
    }
  }

  // A finished export names the file it wrote in the status bar; both dialogs remember the
  // folder and carry their titles.
  void exportSaysWhereItWroteAndFileDialogsHaveTitles() {
    test::FakeDialogs dialogs;
    // The window goes before the fakes it was given, also when a check returns early.
    const auto closeWindow = qScopeGuard([this] { window_.reset(); });
    MainWindow& w = Start(&dialogs);
    const Text path = FromQString(dir_->filePath("out/gig"));
    QVERIFY(QDir(dir_->path()).mkdir("out"));
    dialogs.paths.push_back(path);
    test::Action(w, "exportAction")->trigger();
    QCOMPARE(w.statusBar()->currentMessage(),
             QStringLiteral("Exported to ") + dir_->filePath("out/gig.cho"));
    test::Action(w, "importAction")->trigger();  // cancelled
    QVERIFY(dialogs.fileDialogs.at(1).initialDir == FromQString(dir_->filePath("out/")));
    QVERIFY(dialogs.fileDialogs.at(1).title == Text(U"Import charts"));

    QtDialogs shown;
    QString title;
    WithModal(
        [&] { (void)shown.FileDialog(FileDialogMode::Save, Dir(), U"All|*.*", 1, U"Export"); },
        [&title](QWidget& dialog) { title = dialog.windowTitle(); });
    QCOMPARE(title, QStringLiteral("Export"));
  }

  // Size, place, maximised state and the song shown come back at the next start.
  void windowRemembersItsPlaceAndSong() {
    {
      MainWindow& w = Start();
      w.App().EditSongs([&](SongCollection& songs) {
        songs.CurrentSong = 3;
        songs.ShowSong();
      });
      w.setGeometry(130, 90, 900, 620);
      w.close();
    }
    {
      MainWindow& w = Start();
      QCOMPARE(w.geometry(), QRect(130, 90, 900, 620));
      QCOMPARE(w.Strip->Title->text(), QStringLiteral("Third"));
      w.showMaximized();
      QTRY_VERIFY(w.isMaximized());
      w.close();
    }
    QVERIFY(Start().isMaximized());
  }

  // F1 opens the topic of the focused control, and in a dialog the dialog's, in a help window
  // that the dialog does not block and that goes with it.
  void f1OpensTheTopicOfTheFocusedControlOrDialog() {
    MainWindow& w = Start();
    const std::pair<QWidget*, int> controls[] = {
        {w.songWindow->Song, 20}, {w.Strip->Tempo, 70},    {w.Strip->titleButton, 80},
        {w.Strip->Repeat, 60},    {w.Strip->Composer, 12},
    };
    for (const auto& [control, context] : controls) {
      control->setFocus();
      QTest::keyClick(control, Qt::Key_F1);
      QVERIFY(w.helpViewer);
      QCOMPARE(w.helpViewer->CurrentContext(), context);
      w.activateWindow();
    }
    // The Contents item still opens the contents.
    test::Action(w, "contentsAction")->trigger();
    QCOMPARE(w.helpViewer->CurrentContext(), 2000);

    HelpViewer* dialogHelp = nullptr;
    int context = 0;
    QVERIFY(WithModal([&w] { w.Strip->titleButton->click(); },
                      [&](QWidget& dialog) {
                        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog,
                                        Qt::Key_F1);
                        dialogHelp = dialog.findChild<HelpViewer*>();
                        if (dialogHelp) context = dialogHelp->CurrentContext();
                        QVERIFY(dialogHelp && dialogHelp->isVisible());
                        QVERIFY(!IsBlocked(dialogHelp));
                      }));
    QCOMPARE(context, 80);
    QVERIFY(!dialogHelp || !dialogHelp->isVisible());
  }

 private:
  MainWindow& Start(Dialogs* dialogs = nullptr, MidiInService* input = nullptr) {
    window_.reset();
    midi_.names = {"Vamplet built-in synthesizer", "USB keyboard"};
    MainWindowOptions options = test::TestWindowOptions();
    options.installedHelpFile = QStringLiteral(VAMPLET_HELP_FILE);
    options.controlInput = input;
    window_ = std::make_unique<MainWindow>(dialogs ? *dialogs : dialogs_, midi_, clock_, options);
    window_->Load(Dir());
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qWarning("the main window is not active");
    return *window_;
  }
  Text Dir() const { return FromQString(dir_->path()); }
  // Whether a modal window keeps `widget` from input.
  static bool IsBlocked(QWidget* widget) {
    const QWindow* window = widget->window()->windowHandle();
    const QWindow* modal = QGuiApplication::modalWindow();
    if (window == nullptr) return true;
    return modal != nullptr && modal != window &&
           !modal->isAncestorOf(window, QWindow::IncludeTransients);
  }

  std::unique_ptr<QTemporaryDir> dir_;
  test::FakeDialogs dialogs_;
  test::FakeMidiOutService midi_;
  VirtualClock clock_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace vamplet

QTEST_MAIN(vamplet::KeyboardDialogsTest)
#include "keyboard_dialogs_test.moc"
