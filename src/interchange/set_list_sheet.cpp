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

constexpr std::array<Column, 6> kColumns{{{U"#", 0.05},
                                          {U"Title", 0.33},
                                          {U"Key", 0.09},
                                          {U"Tempo", 0.11},
                                          {U"Style", 0.16},
                                          {U"Setup / notes", 0.26}}};

std::array<Text, 6> Cells(size_t position, const SongRecord& song, int transpose) {
  return {NumberText(static_cast<long>(position)),
          song.Title,
          KeyOfChart(ChartTransposed(song.SongText, transpose)),
          NumberText(song.Tempo),
          TrimSpaces(song.Style),
          TrimSpaces(song.Info)};
}

constexpr size_t kNotesColumn = 5;
// The setup notes are often a sentence: two lines of a smaller font, broken between words.
constexpr size_t kNoteLines = 2;
constexpr double kNoteScale = 0.6;
// The advance of an average character in em: enough to break lines before the painter has
// to shrink one.
constexpr double kAverageAdvance = 0.55;

std::vector<Text> BreakLines(const Text& text, size_t perLine, size_t lines) {
  // A text longer than the lines hold is spread over all of them, which the painter then
  // draws in the same smaller size.
  perLine = std::max(perLine, (text.size() + lines - 1) / lines + 4);
  std::vector<Text> broken(1);
  size_t at = 0;
  while (at < text.size()) {
    size_t space = text.find(U' ', at);
    if (space == Text::npos) space = text.size();
    const Text word = text.substr(at, space - at);
    at = space + 1;
    if (word.empty()) continue;
    Text& line = broken.back();
    if (!line.empty() && line.size() + 1 + word.size() > perLine && broken.size() < lines)
      broken.push_back(word);
    else
      line += (line.empty() ? U"" : U" ") + word;
  }
  return broken;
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
  const double row = songs.empty()
                         ? fullRow
                         : std::min(fullRow, (bottom - first) / static_cast<double>(songs.size()));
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
      const double room = width * kColumns[c].share - 6;
      if (c == kNotesColumn) {
        const double small = size * kNoteScale;
        const std::vector<Text> lines =
            BreakLines(cells[c], static_cast<size_t>(room / (small * kAverageAdvance)), kNoteLines);
        const double lineHeight = small * 1.15;
        double y =
            top + row * 0.5 - lineHeight * static_cast<double>(lines.size() - 1) / 2 + small * 0.35;
        for (const Text& line : lines) {
          TextRun run = MakeRun(RunStyle::Sheet, left[c], y, room, line);
          run.size = small;
          page.runs.push_back(std::move(run));
          y += lineHeight;
        }
        continue;
      }
      TextRun run =
          MakeRun(RunStyle::Sheet, left[c], top + row * 0.5 + size * 0.35, room, cells[c]);
      run.size = size;
      page.runs.push_back(std::move(run));
    }
    page.lines.push_back({M::kMargin, top + row, M::kMargin + width, top + row, 0.4});
  }
  return model;
}

}  // namespace vamplet
