// The window's status bar and chart marks on fakes: a chord of unknown type underlined and
// named, the notice of Play and the keyboard's sections, the Seamless repeat item, and the
// transposition in large type beside the strip.
#include <QApplication>
#include <QStatusBar>
#include <QTest>

#include "app/main_window.h"
#include "window_menus.h"
#include "window_rig.h"

namespace vamplet {

class StatusNoticesTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void unknownChordTypeIsUnderlinedAndNamed();
  void playTellsOfSectionWordsAndShowsTheSections();
  void seamlessRepeatIsASavedSetting();
  void transpositionStandsLargeBesideTheStrip();

 private:
  MainWindow& Start();

  test::WindowRig rig_;
};

void StatusNoticesTest::init() {
  rig_.Reset("T:Marked\r\nB:2\r\nQ:125\r\n.{Intro}C|{Main B}Bbm9|\r\n");
}

void StatusNoticesTest::cleanup() { rig_.Close(); }

MainWindow& StatusNoticesTest::Start() { return rig_.Start(); }

void StatusNoticesTest::unknownChordTypeIsUnderlinedAndNamed() {
  MainWindow& w = Start();
  QCOMPARE(w.statusBar()->currentMessage(),
           QStringLiteral("Bbm9 plays as Bb (unknown chord type m9); see Help > Chord names"));
  const QList<QTextEdit::ExtraSelection> marks = w.songWindow->Song->extraSelections();
  QCOMPARE(marks.size(), 1);
  QCOMPARE(marks[0].cursor.selectedText(), QStringLiteral("m9"));
  QCOMPARE(marks[0].format.underlineStyle(), QTextCharFormat::WaveUnderline);

  // Under Exact a slash chord's bass is read: only the type before the slash is unknown.
  w.songWindow->Song->setPlainText(QStringLiteral(".C7x/E|"));
  QCOMPARE(w.songWindow->Song->extraSelections()[0].cursor.selectedText(), QStringLiteral("7x/E"));
  test::Action(w, "exactChordsAction")->trigger();
  QCOMPARE(w.songWindow->Song->extraSelections()[0].cursor.selectedText(), QStringLiteral("7x"));
  QCOMPARE(w.statusBar()->currentMessage(),
           QStringLiteral("C7x/E plays as C/E (unknown chord type 7x); see Help > Chord names"));

  // Corrected, the mark and the sentence go; a known chord says nothing.
  w.songWindow->Song->setPlainText(QStringLiteral(".{Intro}C|{Main B}Bbm7|"));
  QVERIFY(w.songWindow->Song->extraSelections().isEmpty());
  QCOMPARE(w.statusBar()->currentMessage(), QString());
}

void StatusNoticesTest::playTellsOfSectionWordsAndShowsTheSections() {
  MainWindow& w = Start();
  Engine& app = w.App();
  // Generic: the section words do nothing, which Play says once.
  app.TogglePlay();
  QVERIFY(w.statusBar()->currentMessage().startsWith(
      QStringLiteral("The section words of this chart (Intro 1, Main B) do nothing")));
  QVERIFY(w.chartNotices->Sections->isHidden());
  w.statusBar()->clearMessage();
  app.TogglePlay();
  QCOMPARE(w.statusBar()->currentMessage(), QString());

  // Under a profile the window shows what plays and what comes next.
  app.ChangePreferences([&](Preferences& preferences) { preferences.keyboard = "yamaha"; });
  QString during;
  rig_.clock->StopAt(rig_.clock->Now() + 930, [&] {
    during = w.chartNotices->Sections->text();
    app.TogglePlay();
  });
  app.TogglePlay();
  QCOMPARE(during, QStringLiteral("Intro 1, next: Main B"));
  QVERIFY(w.chartNotices->Sections->isHidden());  // after Stop nothing is known
}

void StatusNoticesTest::seamlessRepeatIsASavedSetting() {
  {
    MainWindow& w = Start();
    QVERIFY(!w.App().preferences().seamlessRepeat);
    test::Action(w, "seamlessAction")->trigger();
    QVERIFY(w.App().preferences().seamlessRepeat);
    w.close();
  }
  rig_.window.reset();
  MainWindow& w = Start();
  QVERIFY(w.App().preferences().seamlessRepeat);
  emit test::Menu(w, "settingsMenu")->aboutToShow();
  QVERIFY(test::Action(w, "seamlessAction")->isChecked());
}

void StatusNoticesTest::transpositionStandsLargeBesideTheStrip() {
  MainWindow& w = Start();
  w.show();
  test::Action(w, "transposeUpAction")->trigger();
  test::Action(w, "transposeUpAction")->trigger();
  QLabel* shown = w.Strip->Transposition;
  QTRY_VERIFY(shown->isVisible());
  QCOMPARE(shown->text(), QStringLiteral("+2"));
  QVERIFY(shown->font().pointSizeF() >= 3 * w.Strip->font().pointSizeF());
  QTRY_VERIFY(shown->geometry().left() > w.Strip->geometry().right());
  QCOMPARE(shown->geometry().top(), w.Strip->geometry().top());
}

}  // namespace vamplet

QTEST_MAIN(vamplet::StatusNoticesTest)
#include "status_notices_test.moc"
