// Laying out unrolled measures: chart lines of four, words under them, chords carried over jumps.
#include "interchange/played_chart.h"

#include "interchange/grid_line.h"
#include "interchange/import_result.h"

namespace vamplet {

namespace {

constexpr size_t kMeasuresPerLine = 4;

// The chord sounding at the end of written measure `index`, or nothing.
Text ChordAtEnd(const std::vector<WrittenMeasure>& written, size_t index) {
  // Walks back from `index` to the first measure without unsigned wrap, returning the last
  // nonempty beat: if measure 5 is empty and measure 4 ends on G7, it returns G7.
  for (size_t i = index + 1; i-- > 0;) {
    const std::vector<Text>& beats = written[i].chart.beats;
    for (size_t b = beats.size(); b-- > 0;)
      if (!beats[b].empty()) return beats[b];
  }
  return {};
}

}  // namespace

bool AddPlayedMeasures(SongBuilder& song, const std::vector<WrittenMeasure>& written,
                       std::vector<Text>& skipped) {
  const PlayedForm form = [&] {
    std::vector<FormMeasure> marks;
    marks.reserve(written.size());
    for (const WrittenMeasure& measure : written) marks.push_back(measure.form);
    // One more than the limit lets a form that is too long show up as longer, not get cut to the
    // limit.
    return UnrollForm(marks, kMostImportedMeasures + 1);
  }();
  // Returns before touching `song`, so a refused song adds nothing.
  if (form.tooLong || form.order.size() > kMostImportedMeasures) return false;
  for (const FormProblem& problem : form.problems) {
    AddOnce(skipped, song.song.Title + U": measure " + written[problem.measure].number + U": " +
                         problem.text);
  }
  std::vector<ChartMeasure> line;
  std::vector<Text> above;
  Text words;
  const auto flush = [&] {
    for (const Text& text : above) song.AddTextLine(text);
    song.AddChartLine(line);
    // A word sung on at the end of a line cannot join the next line, so it gets a visible hyphen.
    if (!words.empty() && words.back() == kSungOn) words.back() = U'-';
    if (!IsBlank(words)) song.AddTextLine(TrimSpaces(words));
    line.clear();
    above.clear();
    words.clear();
  };
  for (size_t k = 0; k < form.order.size(); ++k) {
    const PlayedMeasure& played = form.order[k];
    const WrittenMeasure& measure = written[played.measure];
    ChartMeasure chart = measure.chart;
    // True when the measure before it in play is not the one before it in writing: order 4 then 1
    // after a repeat jumps to 1. Measure 0 has no written predecessor, so it is left as it is.
    const bool jumpedHere = k > 0 && form.order[k - 1].measure + 1 != played.measure;
    if (jumpedHere && played.measure > 0 && !chart.beats.empty() && chart.beats[0].empty()) {
      chart.beats[0] = ChordAtEnd(written, played.measure - 1);
    }
    line.push_back(chart);
    above.insert(above.end(), measure.above.begin(), measure.above.end());
    if (!measure.lyrics.empty()) {
      // Pass 1 reads verse 0; a pass with no verse, or a blank one, falls back to verse 0.
      const size_t verse = static_cast<size_t>(played.pass - 1);
      const Text& sung = verse < measure.lyrics.size() && !IsBlank(measure.lyrics[verse])
                             ? measure.lyrics[verse]
                             : measure.lyrics[0];
      if (!IsBlank(sung)) {
        // A word sung on into the next measure joins it without a space.
        if (!words.empty() && words.back() == kSungOn) {
          words.pop_back();
        } else if (!words.empty()) {
          words += U' ';
        }
        words += TrimSpaces(sung);
      }
    }
    if (line.size() >= kMeasuresPerLine) flush();
  }
  // Writes the last line when it holds fewer than four measures.
  if (!line.empty()) flush();
  return true;
}

}  // namespace vamplet
