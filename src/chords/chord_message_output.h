// The seam through which the voicing hands a chord to a keyboard that takes it as a message.
#pragma once

#include <array>
#include <cstdint>

#include "chords/spelled_chord.h"

namespace vamplet {

class ChordMessageOutput {
 public:
  virtual ~ChordMessageOutput() = default;
  // True when the chord mode "Exact (chord message)" is chosen: the voicing then marks the
  // chord's full voicing and leaves the sending to this output.
  virtual bool SendsChordMessages() const = 0;
  // `notes` holds the full voicing in slots 1..5 (-1 no key).
  virtual void SendChord(const SpelledChord& chord, const std::array<int16_t, 5>& notes) = 0;
  // Ends what SendChord started (the notes it held down); a message-only chord needs nothing.
  virtual void ReleaseChord() = 0;
};

}  // namespace vamplet
