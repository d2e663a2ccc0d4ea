// Paper sizes and the fonts of the printout's runs.
#include "interchange/page_model.h"

#include <array>
#include <utility>

namespace vamplet {

PaperSize SizeOfPaper(Paper paper) {
  return paper == Paper::Letter ? PaperSize{612.0, 792.0} : PaperSize{595.28, 841.89};
}

RunFont FontOfStyle(RunStyle style) {
  // Chords large and bold, to be read from the music stand; lyrics in the size of a book.
  static constexpr std::array<std::pair<RunStyle, RunFont>, 10> kFonts{{
      {RunStyle::Title, {22, true, false}},
      {RunStyle::Header, {11, false, false}},
      {RunStyle::Chord, {16, true, false}},
      {RunStyle::Brace, {8, false, true}},
      {RunStyle::Lyric, {11, false, false}},
      {RunStyle::Comment, {11, false, true}},
      {RunStyle::Contents, {12, false, false}},
      {RunStyle::Sheet, {18, false, false}},
      {RunStyle::SheetHeading, {12, true, false}},
      {RunStyle::PageNumber, {9, false, false}},
  }};
  for (const auto& [each, font] : kFonts)
    if (each == style) return font;
  return {11, false, false};
}

TextRun MakeRun(RunStyle style, double x, double y, double width, Text text) {
  TextRun run;
  run.x = x;
  run.y = y;
  run.width = width;
  run.size = FontOfStyle(style).size;
  run.style = style;
  run.text = std::move(text);
  return run;
}

}  // namespace vamplet
