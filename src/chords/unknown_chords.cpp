// Finding the chords of unknown type with the playback's own reading of the chart.
#include "chords/unknown_chords.h"

#include <algorithm>

#include "chords/chart_measures.h"

namespace vamplet {

std::vector<UnknownChord> FindUnknownChords(const Text& chart, bool slashChords) {
  std::vector<UnknownChord> found;
  ReadEveryMeasure(chart, slashChords, [&](const Measure& measure) {
    // The beats stand in the measure in order, so each symbol is looked for after the last.
    size_t from = static_cast<size_t>(measure.start);
    const size_t end = std::min(static_cast<size_t>(measure.end), chart.size());
    for (const UnknownType& unknown : measure.unknownTypes) {
      if (unknown.symbol.empty()) continue;
      UnknownChord chord;
      chord.symbol = unknown.symbol;
      chord.type = unknown.symbol.substr(unknown.typeStart, unknown.typeLength);
      chord.playsAs = TrimSpaces(unknown.symbol.substr(0, unknown.typeStart) +
                                 unknown.symbol.substr(unknown.typeStart + unknown.typeLength));
      const size_t at = chart.find(unknown.symbol, from);
      if (at != Text::npos && at + unknown.symbol.size() <= end) {
        chord.typeAt = static_cast<int32_t>(at + unknown.typeStart);
        from = at + unknown.symbol.size();
      }
      found.push_back(std::move(chord));
    }
  });
  return found;
}

Text UnknownChordNotice(const UnknownChord& chord, const Text& whereToRead) {
  return chord.symbol + U" plays as " + chord.playsAs + U" (unknown chord type " + chord.type +
         U"); " + whereToRead;
}

}  // namespace vamplet
