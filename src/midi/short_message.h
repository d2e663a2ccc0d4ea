// Short MIDI messages: the packed form the chord port takes, and the chord notes' bytes.
#pragma once

#include <cstdint>

namespace vamplet {

// The chord notes' messages, whoever sends them: note-on and note-off status bytes (plus the
// channel 0..15) and their velocity.
constexpr int kNoteOn = 0x90;
constexpr int kNoteOff = 0x80;
constexpr int kChordVelocity = 100;

// A packed short message: status + data1 * 256 + data2 * 65536.
constexpr uint32_t PackShortMsg(int status, int data1 = 0, int data2 = 0) {
  return static_cast<uint32_t>(status) + static_cast<uint32_t>(data1) * 256u +
         static_cast<uint32_t>(data2) * 65536u;
}

}  // namespace vamplet
