// The colours of the on-screen keyboard's keys.
#include "app/keyboard_layout.h"

namespace vamplet {

int32_t KeyColour(int16_t note) {
  switch (((note % 12) + 12) % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10: return 0;
    default: return 0xFFFFFF;
  }
}

}  // namespace vamplet
