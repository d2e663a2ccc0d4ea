// The keyboard's clock given beforehand: messages at set times on the virtual clock.
#pragma once

#include <vector>

#include "player/clock_input.h"
#include "player/play_clock.h"

namespace vamplet {

// For runs without a keyboard (vamplet-cli events --follow-ticks, the tests): a message
// counts as arrived once the playback clock has reached its time.
class ScriptedClockInput : public ClockInput {
 public:
  // `messages` in order of time; their sequence numbers are given here.
  ScriptedClockInput(PlayClock& clock, std::vector<ClockMessage> messages);

  std::optional<ClockMessage> Take() override;
  uint64_t LastSequence() const override;
  double NextArrival() const override;
  bool Ended() const override { return next_ >= messages_.size(); }

  // What the window's thread gets while nothing plays: waits on the clock for the next
  // message and takes it; none at the end of the script.
  std::optional<ClockMessage> AwaitNext();

 private:
  PlayClock& clock_;
  std::vector<ClockMessage> messages_;
  size_t next_ = 0;
};

}  // namespace vamplet
