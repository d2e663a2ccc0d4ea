// The queue between the MIDI input thread and the timing thread.
#include "player/clock_inbox.h"

#include "player/player.h"

namespace vamplet {

bool IsClockMessage(uint32_t message) {
  switch (message & 0xFF) {
    case kTimingClock:
    case kStart:
    case kContinue:
    case kStop:
    case kSongPosition: return true;
    default: return false;
  }
}

void ClockInbox::Push(uint32_t message) {
  if (!listening_) return;
  ClockMessage arrived{message, clock_.Now(), 0};
  {
    const std::lock_guard lock(mutex_);
    arrived.sequence = ++sequence_;
    queue_.push_back(arrived);
    if (queue_.size() > kCapacity) queue_.pop_front();
  }
  clock_.Wake();
  if (arrived.Status() != kTimingClock && transport_)
    ui_.Post([this, arrived] { transport_(arrived); });
}

std::optional<ClockMessage> ClockInbox::Take() {
  const std::lock_guard lock(mutex_);
  if (queue_.empty()) return std::nullopt;
  const ClockMessage next = queue_.front();
  queue_.pop_front();
  return next;
}

uint64_t ClockInbox::LastSequence() const {
  const std::lock_guard lock(mutex_);
  return sequence_;
}

}  // namespace vamplet
