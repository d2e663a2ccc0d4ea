// One line of a ChordPro grid: bars, cells, "%" and repeats, turned into chart measures.
#pragma once

#include <vector>

#include "core/text.h"
#include "interchange/chart_builder.h"

namespace vamplet {

// A chart longer than this is refused: repeats inside repeats could otherwise multiply a
// small file into more measures than any song has.
constexpr size_t kMostImportedMeasures = 4000;

// What one grid line leaves for the next.
struct GridState {
  size_t repeatStart = 0;  // the measure a ":|" goes back to; "|:" moves it
  int transpose = 0;       // semitones the chords are moved by ({transpose})
};

// Adds the measures of `line` to `song` as one chart line, then one chart line per repeat
// played again: "|: A | B :|" gives A B and then A B once more; ":| x3" plays it three times.
// Cells are chart symbols, "." and "/" hold the chord, "%" repeats the measure before and
// "%%" the two before; "C~G" shares its cell between the chords; {text} is kept as the
// measure's brace text. Words before the first bar label the line; words after the last bar
// (strumming, a remark) are brace text of the last measure, never a measure of their own.
// Chords not played as written go to the song's approximations. Returns the sentence of what
// failed, or nothing.
Text ReadGridLine(const Text& line, SongBuilder& song, GridState& state);

}  // namespace vamplet
