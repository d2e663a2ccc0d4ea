// The stage view on the offscreen platform: a scripted performance read at three screen sizes
// through the view's accessible names and texts, nothing cut; the keys and the remote action
// that open and leave it, and the main window working behind it.
#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QTest>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "window_menus.h"
#include "window_rig.h"

namespace vamplet {

class StageViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void followsAPerformanceAtThreeSizesWithNothingCut();
  void keysAndTheRemoteOpenAndLeaveItWhileTheMainWindowWorks();
  void everyTextReadsFromTwoMetresAtEverySize();

 private:
  MainWindow& Start();

  test::WindowRig rig_;
};

namespace {

// 125 beats a minute: a beat is 480 ms. Five measures of four beats on two chart lines.
const std::string kChordFile =
    "T:Blue Bossa\r\nB:4\r\nQ:125\r\n"
    ".{Verse}C,,G7,|Am,,,|F,,G,|\r\nLa la la\r\n"
    ".{Chorus}C,,,|Dm7,,G7,|\r\nSing it\r\n"
    "T:Caravan\r\nB:4\r\nQ:125\r\n.C|\r\n";

const QSize kSizes[] = {{800, 600}, {1920, 1080}, {3840, 2160}};

FitLabel* Named(StageWindow& stage, const QString& name) {
  for (FitLabel* label : stage.Labels())
    if (label->accessibleName() == name) return label;
  return nullptr;
}

QString Shown(StageWindow& stage, const char* name) {
  FitLabel* label = Named(stage, QString::fromLatin1(name));
  return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// What a screen reader is told of the beat dots.
QString BeatDescription(StageWindow& stage) {
  QAccessibleInterface* dots = QAccessible::queryAccessibleInterface(stage.Dots());
  return dots ? dots->text(QAccessible::Name) + QLatin1Char(' ') +
                    dots->text(QAccessible::Description)
              : QString();
}

// Every text inside its label at its font, every label and the dots inside the window.
void ExpectNothingCut(StageWindow& stage) {
  const QRect window = stage.rect();
  for (FitLabel* label : stage.Labels()) {
    if (!label->isVisible()) continue;
    const QRect area(label->mapTo(&stage, QPoint(0, 0)), label->size());
    QVERIFY2(window.contains(area), qPrintable(label->accessibleName() + " leaves the window"));
    QVERIFY2(label->TextFits(),
             qPrintable(label->accessibleName() + " cuts \"" + label->text() + "\"" +
                        QString(" %1x%2 px %3 window %4x%5")
                            .arg(label->width())
                            .arg(label->height())
                            .arg(label->font().pixelSize())
                            .arg(window.width())
                            .arg(window.height())));
  }
  BeatDots* dots = stage.Dots();
  const QRect drawn = dots->DotsRect().translated(dots->mapTo(&stage, QPoint(0, 0)));
  QVERIFY(drawn.isEmpty() || window.contains(drawn));
  QVERIFY(drawn.isEmpty() || dots->rect().contains(dots->DotsRect()));
}

// The rectangle an assistive tool is given for `widget`, in the window's coordinates.
QRect AccessibleRect(QWidget* widget, QWidget* window) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->rect().translated(-window->mapToGlobal(QPoint(0, 0))) : QRect();
}

}  // namespace

void StageViewTest::init() { rig_.Reset(kChordFile); }

void StageViewTest::cleanup() { rig_.Close(); }

MainWindow& StageViewTest::Start() { return rig_.Start(); }

