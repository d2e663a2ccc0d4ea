// The seam to the window's line about the keyboard's clock, beside the song's tempo.
#pragma once

#include "core/text.h"

namespace vamplet {

class KeyboardClockDisplay {
 public:
  virtual ~KeyboardClockDisplay() = default;
  // "Keyboard: 118", "Waiting for the keyboard's clock", or "" to show nothing.
  virtual void ShowKeyboardClock(const Text& caption) = 0;
};

}  // namespace vamplet
