// The chart scanner: reads the chart measure by measure during playback.
#pragma once

#include <array>
#include <cstdint>

#include "chords/chart_view.h"
#include "chords/chord_symbol.h"
#include "chords/chord_types.h"
#include "songs/song_ranges.h"

namespace vamplet {

constexpr int kMaxBeats = kPlayableBeats.highest;

// One measure as the scanner read it. Positions are 0-based characters of the chart and
// 32-bit, so charts longer than 32767 characters play too.
struct Measure {
  // Where the measure's text starts (after the dot of its chart line when it continues
  // from the line before) and the position after its closing bar; `end` 0 when the chart
  // had no measure left.
  int32_t start = 0;
  int32_t end = 0;
  Text text;   // between the bars
  Text brace;  // what the braces hold, all of them run together
  // The chord of beat b (counted from 1 as in the chart) is at index b - 1; root -1: none.
  // Beats beyond kMaxBeats are passed over.
  std::array<SpelledChord, kMaxBeats> chords{};
  std::array<UnknownType, kMaxBeats> unknownTypes{};
  // The last chord with a root read so far in the pass, this measure's included: its root
  // and type, which a first beat without a chord plays on. Root -1 when there was none.
  SpelledChord lastChord;
};

class ChartScanner {
 public:
  ChartScanner(ChartView& view, const ChordTypeTable& types);

  // Reads "C/E" as C over the bass E (the chord mode Exact); otherwise the slash and what
  // follows leave the chord a major one, as charts have always been read.
  void SetReadsSlashChords(bool on) { readSlashChords_ = on; }
  // Back to the chart's top; the next measure read is the first chart line's.
  void Rewind() { textPos_ = 0; }
  // The start of a pass: back to the top, at the first chart line, no chord read yet.
  void BeginPass();
  void NextChartLine();
  // The next measure, which the chart box then highlights after taking the focus.
  Measure ReadMeasure();
  // The same without touching the box, as the seek to a pass's first measure reads.
  Measure SeekMeasure();

  // 1-based: the last character read, 0 before the first.
  int32_t Position() const { return textPos_; }
  // Measures read since the pass began; 0 once the chart had none left. Saturates rather
  // than wrapping: a wrap to 0 would end a very long chart early.
  int16_t MeasuresRead() const { return measuresRead_; }

 private:
  Measure Read(bool highlight);
  void ReadBeat(Text& symbol, int beat, Measure& measure);

  ChartView& view_;
  const ChordTypeTable& types_;
  int32_t textPos_ = 0;
  int16_t measuresRead_ = 0;
  bool readSlashChords_ = false;
  SpelledChord lastChord_;
};

}  // namespace vamplet
