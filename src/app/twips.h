// Twips (1/1440 inch), the unit of every window layout, converted to device pixels.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace vamplet {

class TwipScale {
 public:
  explicit TwipScale(double dotsPerInch = 96.0) : dpi_(dotsPerInch) {}
  // The logical resolution of the screen the widget is on (or of the primary screen).
  static TwipScale ForScreenOf(const QWidget* widget);

  double Dpi() const { return dpi_; }
  int Px(double twips) const;
  double Twips(double px) const { return px * 1440.0 / dpi_; }
  // Rounds the two edges rather than the width, so adjacent rectangles stay adjacent.
  QRect Rect(double left, double top, double width, double height) const;

 private:
  double dpi_;
};

// The windows' places and sizes as designed, in twips, converted here and nowhere else.
namespace Layout {

// The main window's inside size and its frame's top left corner: 12000 x 9000 twips outside,
// `frame` included, centred on `screen`.
QRect MainWindow(const TwipScale& scale, const QRect& screen, const QMargins& frame);
// The least room the chart keeps below the strip.
int MinChartHeight(const TwipScale& scale);
// The chart box as designed, and as it follows the song window's `inside` size: 120 twips
// less each way, kept as it was along a side too small for that.
QSize ChartBox(const TwipScale& scale);
QSize FittedChartBox(const TwipScale& scale, const QSize& inside, const QSize& box);
// The strip's height; the room right of its check boxes, as on the left of the keyboard;
// the widths of the transposition and of the keyboard's clock beside it.
int StripHeight(const TwipScale& scale);
int StripRightMargin(const TwipScale& scale);
int TranspositionWidth(const TwipScale& scale);
int KeyboardClockWidth(const TwipScale& scale);
// The About box's inside: its outer size less a thin border and a short caption bar.
QSize AboutBox(const TwipScale& scale);
// The song selection dialog's inside and controls, converted along each axis by `dialog`'s
// own logical resolution.
enum class SelectDialogItem { FindBox, SongList, ExitButton };
QSize SelectDialog(const QWidget& dialog);
QRect SelectDialogPlace(const QWidget& dialog, SelectDialogItem item);

// The controls of the strip "Keyboard", placed relative to its inside (its client area).
enum class StripItem {
  TitleButton,
  TitleBox,
  ComposerLabel,
  ComposerBox,
  StyleLabel,
  StyleBox,
  InfoLabel,
  InfoBox,
  PlayButton,
  TempoLabel,
  TempoValue,
  BeatsLabel,
  BeatsValue,
  ChordsBox,
  RepeatBox,
  IntroBox,
  FillBox,
  // The first key and the first chord key marker, before the keyboard is built.
  KeyTemplate,
  MarkerTemplate,
};
QRect StripPlace(const TwipScale& scale, StripItem item);
// The key of `note` (36..59) as the keyboard is built: black keys half as wide and high.
QRect KeyPlace(const TwipScale& scale, int note);
// Where a chord key marker stands on the key of `note`.
QRect MarkerPlace(const TwipScale& scale, int note);

}  // namespace Layout

}  // namespace vamplet
