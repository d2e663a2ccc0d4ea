// Laying songs out on pages: fragments of fixed height, kept together where they belong.
#include "interchange/print_layout.h"

#include <algorithm>
#include <utility>

#include "interchange/printed_chart.h"

namespace vamplet {

namespace {

using M = PrintMetrics;

// A piece of a page that is placed whole: its runs and lines measured from its own top.
struct Fragment {
  double height = 0;
  bool keepWithPrevious = false;  // a measure row's continuation or lyrics: never parted
  Page content;
};

void Shift(Page& content, double dy, Page& onto) {
  for (TextRun run : content.runs) {
    run.y += dy;
    onto.runs.push_back(std::move(run));
  }
  for (RuleLine line : content.lines) {
    line.y1 += dy;
    line.y2 += dy;
    onto.lines.push_back(line);
  }
}

Text Signed(int value) { return value > 0 ? U"+" + NumberText(value) : NumberText(value); }

Fragment SongHeader(const SongRecord& song, const Text& chart, const PrintOptions& options,
                    double width) {
  Fragment header;
  double y = 24;
  header.content.runs.push_back(MakeRun(RunStyle::Title, 0, y, width, song.Title));
  std::vector<Text> facts;
  if (!IsBlank(song.Style)) facts.push_back(U"Style: " + TrimSpaces(song.Style));
  Text key = KeyOfChart(chart);
  if (!key.empty()) {
    if (options.transpose != 0) key += U" (transposed " + Signed(options.transpose) + U")";
    facts.push_back(U"Key: " + key);
  }
  facts.push_back(U"Tempo: " + NumberText(song.Tempo));
  facts.push_back(U"Beats: " + NumberText(song.Beats));
  Text line;
  for (const Text& fact : facts) line += (line.empty() ? U"" : U"   \u00b7   ") + fact;
  std::vector<Text> lines;
  if (!IsBlank(song.Composer)) lines.push_back(TrimSpaces(song.Composer));
  lines.push_back(line);
  if (!IsBlank(song.Info)) lines.push_back(TrimSpaces(song.Info));
  y += 6;
  for (Text& text : lines) {
    y += 15;
    header.content.runs.push_back(MakeRun(RunStyle::Header, 0, y, width, std::move(text)));
  }
  y += 7;
  header.content.lines.push_back({0, y, width, y, 1.0});
  header.height = y + 10;
  return header;
}

// One row of measures: a bar line at each side of every cell, each beat's chord at its
// place in the measure, brace text small beneath.
// The width a chord name takes in the chord font, estimated: the painter measures and draws a
// name smaller only when it does not fit the room given here.
constexpr double kChordAdvance = 0.7;  // of the font size, per character

struct PlacedChord {
  double x;
  double room;
  double size;  // the font size
};

// Where each chord of a measure (`beats`, "" for none) stands in a cell `cell` wide: at its
// beat, or pushed right just far enough that the one before fits; when the names cannot all
// fit, they stand one after the other in beat order, all in the same smaller font.
std::vector<PlacedChord> PlaceChords(const std::vector<Text>& beats, size_t slots, double cell,
                                     double pad) {
  const double slot = cell / static_cast<double>(slots);
  const double size = FontOfStyle(RunStyle::Chord).size;
  std::vector<size_t> written;
  double needed = pad;
  for (size_t b = 0; b < beats.size(); ++b) {
    if (beats[b].empty()) continue;
    written.push_back(b);
    needed += static_cast<double>(beats[b].size()) * size * kChordAdvance + pad;
  }
  std::vector<PlacedChord> placed(beats.size(), {0, 0, size});
  if (needed <= cell) {
    auto width = [&](size_t b) {
      return static_cast<double>(beats[b].size()) * size * kChordAdvance;
    };
    // Forward: at its beat, or after the chord before. Backward: a chord that would run past
    // the bar moves left, never onto the chord before.
    double free = pad;  // the first place the next chord may start
    std::vector<double> earliest(beats.size(), pad);
    double packed = pad;
    for (const size_t b : written) {
      earliest[b] = packed;
      packed += width(b) + pad;
      placed[b].x = std::max(free, pad + slot * static_cast<double>(b));
      free = placed[b].x + width(b) + pad;
    }
    double limit = cell;
    for (auto b = written.rbegin(); b != written.rend(); ++b) {
      placed[*b].x = std::max(std::min(placed[*b].x, limit - width(*b) - pad), earliest[*b]);
      limit = placed[*b].x;
    }
  } else {
    const double scale = (cell - pad) / (needed - pad);
    double x = pad;
    for (const size_t b : written) {
      placed[b].x = x;
      placed[b].size = size * scale;
      x += (static_cast<double>(beats[b].size()) * size * kChordAdvance + pad) * scale;
    }
  }
  // Crowded names keep the smaller gap of their smaller font.
  const double gap = needed <= cell ? pad : pad * (cell - pad) / (needed - pad);
  for (size_t i = 0; i < written.size(); ++i) {
    const double end = i + 1 < written.size() ? placed[written[i + 1]].x : cell;
    placed[written[i]].room = end - placed[written[i]].x - gap;
  }
  return placed;
}

// One row of measures: a bar line at each side of every cell, each beat's chord at its
// place in the measure, brace text small beneath.
Fragment MeasureRow(const std::vector<PrintedMeasure>& row, int beatsPerMeasure, double width) {
  Fragment fragment;
  fragment.height = M::kChordRow;
  const double top = 2, bottom = M::kChordRow - 2, pad = 4;
  // Bars line up down the page unless a measure's chords need more room than a grid column:
  // then the row's measures share the whole width.
  double cell = width / std::max<double>(M::kGridColumns, static_cast<double>(row.size()));
  const double size = FontOfStyle(RunStyle::Chord).size;
  for (const PrintedMeasure& measure : row) {
    double needed = pad;
    for (const Text& beat : measure.beats)
      if (!beat.empty()) needed += static_cast<double>(beat.size()) * size * kChordAdvance + pad;
    if (needed > cell) cell = width / static_cast<double>(row.size());
  }
  for (size_t c = 0; c < row.size(); ++c) {
    const double x0 = cell * static_cast<double>(c);
    fragment.content.lines.push_back({x0, top, x0, bottom, 0.8});
    const PrintedMeasure& measure = row[c];
    const size_t slots = std::max(measure.beats.size(), static_cast<size_t>(beatsPerMeasure));
    const std::vector<PlacedChord> placed = PlaceChords(measure.beats, slots, cell, pad);
    for (size_t b = 0; b < measure.beats.size(); ++b) {
      if (measure.beats[b].empty()) continue;
      TextRun run =
          MakeRun(RunStyle::Chord, x0 + placed[b].x, 20, placed[b].room, measure.beats[b]);
      run.size = placed[b].size;
      fragment.content.runs.push_back(std::move(run));
    }
    if (!IsBlank(measure.brace)) {
      fragment.content.runs.push_back(MakeRun(RunStyle::Brace, x0 + pad, bottom - 1, cell - 2 * pad,
                                              TrimSpaces(measure.brace)));
    }
  }
  const double right = cell * static_cast<double>(row.size());
  fragment.content.lines.push_back({right, top, right, bottom, 0.8});
  return fragment;
}

Fragment TextLine(RunStyle style, double height, const Text& text, double width, bool keep) {
  Fragment fragment;
  fragment.height = height;
  fragment.keepWithPrevious = keep;
  fragment.content.runs.push_back(MakeRun(style, 0, height - 4, width, text));
  return fragment;
}

std::vector<Fragment> SongBody(const Text& chart, int beatsPerMeasure, double width) {
  std::vector<Fragment> body;
  for (const PrintedLine& line : PrintedChartLines(chart)) {
    if (line.kind == PrintedLine::Kind::Blank) {
      Fragment gap;
      gap.height = M::kBlankRow;
      body.push_back(std::move(gap));
      continue;
    }
    if (line.kind == PrintedLine::Kind::Remark) {
      body.push_back(TextLine(RunStyle::Comment, M::kTextRow, line.text, width, false));
      continue;
    }
    for (size_t first = 0; first < line.measures.size(); first += M::kMeasuresPerRow) {
      const size_t last = std::min(line.measures.size(), first + M::kMeasuresPerRow);
      const std::vector<PrintedMeasure> row(line.measures.begin() + static_cast<long>(first),
                                            line.measures.begin() + static_cast<long>(last));
      body.push_back(MeasureRow(row, beatsPerMeasure, width));
      body.back().keepWithPrevious = first > 0;
    }
    for (const Text& lyric : line.lyrics)
      body.push_back(TextLine(RunStyle::Lyric, M::kLyricRow, lyric, width, true));
  }
  return body;
}

// Places fragments page after page; a group of fragments kept together moves to the next
// page whole unless it is taller than a page.
class Paginator {
 public:
  explicit Paginator(PaperSize paper) : paper_(paper) {}

