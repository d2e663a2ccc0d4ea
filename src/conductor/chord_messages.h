// The bytes of a chord message: root, chord type and on-bass as the keyboard reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "chords/spelled_chord.h"

namespace vamplet {

// A root as chord messages spell it: the accidental (2 flat, 3 natural, 4 sharp) in the
// high nibble, the letter (1 = C ... 7 = B) in the low one. A root written without an
// accidental, or spelt from a letter that is no natural note, reads C#, Eb, F#, Ab, Bb.
uint8_t SpelledRootByte(int16_t pitch, int8_t accidental);

// F0 43 7E 02 cr ct bn bt F7; bn and bt 7F without an on-bass note (bt stays 7F with one:
// a slash chord names a bass note, not a second chord).
std::vector<uint8_t> ChordControlMessage(const SpelledChord& chord);

}  // namespace vamplet
