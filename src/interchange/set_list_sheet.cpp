// Laying out the set-list sheet as a table of large rows.
#include "interchange/set_list_sheet.h"

#include <algorithm>
#include <array>

#include "interchange/printed_chart.h"

namespace vamplet {

namespace {

struct Column {
  const char32_t* heading;
  double share;  // of the content width
};

constexpr std::array<Column, 6> kColumns{{{U"#", 0.06},
                                          {U"Title", 0.34},
                                          {U"Key", 0.09},
                                          {U"Tempo", 0.09},
                                          {U"Style", 0.16},
                                          {U"Setup / notes", 0.26}}};

std::array<Text, 6> Cells(size_t position, const SongRecord& song, int transpose) {
  return {NumberText(static_cast<long>(position)), song.Title,
          KeyOfChart(ChartTransposed(song.SongText, transpose)), NumberText(song.Tempo),
          TrimSpaces(song.Style), TrimSpaces(song.Info)};
}

}  // namespace

PageModel LayoutSetListSheet(const Text& heading, const std::vector<SongRecord>& songs,
                             const PrintOptions& options) {
  using M = PrintMetrics;
  PageModel model;
  model.paper = SizeOfPaper(options.paper);
  Page& page = model.pages.emplace_back();
  const double width = model.paper.width - 2 * M::kMargin;
  page.runs.push_back(MakeRun(RunStyle::Title, M::kMargin, M::kMargin + 24, width, heading));
  const double headsY = M::kMargin + 52;
  const double first = headsY + 8;
  const double bottom = model.paper.height - M::kMargin;
  // Large rows for the music stand; a list that would not fit gets rows that do.
  const double fullRow = 40;
  const double row = songs.empty() ? fullRow
                                   : std::min(fullRow, (bottom - first) /
                                                           static_cast<double>(songs.size()));
  const double size = std::min(FontOfStyle(RunStyle::Sheet).size, row * 0.6);

  std::array<double, kColumns.size()> left{};
  double x = M::kMargin;
  for (size_t c = 0; c < kColumns.size(); ++c) {
    left[c] = x;
    x += width * kColumns[c].share;
  }
  for (size_t c = 0; c < kColumns.size(); ++c) {
    page.runs.push_back(MakeRun(RunStyle::SheetHeading, left[c], headsY,
                                width * kColumns[c].share - 6, kColumns[c].heading));
  }
  page.lines.push_back({M::kMargin, first, M::kMargin + width, first, 1.0});
  for (size_t i = 0; i < songs.size(); ++i) {
    const double top = first + row * static_cast<double>(i);
    const std::array<Text, 6> cells = Cells(i + 1, songs[i], options.transpose);
    for (size_t c = 0; c < kColumns.size(); ++c) {
      if (cells[c].empty()) continue;
      TextRun run = MakeRun(RunStyle::Sheet, left[c], top + row * 0.5 + size * 0.35,
                            width * kColumns[c].share - 6, cells[c]);
      run.size = size;
      page.runs.push_back(std::move(run));
    }
    page.lines.push_back({M::kMargin, top + row, M::kMargin + width, top + row, 0.4});
  }
  return model;
}

}  // namespace vamplet
