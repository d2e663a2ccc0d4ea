// Building a song's chart from measures and text lines, the way every importer fills it.
#pragma once

#include <utility>
#include <vector>

#include "core/text.h"
#include "songs/song_record.h"

namespace vamplet {

// One measure: a chart symbol or nothing (the chord goes on) per beat, and its brace text.
struct ChartMeasure {
  std::vector<Text> beats;
  Text brace;
};

// Spreads the chords of one measure over `beats` beats. `cells` holds a chart symbol or
// nothing per written cell; "C~G" splits its cell's time between the chords. As many cells as
// beats: one a beat. Fewer, dividing the beats evenly (two in 4/4): spread evenly. Three in
// 4/4: the first is held two beats. Any other smaller count gives no rhythm to go by, so the
// cells fall on the measure's first beats. A multiple of the beats shares them evenly (two
// cells a beat for eight in 4/4); any other larger count makes a longer measure, up to 16
// beats. A chord starting between two beats goes on the next beat when the chord before it
// holds the beat it starts in.
ChartMeasure PlaceCells(const std::vector<Text>& cells, int beats);

// Brace text that cannot end the braces or the measure early and cannot ask for fills.
Text BraceSafeText(const Text& text);

// Collects one imported song: header values, then lines in order, then the finished record.
class SongBuilder {
 public:
  SongRecord song;

  // Text for the brace of the next measure written (a comment, a section name).
  void AddMark(const Text& text);
  void AddTextLine(const Text& line);
  void AddChartLine(const std::vector<ChartMeasure>& measures);
  // Lines added from now on are kept for ReplayRecording (a chorus to be played again).
  void StartRecording();
  void StopRecording() { recording_ = false; }
  // Adds the recorded lines again; false when nothing was recorded.
  bool ReplayRecording();
  // "X is played as Y" lines of this song, each once.
  std::vector<Text>& Approximations() { return approximations_; }
  // The measures written so far, for "%" and repeats to copy.
  const std::vector<ChartMeasure>& Measures() const { return measures_; }
  size_t MeasureCount() const { return measures_.size(); }
  bool Empty() const { return lines_.empty() && song.Title.empty(); }
  // The record with its chart joined by CR LF; blank lines at either end are left out.
  SongRecord Finish();

 private:
  std::vector<Text> lines_;
  std::vector<ChartMeasure> measures_;
  std::vector<Text> marks_;
  std::vector<Text> approximations_;
  // The recorded lines: their text, and for chart lines their measures.
  std::vector<std::pair<Text, std::vector<ChartMeasure>>> recorded_;
  bool recording_ = false;
};

}  // namespace vamplet
