// Chord voicing: the keys a keyboard's chord recognition expects, sent and marked.
#pragma once

#include <array>
#include <cstdint>

#include "chords/chord_message_output.h"
#include "chords/chord_types.h"
#include "chords/key_markers.h"
#include "midi/short_message_sink.h"
#include "settings/settings.h"

namespace vamplet {

class Voicing {
 public:
  Voicing(const ChordTypeTable& types, const Settings& settings, ShortMessageSink& midi,
          KeyMarkers& markers);

  // Releases the sounding chord, then, while `playing`, voices, sends and marks the chord
  // of the given root (0..11) and type.
  void PlayChord(int16_t beatRoot, int16_t beatType, bool playing);
  // The same for a chord as the chart spells it, which a chord message needs.
  void PlayChord(const SpelledChord& chord, bool playing);
  // Where chords go under the chord mode "Exact (chord message)"; none: always as notes.
  void SetChordMessageOutput(ChordMessageOutput* output) { messages_ = output; }
  void ReleaseChord();
  static bool IsBlackKey(int16_t note);

  int16_t CurRoot = -1;
  int16_t CurType = 0;
  // The chord being voiced as the chart spells it (accidental, on-bass); valid while CurRoot is.
  SpelledChord CurChord;
  std::array<int16_t, 5> ChordNotes{-1, -1, -1, -1, -1};  // one per tone slot; -1 = none

 private:
  const ChordTypeTable& types_;
  const Settings& settings_;
  ShortMessageSink& midi_;
  KeyMarkers& markers_;
  ChordMessageOutput* messages_ = nullptr;
  // Whether the sounding chord went out as a chord message, so its release goes there too.
  bool sentAsMessage_ = false;
};

}  // namespace vamplet
