// A song's chart as a printout shows it: its lines of measures, each with the lyrics under it.
#pragma once

#include <vector>

#include "core/text.h"

namespace vamplet {

struct PrintedMeasure {
  // Each beat's chord as written ("" for a beat without one), one entry per beat the
  // measure's commas give.
  std::vector<Text> beats;
  Text brace;  // what its braces hold, run together
};

// One line of the chart: a chart line with the measures whose bar closes on it and the text
// lines that follow it (its lyrics), a text line of its own, or a blank line.
struct PrintedLine {
  enum class Kind { Measures, Remark, Blank };
  Kind kind = Kind::Blank;
  std::vector<PrintedMeasure> measures;
  std::vector<Text> lyrics;
  Text text;
};

// The lines of `chart` as the scanner reads its measures. A chart line whose measure goes
// on to the next line shows it there, where its bar closes it; a measure never closed (the
// end of the chart) is not played and not shown.
std::vector<PrintedLine> PrintedChartLines(const Text& chart);

// `chart` with its chords moved by `semitones` through the chart transposer, black keys
// spelt with sharps going up and flats going down; the chart itself for 0.
Text ChartTransposed(const Text& chart, int semitones);

// The key a chart is in, as its last chord names it (a song ends at home, an intro may start
// away from it): "G", "F#m", "Bb"; empty without chords.
Text KeyOfChart(const Text& chart);

}  // namespace vamplet
