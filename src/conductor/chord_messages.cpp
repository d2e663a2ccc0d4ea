// Chord message bytes.
#include "conductor/chord_messages.h"

#include <array>
#include <cstddef>

#include "chords/chord_types.h"

namespace vamplet {

namespace {

constexpr uint8_t kNatural = 3;
constexpr uint8_t kNone = 0x7F;

// The letter (1 = C ... 7 = B) of each natural pitch class, 0 for the black keys.
constexpr std::array<uint8_t, 12> kLetters = {1, 0, 2, 0, 3, 4, 0, 5, 0, 6, 0, 7};
// Letter and accidental of each pitch class written without an accidental.
constexpr std::array<std::array<uint8_t, 2>, 12> kPlainSpelling = {{
    {1, 3},
    {1, 4},
    {2, 3},
    {3, 2},
    {3, 3},
    {4, 3},
    {4, 4},
    {5, 3},
    {6, 2},
    {6, 3},
    {7, 2},
    {7, 3},
}};

int PitchClass(int value) { return ((value % 12) + 12) % 12; }

}  // namespace

uint8_t SpelledRootByte(int16_t pitch, int8_t accidental) {
  const uint8_t letter = kLetters[static_cast<size_t>(PitchClass(pitch - accidental))];
  if (accidental != 0 && letter != 0)
    return static_cast<uint8_t>((kNatural + accidental) << 4 | letter);
  const auto& plain = kPlainSpelling[static_cast<size_t>(PitchClass(pitch))];
  return static_cast<uint8_t>(plain[1] << 4 | plain[0]);
}

std::vector<uint8_t> ChordControlMessage(const SpelledChord& chord) {
  const uint8_t bass = chord.bass >= 0 ? SpelledRootByte(chord.bass, chord.bassAccidental) : kNone;
  return {0xF0,
          0x43,
          0x7E,
          0x02,
          SpelledRootByte(chord.root, chord.accidental),
          ChordMessageType(chord.type),
          bass,
          kNone,
          0xF7};
}

}  // namespace vamplet
