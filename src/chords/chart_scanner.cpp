// The chart scanner: chart lines, measures, beats, brace text and chord symbols.
#include "chords/chart_scanner.h"

#include <limits>

namespace vamplet {

namespace {

// Moves `pos` (1-based, last consumed) to the dot of the next chart line, or to the end.
void SkipToChartLine(const Text& text, int32_t& pos) {
  const int32_t size = static_cast<int32_t>(text.size());
  while (pos < size) {
    ++pos;
    if (text[pos - 1] == U'.' && (pos == 1 || text[pos - 2] == U'\n')) return;
  }
}

}  // namespace

ChartScanner::ChartScanner(ChartView& view, const ChordTypeTable& types)
    : view_(view), types_(types) {}

void ChartScanner::BeginPass() {
  textPos_ = 0;
  measuresRead_ = 0;
  NextChartLine();
  lastChord_ = {};
}

void ChartScanner::NextChartLine() { SkipToChartLine(view_.ChartText(), textPos_); }

Measure ChartScanner::ReadMeasure() { return Read(true); }

Measure ChartScanner::SeekMeasure() { return Read(false); }

Measure ChartScanner::Read(bool highlight) {
  const Text& text = view_.ChartText();
  const int32_t size = static_cast<int32_t>(text.size());

  Measure measure;
  measure.start = textPos_;
  if (measuresRead_ < std::numeric_limits<int16_t>::max()) ++measuresRead_;

  while (textPos_ < size && measure.end == 0) {
    ++textPos_;
    const char32_t c = text[textPos_ - 1];
    if (c == U'|') {
      measure.end = textPos_;
    } else if (c == U'\r') {
      // What stood after the line's last bar is kept and continues on the next chart line.
      SkipToChartLine(text, textPos_);
      measure.start = textPos_;
    } else {
      measure.text.push_back(c);
    }
  }

  if (measure.end == 0) {
    measuresRead_ = 0;
    measure.lastChord = lastChord_;
    return measure;
  }

  if (highlight) {
    view_.FocusChart();
    view_.SelectChart(measure.start, static_cast<int32_t>(measure.text.size()));
  }

  int beat = 1;
  Text beatText;
  bool inBraces = false;
  const size_t n = measure.text.size();
  for (size_t i = 0; i < n; ++i) {
    const char32_t c = measure.text[i];
    if (c == U'{') {
      ReadBeat(beatText, beat, measure);
      inBraces = true;
    } else if (c == U'}') {
      inBraces = false;
    } else if (c == U',') {
      ReadBeat(beatText, beat, measure);
      ++beat;
    } else if (inBraces) {
      measure.brace.push_back(c);
    } else {
      beatText.push_back(c);
    }
    if (i == n - 1) ReadBeat(beatText, beat, measure);
  }
  measure.lastChord = lastChord_;
  return measure;
}

void ChartScanner::ReadBeat(Text& symbol, int beat, Measure& measure) {
  const Text written = TrimSpaces(symbol);
  symbol.clear();
  if (written.empty() || beat < 1 || beat > kMaxBeats) return;
  const size_t i = static_cast<size_t>(beat - 1);
  const ChordReading read = ReadChordSymbol(written, types_, readSlashChords_, measure.chords[i]);
  measure.chords[i] = read.chord;
  if (!read.unknownType.symbol.empty()) measure.unknownTypes[i] = read.unknownType;
  if (read.chord.root >= 0) {
    lastChord_ = {};
    lastChord_.root = read.chord.root;
    lastChord_.type = read.chord.type;
  }
}

}  // namespace vamplet
