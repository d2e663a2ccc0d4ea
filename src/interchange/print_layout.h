// The songs of a printout laid out on pages: a header per song, its measures in a grid with
// bar lines and lyrics under their line, page numbers, and a table of contents for a songbook.
#pragma once

#include <vector>

#include "interchange/page_model.h"
#include "songs/song_record.h"

namespace vamplet {

struct PrintOptions {
  Paper paper = Paper::A4;
  // Semitones the chords are printed moved by: the transposition that plays, or 0 for the
  // chart as written.
  int transpose = 0;
  // A table of contents before the songs, each song's title with the page it starts on.
  bool contents = false;
};

// The page's margins and the printout's row heights, in points.
struct PrintMetrics {
  static constexpr double kMargin = 42;
  static constexpr double kFooter = 20;  // below the content, for the page number
  static constexpr double kChordRow = 30;
  static constexpr double kLyricRow = 15;
  static constexpr double kTextRow = 16;
  static constexpr double kBlankRow = 8;
  static constexpr int kMeasuresPerRow = 8;
  // Lines of fewer measures keep the width of this many, so bars line up down the page.
  static constexpr int kGridColumns = 4;
};

// Each song starts on a page of its own.
PageModel LayoutSongs(const std::vector<SongRecord>& songs, const PrintOptions& options);

}  // namespace vamplet