void StageViewTest::followsAPerformanceAtThreeSizesWithNothingCut() {
  MainWindow& w = Start();
  Engine& app = w.App();
  app.ChangeSettings([&](Settings& settings) { settings.Intro = true; });
  app.SetTranspose(2);
  test::Action(w, "stageViewAction")->trigger();
  StageWindow& stage = *w.stageWindow;
  QVERIFY(stage.isVisible());
  QVERIFY(stage.isFullScreen());
  QCOMPARE(stage.windowTitle(), QStringLiteral("Stage view \u2014 Vamplet"));
  QCOMPARE(Shown(stage, "Title"), QStringLiteral("Blue Bossa"));
  QCOMPARE(Shown(stage, "Prompt"), QStringLiteral("Press Play (F5)"));
  QCOMPARE(Shown(stage, "Next song"), QStringLiteral("Next: Caravan"));
  stage.showNormal();

  // What the view shows at a dozen positions of the performance, counted from the first
  // beat of the count-in: the chord (or the count-down), the changes ahead, the beat.
  struct Moment {
    int post;
    QString chord;
    QString changes;
    QString beat;
  };
  const Moment moments[] = {
      {0, "4", "D in 4   A7 in 6   Bm in 8", "Beat 1 of 4"},
      {3, "1", "D in 1   A7 in 3   Bm in 5", "Beat 4 of 4"},
      {4, "D", "A7 in 2   Bm in 4   G in 8", "Beat 1 of 4"},
      {5, "D", "A7 in 1   Bm in 3   G in 7", "Beat 2 of 4"},
      {6, "A7", "Bm in 2   G in 6   A in 8", "Beat 3 of 4"},
      {8, "Bm", "G in 4   A in 6   D in 8", "Beat 1 of 4"},
      {11, "Bm", "G in 1   A in 3   D in 5", "Beat 4 of 4"},
      {12, "G", "A in 2   D in 4   Em7 in 8", "Beat 1 of 4"},
      {15, "A", "D in 1   Em7 in 5   A7 in 7", "Beat 4 of 4"},
      {16, "D", "Em7 in 4   A7 in 6", "Beat 1 of 4"},
      {20, "Em7", "A7 in 2", "Beat 1 of 4"},
      {23, "A7", "", "Beat 4 of 4"},
  };
  int post = 0;
  size_t next = 0;
  int checked = 0;
  // The window's own watcher, with the checks after it.
  app.WatchPositions([&](const PlayPosition& position) {
    stage.Advance(position);
    if (next < std::size(moments) && moments[next].post == post) {
      const Moment& want = moments[next++];
      for (const QSize& size : kSizes) {
        stage.resize(size);
        stage.layout()->activate();
        QCOMPARE(stage.size(), size);
        QCOMPARE(Shown(stage, "Current chord"), want.chord);
        QCOMPARE(Shown(stage, "Next changes"), want.changes);
        QCOMPARE(BeatDescription(stage), QStringLiteral("Beat ") + want.beat);
        ExpectNothingCut(stage);
        ++checked;
      }
    }
    ++post;
  });
  app.TogglePlay();
  QCOMPARE(checked, static_cast<int>(std::size(moments) * std::size(kSizes)));
  // At the end the view waits for the next Play again.
  QCOMPARE(Shown(stage, "Prompt"), QStringLiteral("Press Play (F5)"));
  QCOMPARE(Shown(stage, "Current chord"), QString());
}

void StageViewTest::keysAndTheRemoteOpenAndLeaveItWhileTheMainWindowWorks() {
  MainWindow& w = Start();
  Engine& app = w.App();
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(w.songWindow->Song, Qt::Key_F11);
  StageWindow& stage = *w.stageWindow;
  QVERIFY(stage.isVisible());
  QTest::keyClick(&stage, Qt::Key_Escape);
  QVERIFY(!stage.isVisible());

  QVERIFY(app.RunRemoteAction(RemoteAction::StageView));
  QVERIFY(stage.isVisible());
  // The main window behind it still works: its Next song shows in the view.
  test::Action(w, "nextSongAction")->trigger();
  stage.Refresh();
  QCOMPARE(Shown(stage, "Title"), QStringLiteral("Caravan"));
  // A remote step first shows where it goes; the second press goes.
  QVERIFY(app.RunRemoteAction(RemoteAction::PreviousSong));
  QCOMPARE(app.songs().Current()->Title, Text(U"Caravan"));
  QCOMPARE(Shown(stage, "Prompt"), QStringLiteral("Previous: Blue Bossa (press again to go)"));
  QVERIFY(app.RunRemoteAction(RemoteAction::PreviousSong));
  QCOMPARE(app.songs().Current()->Title, Text(U"Blue Bossa"));
  QTRY_COMPARE(Shown(stage, "Title"), QStringLiteral("Blue Bossa"));

  QTest::keyClick(&stage, Qt::Key_F11);
  QVERIFY(!stage.isVisible());
  // With the view closed a remote step goes at once, as before.
  QVERIFY(app.RunRemoteAction(RemoteAction::NextSong));
  QCOMPARE(app.songs().Current()->Title, Text(U"Caravan"));
}