  double ContentWidth() const { return paper_.width - 2 * M::kMargin; }
  double Bottom() const { return paper_.height - M::kMargin - M::kFooter; }

  void NewPage(const Text& continuedTitle) {
    pages_.emplace_back();
    y_ = M::kMargin;
    if (!continuedTitle.empty()) {
      pages_.back().runs.push_back(MakeRun(RunStyle::Header, M::kMargin, y_ + 11, ContentWidth(),
                                           continuedTitle + U" (continued)"));
      y_ += 22;
    }
    pageTop_ = y_;
  }

  void Place(std::vector<Fragment> fragments, const Text& title) {
    for (size_t first = 0; first < fragments.size();) {
      size_t end = first + 1;
      double height = fragments[first].height;
      while (end < fragments.size() && fragments[end].keepWithPrevious)
        height += fragments[end++].height;
      if (y_ + height > Bottom() && y_ > pageTop_) NewPage(title);
      for (size_t i = first; i < end; ++i) {
        Fragment& fragment = fragments[i];
        // A group taller than a page breaks where it must.
        if (y_ + fragment.height > Bottom() && y_ > pageTop_) NewPage(title);
        // A blank line never starts a page.
        if (fragment.content.runs.empty() && fragment.content.lines.empty() && y_ == pageTop_)
          continue;
        for (TextRun& run : fragment.content.runs) run.x += M::kMargin;
        for (RuleLine& line : fragment.content.lines) {
          line.x1 += M::kMargin;
          line.x2 += M::kMargin;
        }
        Shift(fragment.content, y_, pages_.back());
        y_ += fragment.height;
      }
      first = end;
    }
  }

