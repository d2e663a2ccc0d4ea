// Where a performance is, as the timing thread posts it to the window's thread at every beat.
#pragma once

#include <cstdint>

#include "chords/spelled_chord.h"
#include "player/beat_order.h"

namespace vamplet {

struct PlayPosition {
  enum class Phase { CountIn, Playing, Ended };
  Phase phase = Phase::Ended;
  // The beat (1..beats) of the measure, or of the count-in.
  int beat = 0;
  int beats = 0;
  // The measure being played, or counted into, as its highlight selects it: the 0-based
  // position of its first character and its length.
  int32_t measureStart = 0;
  int32_t measureLength = 0;
  // The selection the Play button noted; the performance plays from and to it.
  int32_t selStart = 0;
  int32_t selEnd = 0;
  // How its passes follow each other.
  PassRules rules;
  // The pass (0 the first), its tempo and the transposition that plays.
  int pass = 0;
  int tempo = 0;
  int transpose = 0;
  // The chord that sounds, moved by the transposition; root -1 while none does.
  SpelledChord sounding;
};

}  // namespace vamplet
