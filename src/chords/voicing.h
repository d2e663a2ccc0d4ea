// Chord voicing: the keys a keyboard's chord recognition expects for a chord.
#pragma once

#include <array>
#include <cstdint>

#include "chords/chord_types.h"
#include "chords/spelled_chord.h"
#include "settings/settings.h"

namespace vamplet {

// The keys of a chord, one per tone slot of its type (-1 no key), from note 36 upwards.
using ChordNotes = std::array<int16_t, 5>;

class Voicing {
 public:
  explicit Voicing(const ChordTypeTable& types);

  // Whether `chord` has a root (0..11) and a type of the table; a chord from outside the
  // tables would address keys and entries that do not exist.
  static bool CanVoice(const SpelledChord& chord);
  // The keys of `chord` (one CanVoice accepts) in `fingering`; none for a fingering that is
  // no Fingering.
  ChordNotes Notes(const SpelledChord& chord, Fingering fingering) const;

 private:
  const ChordTypeTable& types_;
};

}  // namespace vamplet