  std::vector<Page> Take() { return std::move(pages_); }
  size_t PageCount() const { return pages_.size(); }

 private:
  PaperSize paper_;
  std::vector<Page> pages_;
  double y_ = 0;
  double pageTop_ = 0;
};

std::vector<Page> ContentsPages(const std::vector<SongRecord>& songs,
                                const std::vector<size_t>& startPages, PaperSize paper) {
  const double width = paper.width - 2 * M::kMargin;
  const double rowHeight = 20, numberWidth = 40;
  const double first = M::kMargin + 50;
  const auto perPage = static_cast<size_t>(
      std::max(1.0, (paper.height - M::kMargin - M::kFooter - first) / rowHeight));
  std::vector<Page> pages;
  for (size_t i = 0; i < songs.size(); ++i) {
    if (i % perPage == 0) {
      pages.emplace_back();
      pages.back().runs.push_back(
          MakeRun(RunStyle::Title, M::kMargin, M::kMargin + 24, width, U"Contents"));
    }
    const double y = first + rowHeight * static_cast<double>(i % perPage);
    pages.back().runs.push_back(
        MakeRun(RunStyle::Contents, M::kMargin, y, width - numberWidth - 8, songs[i].Title));
    TextRun number = MakeRun(RunStyle::Contents, paper.width - M::kMargin, y, numberWidth,
                             NumberText(static_cast<long>(startPages[i])));
    number.rightAligned = true;
    pages.back().runs.push_back(std::move(number));
    pages.back().lines.push_back({M::kMargin, y + 5, paper.width - M::kMargin, y + 5, 0.25});
  }
  return pages;
}

}  // namespace

PageModel LayoutSongs(const std::vector<SongRecord>& songs, const PrintOptions& options) {
  PageModel model;
  model.paper = SizeOfPaper(options.paper);
  Paginator paginator(model.paper);
  std::vector<size_t> startPages;
  for (const SongRecord& song : songs) {
    const Text chart = ChartTransposed(song.SongText, options.transpose);
    paginator.NewPage(U"");
    startPages.push_back(paginator.PageCount());
    std::vector<Fragment> fragments;
    fragments.push_back(SongHeader(song, chart, options, paginator.ContentWidth()));
    const int beats = std::clamp<int>(song.Beats, 1, 16);
    for (Fragment& fragment : SongBody(chart, beats, paginator.ContentWidth()))
      fragments.push_back(std::move(fragment));
    paginator.Place(std::move(fragments), song.Title);
  }
  model.pages = paginator.Take();

  if (options.contents && !songs.empty()) {
    // The contents come first, so the songs' page numbers count their pages too; the
    // count of contents pages does not depend on the numbers.
    std::vector<Page> contents = ContentsPages(songs, startPages, model.paper);
    for (size_t& page : startPages) page += contents.size();
    contents = ContentsPages(songs, startPages, model.paper);
    model.pages.insert(model.pages.begin(), contents.begin(), contents.end());
  }
  if (model.pages.size() > 1) {
    for (size_t i = 0; i < model.pages.size(); ++i) {
      TextRun number =
          MakeRun(RunStyle::PageNumber, model.paper.width - M::kMargin,
                  model.paper.height - M::kMargin, 60, NumberText(static_cast<long>(i + 1)));
      number.rightAligned = true;
      model.pages[i].runs.push_back(std::move(number));
    }
  }
  return model;
}

}  // namespace vamplet
