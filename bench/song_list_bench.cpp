// The song list at the collection's limit of 32,700 songs: the time to open it (building and
// laying out the entries) and the time each key typed into its find box takes to filter it.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <cstdio>
#include <ctime>
#include <string>

#include "app/select_dialog.h"
#include "engine/headless_seams.h"

namespace {

using namespace vamplet;

// Titles that share words, as a real collection's do, so that a search matches many.
Text TitleOf(int n) {
  static const char32_t* const kWords[] = {U"Love",  U"Blue", U"Night",  U"Moon",  U"Road",
                                           U"Heart", U"Rain", U"Summer", U"Dance", U"Home"};
  Text title = kWords[n % 10];
  title += U' ';
  title += kWords[(n / 10) % 10];
  title += U' ';
  title += NumberText(n);
  return title;
}

// Wall time, and the processor time of this process, which a busy machine does not inflate.
struct Stopwatch {
  QElapsedTimer wall;
  std::clock_t cpu = 0;
  void Start() {
    wall.start();
    cpu = std::clock();
  }
  void Print(const char* what) const {
    std::printf("%s: %.1f ms (processor %.1f ms)", what,
                static_cast<double>(wall.nsecsElapsed()) / 1e6,
                1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Settings settings;
  NullSongDisplay display;
  CapturingDialogs dialogs;
  SongCollection songs(settings, display, dialogs);
  songs.ResetForRead();
  while (songs.SongCount < kMaxSongCapacity) {
    if (songs.SongCount >= songs.SongCapacity && !songs.Grow()) break;
    ++songs.SongCount;
    songs.ClearSong(songs.SongCount);
    songs.Songs[songs.SongCount].Title = TitleOf(songs.SongCount);
  }
  songs.CurrentSong = 1;
  QWidget mainWindow;
  mainWindow.resize(800, 600);
  mainWindow.show();

  std::printf("songs: %d\n", int{songs.SongCount});
  Stopwatch timer;
  timer.Start();
  SelectDialog dialog(songs, &mainWindow);
  dialog.show();
  QCoreApplication::processEvents();
  timer.Print("open the list");
  std::printf("\n");

  const char* const kTyped[] = {"m", "mo", "moo", "moon", "moon r", "moon ro", "moon roa"};
  for (const char* typed : kTyped) {
    timer.Start();
    dialog.FindBox->setText(QString::fromLatin1(typed));
    QCoreApplication::processEvents();
    const std::string what = std::string("find \"") + typed + "\"";
    timer.Print(what.c_str());
    int shown = 0;
    for (int row = 0; row < dialog.SongList->count(); ++row)
      if (!dialog.SongList->isRowHidden(row)) ++shown;
    std::printf(", %d titles shown\n", shown);
  }
  timer.Start();
  dialog.FindBox->clear();
  QCoreApplication::processEvents();
  timer.Print("clear the find box");
  std::printf("\n");
  return 0;
}
