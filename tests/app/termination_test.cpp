// The window program asked to end by a signal: the handler only wakes the event loop, where the
// unsaved edit goes to the recovery file and the settings to their files before the end.
#include <QTest>
#include <csignal>
#include <vector>

#include "app/main_window.h"
#include "app/termination_signals.h"
#include "fakes/temp_dir.h"
#include "settings/preferences_file.h"
#include "window_menus.h"
#include "window_rig.h"

namespace vamplet {

class TerminationTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { rig_.Reset("T:On disk\r\n.C|\r\n"); }
  void cleanup() { rig_.Close(); }
  void eachSignalToEndArrivesOnTheEventLoop();
  void aSignalKeepsTheEditAndTheSettingsThenEnds();

 private:
  test::WindowRig rig_;
};

void TerminationTest::eachSignalToEndArrivesOnTheEventLoop() {
  TerminationSignals ending;
  std::vector<int> received;
  connect(&ending, &TerminationSignals::received, this,
          [&received](int number) { received.push_back(number); });
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    QVERIFY(::raise(number) == 0);  // without the handler the test would end here
    QVERIFY(received.empty() || received.back() != number);
    QTRY_VERIFY(!received.empty() && received.back() == number);
  }
}

void TerminationTest::aSignalKeepsTheEditAndTheSettingsThenEnds() {
  MainWindowOptions options = test::TestWindowOptions();
  options.recoveryFolder = rig_.dir->filePath(QStringLiteral("recovery"));
  int quits = 0;
  options.exitProcess = [&quits] { ++quits; };
  rig_.window = std::make_unique<MainWindow>(*rig_.dialogs, *rig_.midi, *rig_.clock, options);
  MainWindow& w = *rig_.window;
  w.Load(FromQString(rig_.dir->path()));
  TerminationSignals ending;
  connect(&ending, &TerminationSignals::received, &w, [&w] { w.endWithoutAsking(); });

  // Typed and chosen just now: neither the autosave nor the settings' own write was due yet.
  w.Strip->Title->setText(QStringLiteral("Typed before the signal"));
  test::Action(w, "seamlessAction")->trigger();
  QVERIFY(::raise(SIGTERM) == 0);
  QTRY_COMPARE(quits, 1);

  const std::vector<RecoveryEntry> kept = w.App().recovery().List();
  QCOMPARE(kept.size(), size_t{1});
  QVERIFY(test::ReadBytes(kept[0].path).starts_with("T:Typed before the signal\r\n"));
  Preferences stored;
  QVERIFY(ReadPreferences(FromQString(rig_.dir->path()) + U"/", stored).notice.empty());
  QVERIFY(stored.seamlessRepeat);
  QVERIFY(rig_.dialogs->messages.empty());
}

}  // namespace vamplet

QTEST_MAIN(vamplet::TerminationTest)
#include "termination_test.moc"
