// Chart lines in the chart notation: measures, beats, brace text, and the song they make up.
#include "interchange/chart_builder.h"

#include <algorithm>

namespace vamplet {

namespace {

constexpr int kMostBeats = 16;

}  // namespace

ChartMeasure PlaceCells(const std::vector<Text>& cells, int beats) {
  // A beat count outside 1 to 16 is pulled into that range before the measure is laid out.
  beats = std::clamp(beats, 1, kMostBeats);
  ChartMeasure measure;
  measure.beats.assign(static_cast<size_t>(beats), Text());
  const int count = static_cast<int>(cells.size());
  if (count == 0) return measure;
  // Where each cell starts and how long it lasts, in beats.
  auto cellStart = [&](int i) -> double {
    if (count > beats && count % beats == 0) return static_cast<double>(i) * beats / count;
    if (count < beats && beats % count == 0) return i * (beats / count);
    if (count == 3 && beats == 4) return i == 0 ? 0 : i + 1;
    return i;
  };
  std::vector<bool> onItsBeat(static_cast<size_t>(kMostBeats), false);
  for (int i = 0; i < count; ++i) {
    const double start = cellStart(i);
    // The last cell lasts to the end of the measure; a cell that starts at or past it has no
    // length, and its chords all land on its start.
    const double length = (i + 1 < count ? cellStart(i + 1) : beats) - start;
    std::vector<Text> parts;
    size_t from = 0;
    const Text& cell = cells[static_cast<size_t>(i)];
    // Splits at each tilde: "C~G" gives "C" and "G", "C~" gives "C" and an empty part, which
    // places nothing but still takes its share of the cell's time.
    for (size_t tilde = cell.find(U'~');; tilde = cell.find(U'~', from)) {
      parts.push_back(cell.substr(from, tilde == Text::npos ? Text::npos : tilde - from));
      if (tilde == Text::npos) break;
      from = tilde + 1;
    }
    for (size_t p = 0; p < parts.size(); ++p) {
      if (parts[p].empty()) continue;
      const double onset =
          start + length * static_cast<double>(p) / static_cast<double>(parts.size());
      // The small margin keeps an onset such as 2.9999999, left by the division, on beat 3.
      auto beat = static_cast<size_t>(onset + 1e-9);
      const bool onBeat = onset - static_cast<double>(beat) < 1e-9;
      if (beat >= static_cast<size_t>(kMostBeats)) continue;
      if (beat >= measure.beats.size()) measure.beats.resize(beat + 1);
      // A chord off the beat whose beat is taken moves to the next beat, or is dropped when that
      // beat is past the measure or holds a chord on its own beat. Cells "C~G" and "" in 2/4: C on
      // beat 0, G at 0.5 moves to beat 1.
      if (!onBeat && !measure.beats[beat].empty()) {
        if (beat + 1 >= measure.beats.size() || onItsBeat[beat + 1]) continue;
        ++beat;
      }
      measure.beats[beat] = parts[p];
      onItsBeat[beat] = onBeat;
    }
  }
  return measure;
}

Text BraceSafeText(const Text& text) {
  Text out;
  for (char32_t c : text) {
    switch (c) {
      case U'{':
      case U'[': out += U'('; break;
      case U'}':
      case U']': out += U')'; break;
      case U'|': out += U'/'; break;
      case U',': out += U';'; break;
      case U'\r':
      case U'\n':
      case U'\t': out += U' '; break;
      default: out += c;
    }
  }
  // The replaced characters become spaces or brackets before TrimSpaces, so text of only line
  // breaks and tabs comes out empty and AddMark drops it.
  return TrimSpaces(out);
}

void SongBuilder::AddMark(const Text& text) {
  const Text safe = BraceSafeText(text);
  if (safe.empty()) return;
  // An F in brace text asks for fill clicks, so a mark holding one goes on a line of its
  // own above the chart instead.
  if (UpperAscii(safe).find(U'F') != Text::npos) {
    AddTextLine(safe);
    return;
  }
  // "{c:Chorus}" and "{soc}" name one section: the label says it once.
  const Text upper = UpperAscii(safe);
  // A mark already pending, whatever its case, is not added again.
  if (std::none_of(marks_.begin(), marks_.end(),
                   [&upper](const Text& mark) { return UpperAscii(mark) == upper; }))
    marks_.push_back(safe);
}

void SongBuilder::StartRecording() {
  recorded_.clear();
  recording_ = true;
}

bool SongBuilder::ReplayRecording() {
  if (recorded_.empty()) return false;
  // Recording is switched off while replaying and set back after, so replayed lines are not
  // recorded a second time.
  const auto lines = recorded_;  // adding lines must not add to what is replayed
  const bool recording = recording_;
  recording_ = false;
  for (const auto& [text, measures] : lines) {
    // Recorded text lines carry no measures; chart lines carry their measures, which AddChartLine
    // writes out again and appends to Measures.
    if (measures.empty()) {
      AddTextLine(text);
    } else {
      AddChartLine(measures);
    }
  }
  recording_ = recording;
  return true;
}

void SongBuilder::AddTextLine(const Text& line) {
  Text text = line;
  while (!text.empty() && (text.back() == U' ' || text.back() == U'\t')) text.pop_back();
  for (char32_t& c : text) {
    if (c == U'\r' || c == U'\n') c = U' ';
  }
  // A first-column dot would make the line a chart line.
  if (!text.empty() && text[0] == U'.') text.insert(text.begin(), U' ');
  lines_.push_back(text);
  if (recording_) recorded_.emplace_back(text, std::vector<ChartMeasure>());
}

void SongBuilder::AddChartLine(const std::vector<ChartMeasure>& measures) {
  if (measures.empty()) return;
  // Measures with beats C, empty, G, empty and brace "Chorus" give ". {Chorus} C , , G , |".
  Text line = U".";
  for (size_t m = 0; m < measures.size(); ++m) {
    ChartMeasure measure = measures[m];
    // Pending marks, joined by " - ", go in front of the first measure's own brace text and are
    // then cleared, so they appear once.
    if (m == 0 && !marks_.empty()) {
      Text joined;
      for (const Text& mark : marks_) joined += (joined.empty() ? U"" : U" - ") + mark;
      measure.brace = measure.brace.empty() ? joined : joined + U" - " + measure.brace;
      marks_.clear();
    }
    line += U' ';
    if (!measure.brace.empty()) line += U"{" + measure.brace + U"} ";
    for (size_t b = 0; b < measure.beats.size(); ++b) {
      if (b > 0) line += U" ,";
      if (!measure.beats[b].empty()) line += (b > 0 ? U" " : U"") + measure.beats[b];
    }
    line += U" |";
    measures_.push_back(measure);
  }
  lines_.push_back(line);
  if (recording_) {
    // What is recorded are the stored measures, with the pending marks already in the first one's
    // brace.
    recorded_.emplace_back(
        line, std::vector<ChartMeasure>(measures_.end() - static_cast<long>(measures.size()),
                                        measures_.end()));
  }
}

SongRecord SongBuilder::Finish() {
  // Marks that no measure followed stay visible as text.
  for (const Text& mark : marks_) lines_.push_back(mark);
  marks_.clear();
  // Blank lines are left off both ends; the lines between them keep their blank ones.
  size_t first = 0, last = lines_.size();
  while (first < last && IsBlank(lines_[first])) ++first;
  while (last > first && IsBlank(lines_[last - 1])) --last;
  // The header values set on `song` are kept; only the chart text is built from the lines.
  SongRecord record = song;
  record.SongText.clear();
  for (size_t i = first; i < last; ++i) {
    if (i > first) record.SongText += U"\r\n";
    record.SongText += lines_[i];
  }
  return record;
}

}  // namespace vamplet
