// The window program's start-up with the built-in synthesizer: the time from the process's
// start to the main window on screen, and the resident memory right after start-up and after
// every song of a chord file has been played to the synthesizer.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "platform/system_midi_service.h"
#include "player/virtual_clock.h"
#include "settings/settings_file.h"

namespace {

using namespace vamplet;

// Messages go to the terminal; every question is answered No.
class PrintingDialogs : public Dialogs {
 public:
  MsgAnswer MessageBox(const Text& text, const Text&, MsgButtons buttons, MsgIcon) override {
    std::fprintf(stderr, "message: %s\n", ToUtf8(text).c_str());
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;
  }
  void SetHourglass(bool) override {}
  std::optional<Text> FileDialog(FileDialogMode, const Text&, const Text&, int, const Text&,
                                 int*) override {
    return std::nullopt;
  }
  int Choose(const Text&, const Text&, const std::vector<Text>& buttons, MsgIcon) override {
    return static_cast<int>(buttons.size()) - 1;
  }
};

// The kB figures of /proc/self/status: VmRSS, and RssShmem, the shared memory mapped into the
// process (a JACK server's buffers, which every JACK client maps).
std::map<std::string, long> MemoryFigures() {
  std::map<std::string, long> figures;
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  std::string unit;
  while (status >> key) {
    if (key == "VmRSS:" || key == "RssShmem:") {
      status >> value >> unit;
      figures[key.substr(0, key.size() - 1)] = value;
    }
  }
  return figures;
}

void PrintMemory(const char* when) {
  const std::map<std::string, long> m = MemoryFigures();
  const long rss = m.count("VmRSS") ? m.at("VmRSS") : 0;
  const long shared = m.count("RssShmem") ? m.at("RssShmem") : 0;
  std::printf("%-32s resident %6.1f MB (of it shared memory %6.1f MB; without it %6.1f MB)\n", when,
              static_cast<double>(rss) / 1024.0, static_cast<double>(shared) / 1024.0,
              static_cast<double>(rss - shared) / 1024.0);
}

// Milliseconds since the process started, to 10 ms (the kernel counts its start in clock
// ticks since boot).
double MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string field;
  // The second field, the command in parentheses, holds no blank here.
  for (int i = 1; i < 22 && stat >> field;) ++i;
  stat >> field;
  const double startMs = std::stod(field) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6 -
         startMs;
}

// Notes when the first window is exposed: the main window, which shows before any other.
class FirstExpose : public QObject {
 public:
  double at = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (at < 0 && event->type() == QEvent::Expose && watched->isWindowType() &&
        static_cast<QWindow*>(watched)->isExposed())
      at = MsSinceProcessStart();
    return false;
  }
};

// Lets the synthesizer's audio thread run while the window keeps up with its events.
void Settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: window_startup_bench CHORDFILE\n", stderr);
    return 2;
  }
  QApplication application(argc, argv);
  FirstExpose exposed;
  application.installEventFilter(&exposed);
  QTemporaryDir dir;
  if (!QFile::copy(QString::fromLocal8Bit(argv[1]), dir.filePath(QStringLiteral("chords.crd")))) {
    std::fprintf(stderr, "window_startup_bench: cannot read %s\n", argv[1]);
    return 1;
  }
  // As the first start's settings file: the built-in synthesizer, chords and both clicks.
  Settings stored;
  stored.ProgramDir = FromQString(dir.path()) + U"/";
  stored.ChordPort = 1;
  stored.Chords = stored.Intro = stored.Fill = true;
  if (!WriteSettings(stored).ok()) return 1;

  PrintingDialogs dialogs;
  std::unique_ptr<MidiOutService> midi = CreateSystemMidiService();
  // The songs play on the virtual clock: every message reaches the synthesizer, at once.
  VirtualClock clock;
  MainWindowOptions options;
  options.splashMs = 0;
  options.exitProcess = [] {};
  options.timingThread = false;  // on the virtual clock each song plays inline, at once
  MainWindow window(dialogs, *midi, clock, options);
  window.Load(FromQString(dir.path()));
  std::printf("main window on screen %4.0f ms after the process started\n", exposed.at);
  Settle(1000);
  PrintMemory("after start:");

  Engine& app = window.App();
  int played = 0;
  for (int16_t song = 1; song <= app.songs().SongCount; ++song) {
    if (app.songs().Songs[static_cast<size_t>(song)].Deleted) continue;
    app.ChooseSong(song);
    window.songWindow->SelectChart(0, 0);
    app.TogglePlay();
    Settle(100);
    ++played;
  }
  Settle(1000);
  const std::string when = "after playing " + std::to_string(played) + " songs:";
  PrintMemory(when.c_str());
  return 0;
}
