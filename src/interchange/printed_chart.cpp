// Splitting a chart into the lines, measures and beats a printout lays out.
#include "interchange/printed_chart.h"

#include <algorithm>

#include "chords/chart_measures.h"
#include "chords/chart_transposer.h"
#include "chords/chord_types.h"

namespace vamplet {

namespace {

const ChordTypeTable& Types() {
  static const ChordTypeTable kTypes;
  return kTypes;
}

// The beats of a measure's text: commas separate them (inside braces too, as the scanner
// counts), brace text belongs to none.
std::vector<Text> BeatTexts(const Text& text) {
  std::vector<Text> beats(1);
  bool brace = false;
  for (const char32_t c : text) {
    if (c == U'{') {
      brace = true;
    } else if (c == U'}') {
      brace = false;
    } else if (c == U',') {
      beats.emplace_back();
    } else if (!brace) {
      beats.back() += c;
    }
  }
  for (Text& beat : beats) beat = TrimSpaces(beat);
  return beats;
}

// The chart's lines without their line ends, and where each starts.
struct Lines {
  std::vector<Text> texts;
  std::vector<int32_t> starts;
};

Lines SplitLines(const Text& chart) {
  Lines lines;
  size_t start = 0;
  while (true) {
    const size_t lf = chart.find(U'\n', start);
    Text line = chart.substr(start, lf == Text::npos ? Text::npos : lf - start);
    if (!line.empty() && line.back() == U'\r') line.pop_back();
    lines.texts.push_back(std::move(line));
    lines.starts.push_back(static_cast<int32_t>(start));
    if (lf == Text::npos) break;
    start = lf + 1;
  }
  return lines;
}

}  // namespace

std::vector<PrintedLine> PrintedChartLines(const Text& chart) {
  const Lines lines = SplitLines(chart);
  // The measures by the line their closing bar stands on.
  std::vector<std::vector<PrintedMeasure>> measuresOfLine(lines.texts.size());
  ReadEveryMeasure(chart, false, [&](const Measure& measure) {
    const int32_t bar = measure.end - 1;
    const auto after = std::upper_bound(lines.starts.begin(), lines.starts.end(), bar);
    const auto line = static_cast<size_t>(std::distance(lines.starts.begin(), after) - 1);
    measuresOfLine[line].push_back({BeatTexts(measure.text), measure.brace});
  });

  std::vector<PrintedLine> printed;
  bool lyricsFollow = false;  // the last line printed was measures: text lines go under it
  for (size_t i = 0; i < lines.texts.size(); ++i) {
    const Text& text = lines.texts[i];
    if (!text.empty() && text[0] == U'.') {
      // A chart line whose measures all close on the next line shows nothing of its own.
      if (measuresOfLine[i].empty()) continue;
      PrintedLine line;
      line.kind = PrintedLine::Kind::Measures;
      line.measures = std::move(measuresOfLine[i]);
      printed.push_back(std::move(line));
      lyricsFollow = true;
    } else if (IsBlank(text)) {
      printed.push_back({});
      lyricsFollow = false;
    } else if (lyricsFollow) {
      printed.back().lyrics.push_back(text);
    } else {
      PrintedLine line;
      line.kind = PrintedLine::Kind::Remark;
      line.text = text;
      printed.push_back(std::move(line));
    }
  }
  return printed;
}

Text ChartTransposed(const Text& chart, int semitones) {
  if (semitones % 12 == 0) return chart;
  const Accidentals accidentals = semitones > 0 ? Accidentals::Sharps : Accidentals::Flats;
  return ApplyChordEdits(chart, TransposeChartEdits(chart, semitones, accidentals, Types()));
}

Text KeyOfChart(const Text& chart) {
  Text key;
  ReadEveryMeasure(chart, false, [&key](const Measure& measure) {
    for (auto each = measure.chords.rbegin(); each != measure.chords.rend(); ++each) {
      const SpelledChord& chord = *each;
      if (chord.root < 0) continue;
      // The letter is the root without its accidental; what the chart wrote stays.
      static constexpr char32_t kLetters[] = U"C?D?EF?G?A?B";
      const int letter = (chord.root - chord.accidental + 12) % 12;
      if (kLetters[letter] == U'?') {
        key = PitchName(chord.root, Accidentals::Sharps);
      } else {
        key = Text(1, kLetters[letter]);
        if (chord.accidental > 0) key += U'#';
        if (chord.accidental < 0) key += U'b';
      }
      if (chord.type >= 0 && chord.type < kChordTypeCount &&
          Types().ChordTypes[static_cast<size_t>(chord.type)].Minor)
        key += U'm';
      return;
    }
  });
  return key;
}

}  // namespace vamplet
