// The chart read once for the stage view.
#include "player/stage_chart.h"

#include "chords/chart_measures.h"
#include "conductor/section_markers.h"

namespace vamplet {

namespace {

// A brace text that only asks for fill clicks names no section.
bool NamesSection(const Text& brace) {
  const Text trimmed = TrimSpaces(brace);
  return !trimmed.empty() && UpperAscii(trimmed) != U"F";
}

// How long a mark's name stays up: a fill or a break plays within its measure, an intro
// leads into the song, everything else names the part of the song until the next mark.
enum class Lasts { Measure, Line, UntilNextMark };

Lasts HowLong(const Text& brace) {
  const std::vector<Section> sections = ParseSectionMarkers(brace);
  if (sections.empty()) return Lasts::UntilNextMark;
  bool intro = false;
  for (const Section section : sections) {
    if (section >= Section::Intro1 && section <= Section::Intro4) {
      intro = true;
    } else if (!PlaysWithinItsMeasure(section)) {
      return Lasts::UntilNextMark;
    }
  }
  return intro ? Lasts::Line : Lasts::Measure;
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

  // The part of the song named last, and a mark that names what plays for a while only.
  Text lasting;
  Text passing;
  Lasts passingLasts = Lasts::Measure;
  int passingLine = 0;
  int line = 0;
  ReadEveryMeasure(chart, slashChords, [&](const Measure& read) {
    StageMeasure measure;
    measure.start = read.start;
    measure.end = read.end;
    measure.chords = read.chords;
    // As the performance carries it: the root and type only.
    measure.carried = read.lastChord;
    while (line + 1 < static_cast<int>(lineStarts.size()) && lineStarts[line + 1] <= measure.start)
      ++line;
    measure.line = line;
    if (!passing.empty() && (passingLasts == Lasts::Measure || passingLine != line))
      passing.clear();
    if (NamesSection(read.brace)) {
      const Text named = TrimSpaces(read.brace);
      passingLasts = HowLong(named);
      if (passingLasts == Lasts::UntilNextMark) {
        lasting = named;
        passing.clear();
      } else {
        passing = named;
        passingLine = line;
      }
    }
    measure.section = passing.empty() ? lasting : passing;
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
