// The keyboard's clock as it arrives from a MIDI input thread, queued for the timing thread.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "player/clock_input.h"
#include "player/play_clock.h"
#include "player/ui_queue.h"

namespace vamplet {

// The input thread stamps each message with the playback clock and wakes that clock, so a
// performance waiting there takes the message at once. Start, Stop, Continue and Song
// Position are also posted to the window's thread, where a performance is started while none
// plays. While not listening (the option is off), everything is dropped.
class ClockInbox : public ClockInput {
 public:
  ClockInbox(PlayClock& clock, UiQueue& ui) : clock_(clock), ui_(ui) {}

  // Window's thread, once: where transport messages go.
  void SetTransportReceiver(std::function<void(const ClockMessage&)> receiver) {
    transport_ = std::move(receiver);
  }
  void SetListening(bool listening) { listening_ = listening; }
  bool Listening() const { return listening_; }

  // Input thread: one message that IsClockMessage.
  void Push(uint32_t message);

  std::optional<ClockMessage> Take() override;
  uint64_t LastSequence() const override;

 private:
  // More than anyone takes: a keyboard that sends its clock while nothing plays.
  static constexpr size_t kCapacity = 4096;

  PlayClock& clock_;
  UiQueue& ui_;
  std::function<void(const ClockMessage&)> transport_;
  std::atomic<bool> listening_ = false;
  mutable std::mutex mutex_;
  std::deque<ClockMessage> queue_;
  uint64_t sequence_ = 0;
};

}  // namespace vamplet
