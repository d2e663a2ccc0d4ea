// The scripted keyboard clock.
#include "player/scripted_clock_input.h"

namespace vamplet {

ScriptedClockInput::ScriptedClockInput(PlayClock& clock, std::vector<ClockMessage> messages)
    : clock_(clock), messages_(std::move(messages)) {
  // Sequence numbers run from 1, so message i gets i + 1 and a count of arrived messages is also
  // the last one's sequence.
  for (size_t i = 0; i < messages_.size(); ++i) messages_[i].sequence = i + 1;
}

std::optional<ClockMessage> ScriptedClockInput::Take() {
  if (Ended() || messages_[next_].timeMs > clock_.Now()) return std::nullopt;
  return messages_[next_++];
}

uint64_t ScriptedClockInput::LastSequence() const {
  uint64_t arrived = next_;
  while (arrived < messages_.size() && messages_[arrived].timeMs <= clock_.Now()) ++arrived;
  return arrived;
}

double ScriptedClockInput::NextArrival() const {
  return Ended() ? ClockInput::NextArrival() : messages_[next_].timeMs;
}

std::optional<ClockMessage> ScriptedClockInput::AwaitNext() {
  if (Ended()) return std::nullopt;
  while (clock_.Now() < messages_[next_].timeMs) clock_.WaitUntil(messages_[next_].timeMs);
  return Take();
}

}  // namespace vamplet
