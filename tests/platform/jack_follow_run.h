// The program following a keyboard's clock on a JACK server, heard by a JACK receiver that
// also hears the clock: every chord's distance from the clock that triggered it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vamplet::test {

struct FollowHeard {
  // Frames from each chord message's triggering clock (a Timing Clock, or Stop for the
  // release) to it; the first chord, which answers Start, is checked but not counted.
  std::vector<double> latencyFrames;
  // One sentence for each thing that went wrong: a chord before its clock or after the next
  // one, a clock, Start or Stop too many or missing, a message nobody asked for.
  std::vector<std::string> faults;
  uint32_t periodFrames = 0;
  uint32_t sampleRate = 0;
  int xruns = 0;
  bool realtime = false;
};

// The keyboard plays Start, `ticks` clocks whose period glides from `firstFrames` to
// `lastFrames`, and Stop; the program, started with "Follow the keyboard's clock" on its
// control input and the receiver as its chord port, plays a chart of two beats a measure
// with a chord on every beat. Needs a running JACK server.
FollowHeard FollowOnJack(int ticks, double firstFrames, double lastFrames);

}  // namespace vamplet::test
