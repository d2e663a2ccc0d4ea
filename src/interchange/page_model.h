// A printout as positioned text runs and lines on pages, in points, before any painting.
#pragma once

#include <vector>

#include "core/text.h"

namespace vamplet {

enum class Paper { A4, Letter };

struct PaperSize {
  double width = 0;
  double height = 0;
};

// In points (1/72 inch), portrait.
PaperSize SizeOfPaper(Paper paper);

// What a run is; its font comes from the table in page_model.cpp.
enum class RunStyle {
  Title,
  Header,
  Chord,
  Brace,
  Lyric,
  Comment,
  Contents,
  Sheet,
  SheetHeading,
  PageNumber
};

struct RunFont {
  double size = 0;  // points
  bool bold = false;
  bool italic = false;
};

RunFont FontOfStyle(RunStyle style);

struct TextRun {
  double x = 0;      // left edge, or the right edge when `rightAligned`
  double y = 0;      // baseline
  double width = 0;  // the room it has: a text wider than this is drawn in a smaller font
  double size = 0;   // font size in points
  RunStyle style = RunStyle::Comment;
  bool rightAligned = false;
  Text text;
};

struct RuleLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double thickness = 0.5;
};

struct Page {
  std::vector<TextRun> runs;
  std::vector<RuleLine> lines;
};

struct PageModel {
  PaperSize paper;
  std::vector<Page> pages;
};

// A run of `style` at its table size.
TextRun MakeRun(RunStyle style, double x, double y, double width, Text text);

}  // namespace vamplet
