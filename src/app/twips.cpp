// Twips to pixels through the screen's logical resolution.
#include "app/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace vamplet {

TwipScale TwipScale::ForScreenOf(const QWidget* widget) {
  QScreen* screen =
      widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  return TwipScale(screen ? screen->logicalDotsPerInch() : 96.0);
}

int TwipScale::Px(double twips) const {
  return static_cast<int>(std::floor(twips * dpi_ / 1440.0 + 0.5));
}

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

int TwipsToX(const QWidget& w, double twips) {
  return static_cast<int>(std::lround(twips * w.logicalDpiX() / kTwipsPerInch));
}
int TwipsToY(const QWidget& w, double twips) {
  return static_cast<int>(std::lround(twips * w.logicalDpiY() / kTwipsPerInch));
}

}  // namespace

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

QSize SelectDialog(const QWidget& dialog) {
  return QSize(TwipsToX(dialog, 5085), TwipsToY(dialog, 6015));
}

QRect SelectDialogRect(const QWidget& dialog, double left, double top, double width,
                       double height) {
  return {TwipsToX(dialog, left), TwipsToY(dialog, top), TwipsToX(dialog, width),
          TwipsToY(dialog, height)};
}

}  // namespace Layout

}  // namespace vamplet
