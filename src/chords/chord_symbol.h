// Reading one chord symbol of a chart ("F#m7", "C/E") as playback hears it.
#pragma once

#include <cstddef>

#include "chords/chord_types.h"
#include "chords/spelled_chord.h"
#include "core/text.h"

namespace vamplet {

// A chord whose type is none of the table's plays as a major chord. Its symbol as written
// and where the unknown type stands in it, so the window and the command line can say so;
// an empty symbol when the type is known or there is no chord.
struct UnknownType {
  Text symbol;
  size_t typeStart = 0;
  size_t typeLength = 0;
};

struct ChordReading {
  SpelledChord chord;
  UnknownType unknownType;
};

// Reads `symbol` (spaces around it do not count) onto `onto`, the chord its beat holds so
// far: a beat may be written in pieces around its brace text ("Cm{x}G" is G minor). The root
// letter, the accidental, the type and the bass each replace what the beat held only when the
// symbol writes them, and the accidental acts on whatever root the beat holds, so "H#" and
// "Hb" still yield a root. Note names follow NoteSpelling::Chart, the type is matched in any
// case, and with `slashChords` "C/E" is C over the bass E; otherwise the slash and what
// follows leave the chord a major one, as charts have always been read.
ChordReading ReadChordSymbol(const Text& symbol, const ChordTypeTable& types, bool slashChords,
                             const SpelledChord& onto = {});

}  // namespace vamplet