// A long title, a transposition, a set list and the screen saver service missing, at the
// smallest and two common screens: no text is smaller than a thirtieth of the height, a long
// title ends in "…" instead of shrinking, the top line's items stand apart at one size, and
// the notice about the screen saver is there to read.
void StageViewTest::everyTextReadsFromTwoMetresAtEverySize() {
  MainWindow& w = Start();
  Engine& app = w.App();
  const Text title = U"Blue Bossa, the long version with the second ending played twice";
  app.EditSongs([&](SongCollection& songs) { songs.Songs[1].Title = title; });
  app.ChangeSetList({title, U"Caravan"});
  app.SetTranspose(1);
  test::Action(w, "stageViewAction")->trigger();
  StageWindow& stage = *w.stageWindow;
  stage.showNormal();
  for (const QSize size : {QSize(800, 600), QSize(1280, 1024), QSize(1920, 1080)}) {
    stage.resize(size);
    stage.layout()->activate();
    const QString at = QStringLiteral(" at %1x%2").arg(size.width()).arg(size.height());
    const int smallest = size.height() / 30;
    for (FitLabel* label : stage.Labels()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      const QString what = label->accessibleName() + at;
      const QRect area = AccessibleRect(label, &stage);
      QVERIFY2(label->font().pixelSize() >= smallest, qPrintable(what + " is too small"));
      QVERIFY2(area.height() >= QFontMetrics(label->font()).height(),
               qPrintable(what + " is lower than its text"));
      QVERIFY2(label->TextFits(), qPrintable(what + " is cut"));
    }
    FitLabel* titleLabel = Named(stage, QStringLiteral("Title"));
    QCOMPARE(titleLabel->FullText(), ToQString(title));
    QVERIFY2(titleLabel->text().endsWith(QChar(0x2026)), qPrintable(titleLabel->text() + at));
    // The items of the top line: one size, an em apart at least, in the order written.
    QRect before;
    for (const char* name : {"Title", "Set list position", "Tempo", "Transposition", "Keyboard"}) {
      FitLabel* item = Named(stage, QString::fromLatin1(name));
      QCOMPARE(item->font().pixelSize(), titleLabel->font().pixelSize());
      const QRect area = AccessibleRect(item, &stage);
      if (!before.isNull())
        QVERIFY2(area.left() - before.right() >= item->font().pixelSize() / 2,
                 qPrintable(QString::fromLatin1(name) + " runs into the item before it" + at));
      before = area;
    }
    QCOMPARE(Shown(stage, "Transposition"), QStringLiteral("Transpose +1"));
    QCOMPARE(Shown(stage, "Next song"), QStringLiteral("Next: Caravan"));
    // Offscreen there is no session bus, so the screen saver cannot be held off.
    FitLabel* notice = Named(stage, QStringLiteral("Notice"));
    QVERIFY(notice->isVisible());
    QVERIFY(notice->text().startsWith(QStringLiteral("The screen saver is not held off")));
    QVERIFY(AccessibleRect(notice, &stage).height() >= smallest);
  }
}

}  // namespace vamplet

QTEST_MAIN(vamplet::StageViewTest)
#include "stage_view_test.moc"
