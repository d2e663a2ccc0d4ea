// Chord voicing: the keys of a chord in the chosen fingering.
#include "chords/voicing.h"

#include "chords/spelling.h"

namespace vamplet {

namespace {

// Each tone of a full or three-finger voicing is 36 + root + interval: root 2 with intervals 0, 4,
// 7 gives 38, 42, 45.
constexpr int16_t kLowestNote = 36;

}  // namespace

Voicing::Voicing(const ChordTypeTable& types) : types_(types) {}

bool Voicing::CanVoice(const SpelledChord& chord) {
  return chord.root >= 0 && chord.root <= 11 && chord.type >= 0 && chord.type < kChordTypeCount;
}

ChordNotes Voicing::Notes(const SpelledChord& chord, Fingering fingering) const {
  const ChordTypeDef& type = types_.ChordTypes[static_cast<size_t>(chord.type)];
  ChordNotes notes{-1, -1, -1, -1, -1};

  if (fingering == Fingering::Full || fingering == Fingering::ThreeFinger ||
      fingering == Fingering::ThreeFingerInverted) {
    for (size_t i = 0; i < notes.size(); ++i)
      notes[i] = type.Interval[i] == -1
                     ? int16_t{-1}
                     : static_cast<int16_t>(kLowestNote + chord.root + type.Interval[i]);
    if (fingering != Fingering::Full) {
      // Keyboards recognise a seventh chord from root, third and seventh; the fifth goes.
      notes[4] = -1;
      // Slot 4 always goes; the flag picks slot 2 (the fifth) or slot 3 (the fourth tone).
      notes[type.ThreeFingerDropsFifth ? 2 : 3] = -1;
    }
    if (fingering == Fingering::ThreeFingerInverted) {
      for (int16_t& note : notes)
        if (note != -1) note = note % 12 + kLowestNote;
    }
  } else {
    // Roots 0 and 1 sit at 48 and 49, so a key one or two below the root never falls under 36.
    const int16_t rootKey = chord.root < 2 ? 48 + chord.root : kLowestNote + chord.root;
    if (fingering == Fingering::SingleFingerYamaha) {
      notes[0] = rootKey;
      if (type.Seventh) {
        notes[1] = rootKey - 1;
        // Seventh adds the nearest white key below the root, minor the nearest black one; a minor
        // seventh ends with the minor's key, as it overwrites slot 1.
        if (IsBlackKey(notes[1])) --notes[1];
      }
      if (type.Minor) {
        notes[1] = rootKey - 1;
        if (!IsBlackKey(notes[1])) --notes[1];
      }
    } else if (fingering == Fingering::SingleFingerRoland) {
      notes[0] = rootKey;
      // The first flag that holds wins: major seventh one below, minor three above, seventh two
      // below, diminished six above.
      if (type.MajorSeventh)
        notes[1] = rootKey - 1;
      else if (type.Minor)
        notes[1] = rootKey + 3;
      else if (type.Seventh)
        notes[1] = rootKey - 2;
      else if (type.Diminished)
        notes[1] = rootKey + 6;
    }
  }
  return notes;
}

}  // namespace vamplet
