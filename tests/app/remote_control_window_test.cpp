// Remote control in the window program: the pedal's Play is the button's, the lock of play
// mode is the window's, the Control input submenu and the learning dialog.
#include <QAccessible>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/remote_learn_dialog.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_midi_in_service.h"
#include "fakes/fake_midi_out_service.h"
#include "player/virtual_clock.h"
#include "settings/settings_file.h"
#include "test_window_options.h"
#include "window_menus.h"

namespace vamplet {

namespace {

// Two songs: "Blue song" with 4 beats at 120 and a four-bar chart, then "Next" at 90 with no
// chart.
const std::string kChordFile =
    "T:Blue song\r\nB:4\r\nQ:120\r\n.C|F|G|C|\r\nT:Next\r\nB:4\r\nQ:90\r\n";

// Status 0x90 is a note-on on MIDI channel 1, here at velocity 100.
uint32_t NoteOn(int note) { return PackShortMsg(0x90, note, 100); }

// The remote controls and the control input the learning dialog works on, as the window lends
// them to the dialog it opens.
std::pair<RemoteControls*, ControlInput*> Lent(Engine& app) {
  // The pair starts as two null pointers and is filled only if UseRemote runs the callback before
  // it returns.
  std::pair<RemoteControls*, ControlInput*> lent;
  app.UseRemote([&lent](RemoteControls& controls, ControlInput& input) {
    lent = {&controls, &input};
  });
  return lent;
}

}  // namespace

class RemoteControlWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Writes the chord file and a settings file into a fresh temporary folder. ProgramDir ends in a
  // slash, and the window loads from that folder. The fake input is handed over through
  // options.controlInput, so every press in these tests comes from input_.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    std::ofstream(dir_->filePath("chords.crd").toStdString(), std::ios::binary) << kChordFile;
    Settings settings;
    settings.ProgramDir = FromQString(dir_->path()) + U"/";
    settings.ChordPort = 2;
    settings.Chords = true;
    QVERIFY(WriteSettings(settings).ok());
    midi_.names = {"Vamplet built-in synthesizer", "USB keyboard"};
    input_.ports = {"ALSA: Pedal 24:0", "JACK: pads:out"};
    MainWindowOptions options = test::TestWindowOptions();
    options.controlInput = &input_;
    window_ = std::make_unique<MainWindow>(dialogs_, midi_, clock_, options);
    window_->Load(FromQString(dir_->path()));
  }
  // Only the window is rebuilt for each test. The fakes and the clock are members that live for
  // the whole run, so midi_.calls keeps growing across tests.
  void cleanup() { window_.reset(); }

  // A checked entry is shown with a trailing " *". Emitting aboutToShow makes the menu read the
  // port list again, giving None plus three ports. Entry 2 is then "ALSA: Pedal 24:0" because
  // entry 0 is None. processEvents lets the chosen port open before open is read.
  void controlInputMenuIsReadAgainAndChoosesThePort() {
    MainWindow& w = *window_;
    auto captions = [&w] {
      QStringList out;
      for (QAction* item : test::Menu(w, "controlInputMenu")->actions())
        out << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
      return out;
    };
    QCOMPARE(captions(), (QStringList{"None *", "ALSA: Pedal 24:0", "JACK: pads:out"}));
    input_.ports = {"ALSA: Keyboard 20:0", "ALSA: Pedal 24:0", "JACK: pads:out"};
    emit test::Menu(w, "controlInputMenu")->aboutToShow();
    QCOMPARE(captions().size(), 4);
    test::Menu(w, "controlInputMenu")->actions()[2]->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(input_.open, std::string("ALSA: Pedal 24:0"));
    QCOMPARE(captions(),
             (QStringList{"None", "ALSA: Keyboard 20:0", "ALSA: Pedal 24:0 *", "JACK: pads:out"}));
    test::Menu(w, "controlInputMenu")->actions()[0]->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(input_.open, std::string());
  }

  // A pedal press during the song stops it as the Stop button would, and while it plays the
  // pedal's actions are refused exactly where the window disables their controls.
  void thePedalIsTheButtonAndPlayModeLocksWhatTheWindowLocks() {
    MainWindow& w = *window_;
    Engine& app = w.App();
    app.RefreshControlInputs();
    app.ChooseControlInput(1);
    app.UseRemote([](RemoteControls& remote, ControlInput&) {
      // Channel 0 in an assignment is the one the learning dialog shows as "channel 1".
      remote.Assign(RemoteAction::PlayStop, {RemoteControl::Note, 0, 60});
    });
    w.songWindow->SelectChart(0, 0);
    // The sections and the stage view have no control of the window: like Play/Stop they
    // serve a song that plays.
    QWidget* controlOf[] = {w.Strip->playButton,
                            w.Strip->titleButton,
                            w.Strip->titleButton,
                            nullptr,
                            nullptr,
                            w.Strip->Tempo,
                            w.Strip->Tempo,
                            w.Strip->Repeat,
                            w.Strip->playButton,
                            w.Strip->playButton,
                            w.Strip->playButton};
    // The table is indexed by each action's value. A null entry is compared against the settings
    // menu's own action, and the static_assert keeps the table as long as kRemoteActions.
    static_assert(std::size(controlOf) == kRemoteActions.size());
    int checked = 0;
    // At 2500 virtual milliseconds, while the song plays, every action's remote enabled state must
    // match its control. The callback then presses note 60 again to stop the song.
    clock_.StopAt(2500, [&] {
      for (const RemoteActionInfo& info : kRemoteActions) {
        const size_t i = static_cast<size_t>(info.action);
        const bool windowEnabled = controlOf[i]
                                       ? controlOf[i]->isEnabled()
                                       : test::Menu(w, "settingsMenu")->menuAction()->isEnabled();
        QCOMPARE(app.RemoteActionEnabled(info.action), windowEnabled);
        ++checked;
      }
      input_.Press(NoteOn(60));
    });
    // Press returns only once the song has stopped, so checked and the clock can be read straight
    // after it.
    input_.Press(NoteOn(60));  // Play: runs the song inline on the virtual clock
    QCOMPARE(checked, static_cast<int>(kRemoteActions.size()));
    QCOMPARE(w.Strip->playButton->text(), QStringLiteral("Play"));
    QVERIFY2(clock_.Now() < 3000, "the pedal did not stop the song");
    int starts = 0, stops = 0;
    // 0xFA and 0xFC are MIDI Start and Stop; exactly one of each means one run of the song.
    for (const test::MidiCall& call : midi_.CallsOf("ShortMsg")) {
      starts += call.message == 0xFA;
      stops += call.message == 0xFC;
    }
    QCOMPARE(starts, 1);
    QCOMPARE(stops, 1);
    for (const RemoteActionInfo& info : kRemoteActions)
      QVERIFY(app.RemoteActionEnabled(info.action));
  }

  // Following the keyboard: its Start on the control input plays the song without a clock of
  // the program's own, and the strip says when the keyboard's clock does not come.
  void theKeyboardsStartPlaysWhenTheSettingsMenuSaysFollowIt() {
    MainWindow& w = *window_;
    Engine& app = w.App();
    app.RefreshControlInputs();
    app.ChooseControlInput(1);
    // aboutToShow brings the menu's check marks up to date before they are read.
    emit test::Menu(w, "settingsMenu")->aboutToShow();
    QVERIFY(!test::Action(w, "followClockAction")->isChecked());
    test::Action(w, "followClockAction")->trigger();
    QVERIFY(app.preferences().followKeyboardClock);
    w.songWindow->SelectChart(0, 0);
    // Only calls made from here on are counted, because the fake keeps those from earlier tests.
    const size_t callsBefore = midi_.calls.size();
    QString shownWhileWaiting;
    QString captionWhilePlaying;
    // The stage view says the same, and that the keyboard's Start is what starts.
    w.stageWindow->Refresh();
    QCOMPARE(ToQString(w.stageWindow->Model().Frame(0).prompt),
             QStringLiteral("Press Start on the keyboard"));
    QString stageWhileWaiting;
    // Two beats at the song's 120 without a clock, and a while more.
    clock_.StopAt(clock_.Now() + 3000, [&] {
      shownWhileWaiting =
          !w.Strip->KeyboardClock->isHidden() ? w.Strip->KeyboardClock->text() : QString();
      captionWhilePlaying = w.Strip->playButton->text();
      const StageFrame frame = w.stageWindow->Model().Frame(0);
      stageWhileWaiting = ToQString(frame.tempo + U" | " + frame.prompt);
      w.Strip->playButton->click();
    });
    // Only Start (0xFA) is sent; no 0xF8 timing clocks follow it.
    input_.Press(0xFA);  // the keyboard's Start; no clock follows
    QCOMPARE(captionWhilePlaying, QStringLiteral("Stop"));
    QCOMPARE(shownWhileWaiting, QStringLiteral("Waiting for the keyboard's clock"));
    QCOMPARE(stageWhileWaiting,
             QStringLiteral("Keyboard - BPM | Waiting for the keyboard's clock"));
    QVERIFY(w.Strip->KeyboardClock->isHidden());
    QCOMPARE(w.Strip->playButton->text(), QStringLiteral("Play"));
    int own = 0, notes = 0;
    for (size_t i = callsBefore; i < midi_.calls.size(); ++i) {
      const test::MidiCall& call = midi_.calls[i];
      // 0xF8, 0xFA and 0xFC would be clock messages of the program's own. A status whose high
      // nibble is 0x90 is a note-on, which shows the song did play.
      own += call.message == 0xF8 || call.message == 0xFA || call.message == 0xFC;
      notes += (call.message & 0xF0) == 0x90;
    }
    QCOMPARE(own, 0);
    QVERIFY(notes > 0);
  }

  void aPressWhileADialogWaitsDoesNothing() {
    MainWindow& w = *window_;
    Engine& app = w.App();
    app.RefreshControlInputs();
    app.ChooseControlInput(1);
    app.UseRemote([](RemoteControls& remote, ControlInput&) {
      remote.Assign(RemoteAction::NextSong, {RemoteControl::Note, 0, 62});
    });
    const Text first = app.songs().Current()->Title;
    {
      // While this modal box is open, the press must leave the current song alone. Once the block
      // ends the box is destroyed, and the same press moves on to Next.
      QDialog box(&w);
      box.setModal(true);
      box.show();
      input_.Press(NoteOn(62));
      QCOMPARE(app.songs().Current()->Title, first);
    }
    input_.Press(NoteOn(62));
    QVERIFY(app.songs().Current()->Title != first);
  }

  // Without an open input nothing could be learnt: Learn is off and the status says why;
  // Clear still works on what was learnt before.
  void learnWaitsForAnOpenControlInput() {
    // No control input is chosen in this test, so none is open when the dialog is made.
    MainWindow& w = *window_;
    Engine& app = w.App();
    app.UseRemote([](RemoteControls& remote, ControlInput&) {
      remote.Assign(RemoteAction::Repeat, {RemoteControl::Note, 0, 61});
    });
    const auto [controls, input] = Lent(app);
    RemoteLearnDialog dialog(
        *controls, *input, [](uint32_t) {}, &w);
    dialog.show();
    QVERIFY(!dialog.learnButton->isEnabled());
    QVERIFY(dialog.Status->text().contains("No control input is open"));
    // Row 7 is Repeat, the action given note 61. Selecting the row, or pressing Return on it, must
    // not start learning.
    dialog.Actions->selectRow(7);
    QVERIFY(!app.remoteControls().Learning());
    QVERIFY(dialog.Status->text().contains("No control input is open"));
    QTest::keyClick(dialog.Actions, Qt::Key_Return);
    QVERIFY(!app.remoteControls().Learning());
    // Clear works on the current row, row 7, so Repeat loses its note.
    dialog.clearButton->click();
    QVERIFY(!app.remoteControls().Assigned(RemoteAction::Repeat));
  }

  void learningByKeyboardAndPressesWithNamesForEveryControl() {
    MainWindow& w = *window_;
    Engine& app = w.App();
    app.RefreshControlInputs();
    app.ChooseControlInput(1);
    app.UseRemote([](RemoteControls& remote, ControlInput&) {
      remote.Assign(RemoteAction::Repeat, {RemoteControl::Note, 0, 61});
    });
    std::vector<uint32_t> reachedProgram;
    {
      const auto [controls, input] = Lent(app);
      RemoteLearnDialog dialog(
          *controls, *input, [&](uint32_t m) { reachedProgram.push_back(m); }, &w);
      dialog.show();
      dialog.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      QVERIFY(dialog.Status->text().contains("Select an action"));
      QCOMPARE(dialog.Actions->item(0, 0)->text(), QStringLiteral("Play / Stop"));
      QCOMPARE(dialog.Actions->item(7, 1)->text(), QStringLiteral("C#4 (note 61), channel 1"));
      // Every visible direct child of the dialog needs an accessible name. A failure is reported
      // with the widget's class name.
      for (QWidget* control : dialog.findChildren<QWidget*>()) {
        if (!control->isVisible() || control->parentWidget() != &dialog) continue;
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(item && !item->text(QAccessible::Name).isEmpty(),
                 qPrintable(control->metaObject()->className()));
      }

      dialog.Actions->setFocus();
      QVERIFY(!app.remoteControls().Learning());
      // Ctrl+Home goes to row 0, so Return starts learning Play / Stop. Moving down two rows moves
      // the learning to Previous song on row 2.
      QTest::keyClick(dialog.Actions, Qt::Key_Home, Qt::ControlModifier);
      QTest::keyClick(dialog.Actions, Qt::Key_Return);  // Enter learns for the current row
      QVERIFY(app.remoteControls().Learning() == RemoteAction::PlayStop);
      QTest::keyClick(dialog.Actions, Qt::Key_Down);
      QTest::keyClick(dialog.Actions, Qt::Key_Down);
      QVERIFY(app.remoteControls().Learning() == RemoteAction::PreviousSong);
      // Controller 64 at value 0 is treated as a release and teaches nothing; value 127 is then
      // learnt.
      input_.Press(PackShortMsg(0xB0, 64, 0));  // a release teaches nothing
      QCOMPARE(dialog.Actions->item(2, 1)->text(), QStringLiteral("(none)"));
      input_.Press(PackShortMsg(0xB0, 64, 127));
      QCOMPARE(dialog.Actions->item(2, 1)->text(), QStringLiteral("Controller 64, channel 1"));
      QVERIFY(dialog.Status->text().contains("Controller 64"));

      input_.Press(NoteOn(61));  // taught already: it tells, and does not toggle Repeat
      QVERIFY(dialog.Status->text().contains("Repeat on/off"));
      QCOMPARE(app.settings().Repeat, false);

      // Delete clears the current row's assignment, the controller just learnt for Previous song.
      QTest::keyClick(&dialog, Qt::Key_Delete);
      QCOMPARE(dialog.Actions->item(2, 1)->text(), QStringLiteral("(none)"));
      QVERIFY(!app.remoteControls().Assigned(RemoteAction::PreviousSong));
      QCOMPARE(dialog.learnButton->shortcut(), QKeySequence(QStringLiteral("Alt+L")));
      QCOMPARE(dialog.clearButton->shortcut(), QKeySequence(QStringLiteral("Alt+C")));
      dialog.learnButton->click();
      QVERIFY(app.remoteControls().Learning() == RemoteAction::PreviousSong);
    }
    // Leaving the block destroys the dialog, which must end the learning.
    QVERIFY2(!app.remoteControls().Learning(), "closing stops the learning");
    input_.Press(NoteOn(61));
    // Exactly one note-on 61 reaches the dialog's callback, and none of the controller messages
    // used for learning do.
    QCOMPARE(reachedProgram, std::vector<uint32_t>{NoteOn(61)});
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  test::FakeDialogs dialogs_;
  test::FakeMidiOutService midi_;
  test::FakeMidiInService input_;
  VirtualClock clock_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace vamplet

// QTEST_MAIN runs the slots with init and cleanup around each test; the .moc include serves the
// Q_OBJECT declared in this file.
QTEST_MAIN(vamplet::RemoteControlWindowTest)
#include "remote_control_window_test.moc"
