// Timing of a performance on the timing thread while the window's thread works or is
// blocked: tempo error, lateness of each tick against its due time, lost ticks, processor use.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "due_time_recorder.h"
#include "engine/engine.h"
#include "engine/headless_seams.h"
#include "platform/steady_clock.h"
#include "platform/threaded_performance.h"
#include "songs/song_ranges.h"

#ifdef VAMPLET_BENCH_STAGE_VIEW
#include <QApplication>

#include "app/stage_window.h"
#endif

namespace {

using namespace vamplet;

// A chart box and key markers that only take what they are shown.
class QuietChart : public ChartView {
 public:
  // Keeps the text it is given and reports an empty selection at 0; each SelectChart call only
  // adds to highlights, so highlighting during the run does no drawing on the window's thread.
  explicit QuietChart(Text text) : text_(std::move(text)) {}
  const Text& ChartText() const override { return text_; }
  int32_t SelStart() const override { return 0; }
  int32_t SelLength() const override { return 0; }
  void SelectChart(int32_t, int32_t) override { ++highlights; }
  void FocusChart() override {}
  int highlights = 0;

 private:
  Text text_;
};

// Drops every key-marker call, so the markers add no work to the run.
class QuietMarkers : public KeyMarkers {
 public:
  void ShowActiveKey(int16_t, int16_t) override {}
  void HideMarkers() override {}
};

// Nearest rank on a sorted copy, so the caller's vector keeps its order: index = ceil(p/100·n) −
// 1, clamped to n − 1. With 200 values, p 99 gives index 197 (the 198th smallest) and p 100 gives
// 199, the maximum; callers here pass at least two values.
double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t index =
      static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size()))) - 1;
  return values[std::min(index, values.size() - 1)];
}

// User plus system time of the whole process, the timing thread included; microseconds are summed
// before dividing, so a total above one second still adds up.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Each child spins a shell loop until killed; a failed fork is skipped, so fewer than `count` may
// run, and a failed exec ends the child with 127.
std::vector<pid_t> StartBusyProcesses(int count) {
  std::vector<pid_t> pids;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      execl("/bin/sh", "sh", "-c", "while :; do :; done", static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid > 0) pids.push_back(pid);
  }
  return pids;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  int tempo = 120;
  bool block = false;
  bool stageView = false;
  int busy = 0;
  // --stage-view is only recognised in a build with VAMPLET_BENCH_STAGE_VIEW; elsewhere it falls
  // through to the usage text, as does --seconds or --tempo without a value.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--block") == 0) {
      block = true;
#ifdef VAMPLET_BENCH_STAGE_VIEW
    } else if (std::strcmp(argv[i], "--stage-view") == 0) {
      stageView = true;
#endif
    } else if (std::strcmp(argv[i], "--busy") == 0) {
      busy = 2;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--tempo") == 0 && i + 1 < argc) {
      tempo = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: play_timing_bench [--seconds S] [--tempo BPM] [--block] "
                   "[--busy] [--stage-view]\n"
                   "  --block: the window's thread blocks 200 ms every 2 s\n"
                   "  --busy: two busy processes run on the machine meanwhile\n"
                   "  --stage-view: the stage view is open full screen and redrawn every 5 ms\n"
                   "    (a build with the window program; bench/stage_view_timing.sh)\n");
      return 2;
    }
  }
  // Quits with 2 and no message on a non-positive length or a tempo outside the playable range.
  if (seconds <= 0 || !kPlayableTempo.Contains(tempo)) return 2;

  // Enough measures of four beats for the whole run.
  const int measures = static_cast<int>(seconds * tempo / 60.0 / 4.0) + 2;
  // With the defaults, 60 s at 120 BPM gives 30 measures plus 2 spare, 32 in all, alternating
  // between the two patterns.
  Text chart = U".";
  for (int i = 0; i < measures; ++i) chart += i % 2 ? U"C,,G7,|" : U"Am{F},,Dm,|";

  SteadyClock clock;
  PendingUiQueue ui;
  ThreadedPerformance host(ui);
  QuietChart box(chart);
  QuietMarkers markers;
  // Records each message the engine sends with its due time and the time it was sent; both are
  // read after the run.
  test::DueTimeRecorder port;
  HeadlessSeams headless;
  Engine engine(headless.For(box, markers, clock, port, {.host = &host, .ui = &ui}));
  engine.ChangeSettings([](Settings& settings) {
    settings.Intro = false;
    settings.Fill = true;
    settings.ChordPort = 1;
  });
  SongRecord song;
  song.Title = U"Timing";
  song.Beats = 4;
  song.Tempo = static_cast<int16_t>(tempo);
  song.SongText = chart;
  engine.HoldOnly(song);
  engine.OpenPorts();

  // The stage view follows the performance's posts on this thread, as in the window program.
  std::function<void()> redraw = [] {};
