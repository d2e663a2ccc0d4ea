// A chart read once for the stage view: its measures in chart order with their chords, the
// section each one is in, and the lyric lines under each chart line.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chords/chart_scanner.h"
#include "chords/chord_types.h"
#include "chords/spelled_chord.h"
#include "core/text.h"

namespace vamplet {

struct StageMeasure {
  // As the performance's highlight selects it (0-based first character), and the 1-based
  // position of its closing bar, which the performance compares with the selection.
  int32_t start = 0;
  int32_t end = 0;
  // The chord written on each beat, as the chart spells it; root -1 where none is.
  std::array<SpelledChord, kMaxBeats> chords{};
  // The last chord written up to the end of this measure: what a pass starting here plays on
  // a first beat that has none.
  SpelledChord carried;
  // The section that plays in this measure, from the brace texts at or before it (fill
  // clicks left out): a fill or a break names its own measure only, an intro the rest of its
  // chart line, any other mark the measures up to the next one.
  Text section;
  // The chart line (0 the first) the measure starts on.
  int line = 0;
};

class StageChart {
 public:
  StageChart() = default;
  // Reads `chart` as the performance does; `slashChords` as in the chord mode Exact.
  StageChart(const Text& chart, bool slashChords);

  const std::vector<StageMeasure>& measures() const { return measures_; }
  // The measure whose highlight starts at `start`; -1 when none does.
  int MeasureAt(int32_t start) const;
  // The first and last measure a performance of the selection plays (the caret's measure to
  // the chart's end when nothing is selected); -1 when it plays none.
  int FirstPlayed(int32_t selStart) const;
  int LastPlayed(int32_t selStart, int32_t selEnd) const;
  // The lyric lines under chart line `line`, joined by spaces; empty past the last line.
  Text Lyrics(int line) const;

 private:
  std::vector<StageMeasure> measures_;
  std::vector<Text> lyrics_;
};

}  // namespace vamplet
