// A chart as the player hears it: what the chart scanner reads, measure by measure.
#pragma once

#include <string>
#include <vector>

#include "chords/chart_scanner.h"
#include "chords/chord_types.h"
#include "fake_chart_view.h"

namespace vamplet::test {

// One entry per measure: each beat's "root:type name" ("-" when the beat starts no chord),
// then "{brace text}" when there is any. Roots are 0 = C ... 11 = B.
inline std::vector<std::string> ScannedChart(const Text& chart, bool readSlashChords = false) {
  static const ChordTypeTable types;
  FakeChartView view(chart);
  ChartScanner scanner(view, types);
  scanner.SetReadsSlashChords(readSlashChords);
  std::vector<std::string> measures;
  scanner.NextChartLine();
  for (;;) {
    const Measure read = scanner.SeekMeasure();
    if (scanner.MeasuresRead() == 0) break;
    std::string measure;
    int last = kMaxBeats;
    while (last > 1 && read.chords[static_cast<size_t>(last - 1)].root < 0) --last;
    for (int beat = 1; beat <= last; ++beat) {
      if (beat > 1) measure += ' ';
      const SpelledChord& chord = read.chords[static_cast<size_t>(beat - 1)];
      measure += chord.root < 0
                     ? std::string("-")
                     : std::to_string(chord.root) + ":" + ToUtf8(types.ChordTypes[chord.type].Name);
    }
    const Text brace = TrimSpaces(read.brace);
    if (!brace.empty()) measure += " {" + ToUtf8(brace) + "}";
    measures.push_back(measure);
  }
  return measures;
}

}  // namespace vamplet::test
