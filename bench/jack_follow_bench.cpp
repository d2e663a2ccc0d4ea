// How soon a chord leaves after the keyboard's clock that triggers it, as an outside JACK
// client hears both: p50, p99 and max on JACK's frame clock. Run by bench/jack_follow_bench.sh.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "jack_follow_run.h"
#include "platform/backend_quiet.h"

namespace {

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t index =
      static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size()))) - 1;
  return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  vamplet::QuietSoundLibraries();
  if (!vamplet::JackServerRunning()) {
    std::fputs("jack_follow_bench: no JACK server; run bench/jack_follow_bench.sh\n", stderr);
    return 1;
  }
  // A song's worth of clocks: 960 (40 measures of 4/4), from 120 down to 90 beats a minute.
  const int ticks = argc > 1 ? std::max(24, std::atoi(argv[1])) : 960;
  const vamplet::test::FollowHeard heard = vamplet::test::FollowOnJack(ticks, 1000, 1333);
  if (heard.latencyFrames.empty()) {
    for (const std::string& fault : heard.faults) std::fprintf(stderr, "%s\n", fault.c_str());
    return 1;
  }
  const double msPerFrame = 1000.0 / heard.sampleRate;
  const double p50 = Percentile(heard.latencyFrames, 50);
  const double p99 = Percentile(heard.latencyFrames, 99);
  const double max = Percentile(heard.latencyFrames, 100);
  std::printf(
      "period %u frames (%.2f ms), %u Hz, %s: %zu chord messages after %d clocks; "
      "clock to chord p50 %.2f ms, p99 %.2f ms, max %.2f ms (%.0f / %.0f / %.0f frames); "
      "%zu faults, %d xruns\n",
      heard.periodFrames, heard.periodFrames * msPerFrame, heard.sampleRate,
      heard.realtime ? "real-time" : "not real-time", heard.latencyFrames.size(), ticks,
      p50 * msPerFrame, p99 * msPerFrame, max * msPerFrame, p50, p99, max, heard.faults.size(),
      heard.xruns);
  // A server that misses cycles drops messages, and every later count is off: the first
  // faults tell what happened.
  for (size_t i = 0; i < std::min<size_t>(3, heard.faults.size()); ++i)
    std::printf("  %s\n", heard.faults[i].c_str());
  return 0;
}
