// Files at the size limits: the time from the main window's creation to its first painted
// chart for very long lines and that of a key typed at the chart's end, the start-up with a set
// list of 100,000 lines, and the peak memory of vamplet-cli events on a chart line of 1 MB.
// Each case runs in a process of its own, which is stopped after a minute.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/chart_positions.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "fakes/fake_dialogs.h"
#include "fakes/fake_midi_out_service.h"
#include "player/virtual_clock.h"

namespace {

using namespace vamplet;

constexpr int kTimeoutSeconds = 60;

const std::string kHead = "T:Big\r\nB:4\r\nQ:120\r\n";

struct Case {
  const char* name;
  std::function<std::string()> chordFile;
  std::function<std::string()> setList;  // none when it returns nothing
};

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

const std::vector<Case>& WindowCases() {
  static const std::vector<Case> cases = {
      {"lyric line of 128 KB", [] { return kHead + ".C|G|\r\n" + std::string(128 << 10, 'a'); },
       [] { return std::string(); }},
      {"lyric line of 1 MB", [] { return kHead + ".C|G|\r\n" + std::string(1 << 20, 'a'); },
       [] { return std::string(); }},
      {"words on one line, 1 MB",
       [] { return kHead + ".C|G|\r\n" + Repeat("word ", (1 << 20) / 5); },
       [] { return std::string(); }},
      {"100,000 nested braces",
       [] { return kHead + "." + std::string(100000, '{') + std::string(100000, '}') + "C|\r\n"; },
       [] { return std::string(); }},
      {"chart line of 1 MB", [] { return kHead + "." + Repeat("C|", 1 << 19) + "\r\n"; },
       [] { return std::string(); }},
      {"set list of 100,000 lines", [] { return kHead + ".C|\r\n"; },
       [] {
         std::string list;
         for (int i = 0; i < 100000; ++i) list += "Song " + std::to_string(i) + "\n";
         return list;
       }},
  };
  return cases;
}

void Write(const QString& path, const std::string& bytes) {
  std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// Runs one case in this process: prints the time to the window with its chart laid out.
int OpenWindow(const Case& c, int argc, char** argv) {
  QApplication application(argc, argv);
  QTemporaryDir dir;
  Write(dir.filePath(QStringLiteral("chords.crd")), c.chordFile());
  if (const std::string list = c.setList(); !list.empty())
    Write(dir.filePath(QStringLiteral("chords.setlist")), list);
  test::FakeDialogs dialogs;
  test::FakeMidiOutService midi;
  midi.names = {"Vamplet built-in synthesizer"};
  VirtualClock clock;
  MainWindowOptions options;
  options.splashMs = 0;
  options.exitProcess = [] {};
  options.timingThread = false;
  QElapsedTimer timer;
  timer.start();
  MainWindow window(dialogs, midi, clock, options);
  window.Load(FromQString(dir.path()));
  window.show();
  // A long chart goes into the box once the window has its size; painting lays out what the
  // box shows.
  const QString box = ToBoxText(window.songWindow->ChartText());
  while (window.songWindow->Song->document()->characterCount() - 1 != box.size() &&
         timer.elapsed() < kTimeoutSeconds * 1000)
    QCoreApplication::processEvents();
  window.songWindow->Song->viewport()->repaint();
  QCoreApplication::processEvents();
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  size_t longest = 0;
  for (const test::ShownMessage& message : dialogs.messages)
    longest = std::max(longest, message.text.size());
  // A character typed at the end of the chart, as the box takes a key press.
  QTextCursor end = window.songWindow->Song->textCursor();
  end.movePosition(QTextCursor::End);
  window.songWindow->Song->setTextCursor(end);
  timer.restart();
  window.songWindow->Song->insertPlainText(QStringLiteral("x"));
  window.songWindow->Song->viewport()->repaint();
  const double typedMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  std::printf("%-28s window with its chart %7.0f ms, a key typed at its end %5.0f ms", c.name, ms,
              typedMs);
  if (!dialogs.messages.empty())
    std::printf("; %zu message(s), the longest %zu characters", dialogs.messages.size(), longest);
  std::printf("\n");
  return 0;
}

// Runs `args` as a child process with a time limit, its output and errors dropped unless
// `printed`; its
// peak resident memory in kB and its run time, or false when it did not end in time or failed.
bool RunChild(const std::vector<std::string>& args, bool printed, long& peakKb, double& seconds) {
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (!printed && (!std::freopen("/dev/null", "w", stdout) ||
                     !std::freopen("/dev/null", "w", stderr)))
      _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (true) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(kTimeoutSeconds)) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  peakKb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void MeasureEvents(const char* name, const std::string& chordFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chords.crd"));
  Write(path, chordFile);
  long peakKb = 0;
  double seconds = 0;
  if (!RunChild({VAMPLET_CLI_PATH, "events", path.toStdString()}, false, peakKb, seconds)) {
    std::printf("%-28s vamplet-cli events did not end within %d s\n", name, kTimeoutSeconds);
    return;
  }
  std::printf("%-28s vamplet-cli events %6.2f s, peak resident memory %7.1f MB\n", name, seconds,
              static_cast<double>(peakKb) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Case>& cases = WindowCases();
  if (argc == 3 && std::strcmp(argv[1], "--case") == 0) {
    const size_t index = std::stoul(argv[2]);
    return index < cases.size() ? OpenWindow(cases[index], argc, argv) : 2;
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    long peakKb = 0;
    double seconds = 0;
    if (!RunChild({"/proc/self/exe", "--case", std::to_string(i)}, true, peakKb, seconds))
      std::printf("%-28s window not shown within %d s\n", cases[i].name, kTimeoutSeconds);
  }
  MeasureEvents("chart line of 1 MB", kHead + "." + Repeat("C|", 1 << 19) + "\r\n");
  MeasureEvents("one measure of 1 MB", kHead + ".C" + std::string(1 << 20, 'x') + "|\r\n");
  return 0;
}
