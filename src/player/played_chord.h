// A chart's chord as it is played: moved by the transposition, and written out for a reader.
#pragma once

#include "chords/chord_types.h"
#include "chords/spelled_chord.h"
#include "core/text.h"

namespace vamplet {

// `chord` moved by `semitones`; a black key keeps the chart's sharp or flat (a sharp when the
// chart wrote none), a white key is written plain, as a chord message spells it.
SpelledChord TransposedChord(SpelledChord chord, int semitones);

// "F#m7", "Bb/D": the root as spelt, the type's name from the table and the on-bass; an empty
// text for no chord.
Text ChordSymbol(const SpelledChord& chord, const ChordTypeTable& types);

}  // namespace vamplet
