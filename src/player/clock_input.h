// The seam to the keyboard's clock: Start, Stop, Continue, Song Position and Timing Clock as
// they arrive on the control input.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace vamplet {

struct ClockMessage {
  uint32_t message = 0;   // packed as PackShortMsg packs it: F8, FA, FB, FC, or F2 lsb msb
  double timeMs = 0;      // when it arrived, on the playback clock
  uint64_t sequence = 0;  // counts the messages from 1, so older ones can be told apart

  uint32_t Status() const { return message & 0xFF; }
  // A Song Position Pointer's position in sixteenths.
  int32_t SongPosition() const {
    return static_cast<int32_t>(((message >> 8) & 0x7F) | (((message >> 16) & 0x7F) << 7));
  }
};

// True for the messages a keyboard's transport and clock consist of.
bool IsClockMessage(uint32_t message);

class ClockInput {
 public:
  virtual ~ClockInput() = default;
  // The oldest message that arrived and was not taken yet; never blocks. A message's arrival
  // wakes the playback clock's wait, so the timing thread wakes on input.
  virtual std::optional<ClockMessage> Take() = 0;
  // The sequence number of the newest message that arrived (0 before the first).
  virtual uint64_t LastSequence() const = 0;
  // When the next message arrives, where that is known beforehand (a scripted run on the
  // virtual clock); otherwise infinity.
  virtual double NextArrival() const { return std::numeric_limits<double>::infinity(); }
  // True when no message will ever come again (the end of a script).
  virtual bool Ended() const { return false; }
};

}  // namespace vamplet
