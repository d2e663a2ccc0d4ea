// A chord as the chart spells it: root, accidental, type and on-bass.
#pragma once

#include <cstdint>

namespace vamplet {

// A keyboard's chord message names the letter and the accidental, which the pitch class
// alone loses (C# and Db are one key).
struct SpelledChord {
  int16_t root = -1;      // pitch class 0..11, -1 no chord
  int8_t accidental = 0;  // -1 flat, 0 none written, +1 sharp
  int16_t type = 0;       // index into the chord type table
  int16_t bass = -1;      // the slash chord's on-bass pitch class, -1 none
  int8_t bassAccidental = 0;
  bool operator==(const SpelledChord&) const = default;
};

}  // namespace vamplet
