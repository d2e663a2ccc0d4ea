// Every measure of a chart, read as playback reads it, for what the window and the command
// line tell about a chart before it plays.
#pragma once

#include <functional>

#include "chords/chart_scanner.h"

namespace vamplet {

// Reads the measures of `chart` from the first to the last closed one, nothing highlighted;
// `visit` sees each measure as the scanner returned it.
// `slashChords`: read "C/E" as playback does under the chord mode Exact.
void ReadEveryMeasure(const Text& chart, bool slashChords,
                      const std::function<void(const Measure&)>& visit);

// Whether `chart` has a measure that playback reads.
bool HasMeasure(const Text& chart);

}  // namespace vamplet
