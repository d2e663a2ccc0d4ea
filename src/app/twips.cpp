// Twips to pixels through the screen's logical resolution.
#include "app/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <array>
#include <cmath>

#include "app/keyboard_layout.h"

namespace vamplet {

// Uses the widget's screen, then the primary screen, and 96 dpi only when neither exists.
TwipScale TwipScale::ForScreenOf(const QWidget* widget) {
  QScreen* screen =
      widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  return TwipScale(screen ? screen->logicalDotsPerInch() : 96.0);
}

// 1440 twips make an inch, and adding 0.5 before floor rounds halves up. At 96 dpi, 120 twips give
// 8 px and 1500 twips give 100 px.
int TwipScale::Px(double twips) const {
  return static_cast<int>(std::floor(twips * dpi_ / 1440.0 + 0.5));
}

// Both edges are rounded and the size is their difference, so rectangles that share a twip edge
// meet without a gap or an overlap. Rounding the width alone could leave them a pixel apart.
QRect TwipScale::Rect(double left, double top, double width, double height) const {
  const int x = Px(left);
  const int y = Px(top);
  return QRect(x, y, Px(left + width) - x, Px(top + height) - y);
}

namespace Layout {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kMainWidth = 12000;
constexpr double kMainHeight = 9000;

// These use the widget's own logical DPI, one for each axis, and lround, which rounds halves away
// from zero instead of up as TwipScale::Px does.
int TwipsToX(const QWidget& w, double twips) {
  return static_cast<int>(std::lround(twips * w.logicalDpiX() / kTwipsPerInch));
}
int TwipsToY(const QWidget& w, double twips) {
  return static_cast<int>(std::lround(twips * w.logicalDpiY() / kTwipsPerInch));
}

struct TwipRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

QRect Converted(const TwipScale& scale, const TwipRect& rect) {
  return scale.Rect(rect.left, rect.top, rect.width, rect.height);
}

// In the order of SelectDialogItem.
constexpr std::array<TwipRect, 3> kSelectDialogPlaces{{
    {240, 120, 4575, 330},
    {240, 510, 4575, 4740},
    {2160, 5520, 735, 375},
}};

// The key and marker templates: the first key and the first marker as designed.
constexpr double kKeyTemplateLeft = -15;
constexpr double kKeyTemplateTop = 0;
constexpr double kKeyTemplateHeight = 1905;
constexpr double kKeyPitch = 307;
constexpr double kOctaveWidth = 7 * kKeyPitch;
constexpr double kMarkerWidth = 135;
constexpr double kMarkerHeight = 255;

// In the order of StripItem.
constexpr std::array<TwipRect, 19> kStripPlaces{{
    {4440, 50, 855, 350},
    {5400, 100, 3495, 300},
    {4440, 480, 855, 240},
    {5400, 450, 3495, 300},
    {4440, 840, 855, 240},
    {5400, 800, 3495, 300},
    {4440, 1200, 855, 240},
    {5400, 1150, 3495, 300},
    {9480, 240, 735, 350},
    {9000, 840, 615, 240},
    {9720, 810, 495, 285},
    {9000, 1155, 615, 240},
    {9720, 1155, 495, 285},
    {10440, 120, 1335, 255},
    {10440, 480, 1335, 255},
    {10440, 840, 1335, 255},
    {10440, 1200, 1335, 255},
    {kKeyTemplateLeft, kKeyTemplateTop, 345, kKeyTemplateHeight},
    {90, 1200, kMarkerWidth, kMarkerHeight},
}};

// The key's place within its octave: white keys count white keys, black keys count the white
// key they follow.
int KeyStep(int note) {
  // For example, note 1, a black key, gives 0, the white key it follows, and note 5 gives 3
  // because it is the fourth white key.
  static constexpr int kSteps[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
  return kSteps[note % 12];
}

bool IsBlack(int note) { return KeyColour(static_cast<int16_t>(note)) == 0; }

// Being 20 twips wider than the pitch, neighbouring white keys overlap. Octaves are whole twelves
// counted from kFirstKey. A black key sits 238 twips right of its white key at half the width and
// half the height: step 0 gives left 223, width 163.5, height 952.5.
TwipRect KeyRect(int note) {
  const double width = kKeyPitch + 20;
  const double octave = kOctaveWidth * ((note - kFirstKey) / 12);
  if (!IsBlack(note))
    return {kKeyTemplateLeft + kKeyPitch * KeyStep(note) + octave, kKeyTemplateTop, width,
            kKeyTemplateHeight};
  return {kKeyTemplateLeft + 238 + kKeyPitch * KeyStep(note) + octave, kKeyTemplateTop, width / 2,
          kKeyTemplateHeight / 2};
}

}  // namespace

// Centres the 12000 by 9000 twip outer size on the screen. The corner is the outer frame's, while
// the size has the frame's margins taken off; at 96 dpi the outer size is 800 by 600 px.
QRect MainWindow(const TwipScale& scale, const QRect& screen, const QMargins& frame) {
  const QSize inside(scale.Px(kMainWidth) - frame.left() - frame.right(),
                     scale.Px(kMainHeight) - frame.top() - frame.bottom());
  const double width = scale.Twips(screen.width());
  const double height = scale.Twips(screen.height());
  const QPoint corner(screen.left() + scale.Px((width - kMainWidth) / 2),
                      screen.top() + scale.Px((height - kMainHeight) / 2));
  return QRect(corner, inside);
}

int MinChartHeight(const TwipScale& scale) { return scale.Px(1500); }

QSize ChartBox(const TwipScale& scale) { return QSize(scale.Px(11880), scale.Px(7700)); }

// Each dimension is checked on its own, and one at or below its bound keeps the box's value. An
// inside 9000 twips high gives 8880 twips, 592 px at 96 dpi.
QSize FittedChartBox(const TwipScale& scale, const QSize& inside, const QSize& box) {
  const double height = scale.Twips(inside.height());
  const double width = scale.Twips(inside.width());
  QSize fitted = box;
  if (height > 500) fitted.setHeight(scale.Px(height - 120));
  if (width > 200) fitted.setWidth(scale.Px(width - 120));
  return fitted;
}

int StripHeight(const TwipScale& scale) { return scale.Px(1575); }
int StripRightMargin(const TwipScale& scale) { return scale.Px(60); }
int TranspositionWidth(const TwipScale& scale) { return scale.Px(1200); }
int KeyboardClockWidth(const TwipScale& scale) { return scale.Px(1500); }

QSize AboutBox(const TwipScale& scale) { return QSize(scale.Px(5220 - 60), scale.Px(5055 - 135)); }

// Measured with the dialog's own DPI through TwipsToX and TwipsToY, not with a TwipScale.
QSize SelectDialog(const QWidget& dialog) {
  return QSize(TwipsToX(dialog, 5085), TwipsToY(dialog, 6015));
}

QRect SelectDialogPlace(const QWidget& dialog, SelectDialogItem item) {
  // The enum's value indexes the array directly, so the two orders must agree.
  const TwipRect& place = kSelectDialogPlaces[static_cast<size_t>(item)];
  return {TwipsToX(dialog, place.left), TwipsToY(dialog, place.top), TwipsToX(dialog, place.width),
          TwipsToY(dialog, place.height)};
}

QRect StripPlace(const TwipScale& scale, StripItem item) {
  return Converted(scale, kStripPlaces[static_cast<size_t>(item)]);
}

QRect KeyPlace(const TwipScale& scale, int note) { return Converted(scale, KeyRect(note)); }

// The marker starts 15 twips in from the key's left and ends 100 twips above its bottom. A white
// key moves it 80 right and 300 up: on a key 1905 twips high its top goes from 1550 to 1250.
QRect MarkerPlace(const TwipScale& scale, int note) {
  const TwipRect key = KeyRect(note);
  TwipRect marker{key.left + 15, key.top + key.height - kMarkerHeight - 100, kMarkerWidth,
                  kMarkerHeight};
  if (!IsBlack(note)) {
    marker.left += 80;
    marker.top -= 300;
  }
  return Converted(scale, marker);
}

}  // namespace Layout

}  // namespace vamplet