#ifdef VAMPLET_BENCH_STAGE_VIEW
  std::unique_ptr<QApplication> qt;
  std::unique_ptr<StageWindow> stage;
  if (stageView) {
    qt = std::make_unique<QApplication>(argc, argv);
    stage = std::make_unique<StageWindow>(engine);
    engine.WatchPositions([&stage](const PlayPosition& position) { stage->Advance(position); });
    stage->Open(QString(), nullptr);
    redraw = [&stage] {
      stage->repaint();
      QCoreApplication::processEvents();
    };
  }
#endif

  // The busy processes start before the processor and wall clocks are read, so both cover the
  // whole loaded run.
  const std::vector<pid_t> busyPids = StartBusyProcesses(busy);
  const double cpuStart = ProcessorSeconds();
  const double wallStart = clock.Now();
  engine.TogglePlay();
  // The window's thread: handles its queue every 5 ms, and in --block mode stops for
  // 200 ms every 2 s, as a slow relayout or a modal box would.
  double nextBlock = wallStart + 2000;
  while (clock.Now() - wallStart < seconds * 1000) {
    ui.RunPending();
    redraw();
    // nextBlock advances from its own schedule, not from now, so blocks stay on a 2 s grid however
    // long each loop turn takes.
    if (block && clock.Now() >= nextBlock) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      nextBlock += 2000;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  engine.TogglePlay();
  // Runs what the stop posted, so the queue is empty before the results are read.
  ui.RunPending();
  const double cpu = ProcessorSeconds() - cpuStart;
  const double wall = (clock.Now() - wallStart) / 1000.0;
  // Each busy child is killed and reaped, so none outlives the benchmark.
  for (const pid_t pid : busyPids) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }

  std::vector<test::Sent> ticks;
  for (const test::Sent& sent : port.Messages())
    if (sent.message == kTimingClock) ticks.push_back(sent);
  if (ticks.size() < 2) {
    std::fprintf(stderr, "no clock was sent\n");
    return 1;
  }
  const double period = 60000.0 / (24 * tempo);
  const double measured =
      (ticks.back().sent - ticks.front().sent) / static_cast<double>(ticks.size() - 1);
  // n ticks span n − 1 periods, hence the +1: dues 20833.3 ms apart at 120 BPM (period 20.833 ms)
  // are 1000 periods, 1001 ticks expected.
  const long expected = std::lround((ticks.back().due - ticks.front().due) / period) + 1;
  std::vector<double> lateMs;
  for (const test::Sent& tick : ticks) lateMs.push_back(tick.sent - tick.due);
  // Tempo error is period over mean sent interval: a mean of 20.854 ms against 20.833 ms gives
  // about −0.1 %; CPU can pass 100 % as it counts every thread.
  std::printf(
      "in-process %s%s%s: %zu ticks at %d BPM over %.1f s, lost %ld, tempo error %+.5f %%, "
      "lateness p50 %.3f ms p99 %.3f ms max %.3f ms, CPU %.2f %% of a core\n",
      block ? "window blocked 200 ms every 2 s" : "window free", busy ? ", 2 busy processes" : "",
      stageView ? ", stage view open and redrawn" : "", ticks.size(), tempo, wall,
      expected - static_cast<long>(ticks.size()), (period / measured - 1.0) * 100.0,
      Percentile(lateMs, 50), Percentile(lateMs, 99),
      *std::max_element(lateMs.begin(), lateMs.end()), cpu / wall * 100.0);
  return 0;
}
