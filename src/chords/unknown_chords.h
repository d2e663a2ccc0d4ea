// Chords of a chart whose type the table does not know, which play as major chords, and the
// sentence that tells the player so.
#pragma once

#include <cstdint>
#include <vector>

#include "core/text.h"

namespace vamplet {

struct UnknownChord {
  Text symbol;          // as written: "Bbm9"
  Text type;            // the part no chord type matches: "m9"
  Text playsAs;         // the symbol without it: "Bb"
  int32_t typeAt = -1;  // where `type` stands in the chart (0-based), -1 when not found
};

// Every chord of the chart's closed measures with an unknown type, in chart order.
// `slashChords` as for the chord mode Exact, where "C/E" is C over E rather than C.
std::vector<UnknownChord> FindUnknownChords(const Text& chart, bool slashChords);

// Where the window's notice sends the player to read about chord names.
inline const Text kHelpChordNames = U"see Help > Chord names";

// "Bbm9 plays as Bb (unknown chord type m9); see Help > Chord names", with `whereToRead` in
// place of the last part for a program without that menu.
Text UnknownChordNotice(const UnknownChord& chord, const Text& whereToRead = kHelpChordNames);

}  // namespace vamplet
