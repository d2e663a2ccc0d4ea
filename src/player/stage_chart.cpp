// The chart read once for the stage view.
#include "player/stage_chart.h"

#include "chords/chart_measures.h"

namespace vamplet {

namespace {

// A brace text that only asks for fill clicks names no section.
bool NamesSection(const Text& brace) {
  const Text trimmed = TrimSpaces(brace);
  return !trimmed.empty() && UpperAscii(trimmed) != U"F";
}

}  // namespace

StageChart::StageChart(const Text& chart, bool slashChords) {
  // The chart lines' starts and the lyric lines under each, from the lines as the box
  // holds them (CR LF).
  std::vector<int32_t> lineStarts;
  const int32_t size = static_cast<int32_t>(chart.size());
  for (int32_t at = 0; at < size;) {
    int32_t end = at;
    while (end < size && chart[end] != U'\n') ++end;
    Text line = chart.substr(at, end - at);
    if (!line.empty() && line.back() == U'\r') line.pop_back();
    if (!line.empty() && line.front() == U'.') {
      lineStarts.push_back(at);
      lyrics_.emplace_back();
    } else if (!lyrics_.empty() && !IsBlank(line)) {
      Text& lyric = lyrics_.back();
      if (!lyric.empty()) lyric += U' ';
      lyric += TrimSpaces(line);
    }
    at = end + 1;
  }

  Text section;
  int line = 0;
  ReadEveryMeasure(chart, slashChords, [&](const Measure& read) {
    StageMeasure measure;
    measure.start = read.start;
    measure.end = read.end;
    measure.chords = read.chords;
    // As the performance carries it: the root and type only.
    measure.carried = read.lastChord;
    if (NamesSection(read.brace)) section = TrimSpaces(read.brace);
    measure.section = section;
    while (line + 1 < static_cast<int>(lineStarts.size()) && lineStarts[line + 1] <= measure.start)
      ++line;
    measure.line = line;
    measures_.push_back(std::move(measure));
  });
}

int StageChart::MeasureAt(int32_t start) const {
  for (size_t i = 0; i < measures_.size(); ++i)
    if (measures_[i].start == start) return static_cast<int>(i);
  return -1;
}

int StageChart::FirstPlayed(int32_t selStart) const {
  // The performance reads past every measure that ends at or before the caret.
  for (size_t i = 0; i < measures_.size(); ++i)
    if (measures_[i].end > selStart) return static_cast<int>(i);
  return -1;
}

int StageChart::LastPlayed(int32_t selStart, int32_t selEnd) const {
  const int first = FirstPlayed(selStart);
  if (first < 0) return -1;
  const int last = static_cast<int>(measures_.size()) - 1;
  if (selEnd == selStart) return last;
  // It stops after the measure that closes beyond the selection.
  for (int i = first; i <= last; ++i)
    if (measures_[static_cast<size_t>(i)].end > selEnd) return i;
  return last;
}

Text StageChart::Lyrics(int line) const {
  if (line < 0 || line >= static_cast<int>(lyrics_.size())) return {};
  return lyrics_[static_cast<size_t>(line)];
}

}  // namespace vamplet
