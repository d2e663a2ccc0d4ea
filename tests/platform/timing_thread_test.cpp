// A performance on its timing thread while the window's thread is blocked or stops it.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "due_time_recorder.h"
#include "engine/engine.h"
#include "engine/headless_seams.h"
#include "fakes/fake_chart_view.h"
#include "fakes/fake_key_markers.h"
#include "fakes/timed_song.h"
#include "platform/steady_clock.h"
#include "platform/threaded_performance.h"
#include "poll_until.h"

namespace vamplet {
namespace {

using test::DueTimeRecorder;
using test::Sent;

struct ThreadRig {
  explicit ThreadRig(const char* text, int16_t tempo) : chart(test::FakeChartView::Crlf(text)) {
    engine.ChangeSettings([](Settings& settings) {
      settings.Intro = false;
      settings.Fill = false;
      settings.ChordPort = 1;
    });
    engine.HoldOnly(test::TimedSong(2, tempo));
    engine.OpenPorts();
  }
  ~ThreadRig() { engine.Abort(); }

  // The window's thread between events: runs what was posted until the performance has
  // handed back its end of play mode. A performance that never ends fails here, by name.
  void RunWindowUntilStopped() {
    EXPECT_TRUE(test::PollUntil(
        [this] {
          ui.RunPending();
          return !engine.player().Playing && finished();
        },
        std::chrono::seconds(30)))
        << "the performance did not end";
    ui.RunPending();
  }
  bool finished() { return !chart.events.empty() && chart.events.back() == "focus"; }

  std::vector<double> ClockDues() {
    std::vector<double> dues;
    for (const Sent& sent : midi.Messages())
      if (sent.message == 0xF8) dues.push_back(sent.due);
    return dues;
  }

  SteadyClock clock;
  PendingUiQueue ui;
  ThreadedPerformance host{ui};
  test::FakeChartView chart;
  test::FakeKeyMarkers markers;
  DueTimeRecorder midi;
  HeadlessSeams headless;
  Engine engine{headless.For(chart, markers, clock, midi, {.host = &host, .ui = &ui})};
};

TEST(TimingThreadTest, AWindowThreadBlockedForLongStretchesDelaysNoTick) {
  // 300 beats a minute, two beats a measure: 48 ticks of 8.33 ms a measure, eight measures.
  ThreadRig rig(".C|G|Am|F|C|G|Am|F|\n", 300);
  rig.engine.TogglePlay();
  // The window's thread is busy three times for 200 ms, as a slow repaint or a modal box
  // that nobody answers would keep it.
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    rig.ui.RunPending();
    // The user types a lyric line meanwhile; the timing thread reads the new text safely.
    rig.chart.text += FromUtf8("la ");
    rig.engine.ChartEdited(rig.chart.text);
  }
  rig.RunWindowUntilStopped();

  const std::vector<double> dues = rig.ClockDues();
  ASSERT_EQ(dues.size(), 8u * 48u);
  // Each tick keeps its place on the grid. One the machine held up (not the window: a busy
  // processor) leaves late and the next catch up, but never by a whole blocked stretch,
  // which would put 24 ticks off the grid, and the grid itself never moves.
  const double period = 60000.0 / (24 * 300);
  int offGrid = 0;
  for (size_t i = 1; i < dues.size(); ++i) {
    const double grid = dues[0] + static_cast<double>(i) * period;
    ASSERT_GE(dues[i], grid - 1e-6) << "tick " << i;
    if (dues[i] > grid + 1e-6) ++offGrid;
  }
  EXPECT_LT(offGrid, 24);
  EXPECT_NEAR(dues.back() - dues[0], static_cast<double>(dues.size() - 1) * period, 1e-6);
  // Everything the window shows arrived, in order, once it could look.
  EXPECT_EQ(rig.chart.selects.size(), 8u + 1u);
  EXPECT_EQ(rig.chart.selects.front(), (test::SelectCall{1, 1}));
}

TEST(TimingThreadTest, StopEndsThePerformanceBeforeTheClickReturns) {
  // At 1 beat a minute a tick lasts 2.5 s; Stop must not wait for it.
  ThreadRig rig(".C|G|\n", 1);
  rig.engine.TogglePlay();
  // The first chord has gone out: the timing thread now waits for the next tick.
  ASSERT_TRUE(test::PollUntil(
      [&rig] {
        for (const Sent& sent : rig.midi.Messages())
          if ((sent.message & 0xF0) == 0x90) return true;
        return false;
      },
      std::chrono::seconds(10)));
  rig.engine.TogglePlay();
  // The chord was released and Stop sent by the time the click returned: the timing thread
  // was woken from its wait, not left to sleep out the tick.
  const std::vector<Sent> sent = rig.midi.Messages();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent.back().message, 0xFCu);
  EXPECT_EQ(sent[sent.size() - 2].message & 0xF0, 0x80u);
  rig.RunWindowUntilStopped();
  EXPECT_FALSE(rig.engine.player().Playing);
}

}  // namespace
}  // namespace vamplet
