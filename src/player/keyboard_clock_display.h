// The seam to what the windows show of the keyboard's clock, beside the song's tempo.
#pragma once

#include "core/text.h"

namespace vamplet {

// What the performance on the keyboard's clock knows of that clock.
struct KeyboardClockReading {
  enum class State { Off, Listening, Waiting };
  // Off while nothing follows the keyboard; Waiting once its clock has stalled.
  State state = State::Off;
  // The keyboard's tempo over its last beat; 0 until a whole beat of clocks has come.
  int bpm = 0;

  // "Keyboard: 118", "Keyboard: -", "Waiting for the keyboard's clock", or "" when off.
  Text Caption() const {
    switch (state) {
      case State::Off: return {};
      case State::Waiting: return U"Waiting for the keyboard's clock";
      case State::Listening: break;
    }
    return bpm > 0 ? U"Keyboard: " + NumberText(bpm) : Text(U"Keyboard: -");
  }
  bool operator==(const KeyboardClockReading&) const = default;
};

class KeyboardClockDisplay {
 public:
  virtual ~KeyboardClockDisplay() = default;
  virtual void ShowKeyboardClock(const KeyboardClockReading& reading) = 0;
};

}  // namespace vamplet
