// The table of the 34 chord types the chart notation knows, with every fact kept about each.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/text.h"

namespace vamplet {

constexpr int kChordTypeCount = 34;

// What a chord type is, as the scanner, the voicing and the MIDI file writer read it.
struct ChordTypeDef {
  Text Name;                        // the suffix written after the root in a chart
  std::array<int16_t, 5> Interval;  // semitones above the root; -1 = no tone
  // The type byte of this chord in arranger keyboards' chord messages (0x00 major up to
  // 0x21; 0x22 there means "cancel" and is no chord). Files and keyboards read it, so a
  // type keeps its number whatever its place in the table.
  uint8_t MessageType;
  // Three-finger play drops the fifth of these plain seventh chords and keeps the seventh;
  // every other type loses its fourth tone.
  bool ThreeFingerDropsFifth;
  // What single-finger chord recognition tells apart.
  bool Minor;
  bool Seventh;
  bool MajorSeventh;
  bool Diminished;
};

class ChordTypeTable {
 public:
  ChordTypeTable() { InitChordTypes(); }
  void InitChordTypes();
  // The entry whose name is `suffix` in any case of its letters ("MAJ7" is "maj7"); -1 for
  // none. The empty suffix names the major chord.
  int16_t TypeNamed(const Text& suffix) const;
  std::array<ChordTypeDef, kChordTypeCount> ChordTypes;
};

// The chord-message type byte of table entry `type`; `type` must be within the table.
uint8_t ChordMessageType(int16_t type);

}  // namespace vamplet
