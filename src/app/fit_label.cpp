// The label that sizes its font to its room.
#include "app/fit_label.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <climits>

namespace vamplet {

namespace {
// Below this a text is no longer read from a keyboard's distance; it is still shown whole.
constexpr int kSmallestPixels = 6;
// One line takes this share of the label's height at most, leaving air above and below.
constexpr double kLineShare = 0.8;
}  // namespace

FitLabel::FitLabel(const QString& accessibleName, Qt::Alignment alignment, bool wraps,
                   QWidget* parent)
    : QLabel(parent) {
  setAccessibleName(accessibleName);
  setAlignment(alignment | Qt::AlignVCenter);
  setWordWrap(wraps);
  setTextFormat(Qt::PlainText);
  // The layout gives the room; the text never asks for more.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  setMinimumSize(1, 1);
}

void FitLabel::SetFitText(const QString& text) {
  if (text == this->text()) return;
  setText(text);
  Fit();
}

void FitLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

bool FitLabel::FitsAt(int pixels) const {
  QFont probe = font();
  probe.setPixelSize(pixels);
  const QRect room = contentsRect();
  const QFontMetrics metrics(probe);
  const int flags = wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
  const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), INT_MAX), flags, text());
  return needed.width() <= room.width() && needed.height() <= room.height();
}

void FitLabel::Fit() {
  const int room = contentsRect().height();
  int low = kSmallestPixels;
  int high = std::max(low, static_cast<int>(room * kLineShare));
  // The largest size that fits, by halving the range.
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    if (FitsAt(middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  if (font().pixelSize() == low) return;
  QFont sized = font();
  sized.setPixelSize(low);
  setFont(sized);
}

bool FitLabel::TextFits() const { return text().isEmpty() || FitsAt(font().pixelSize()); }

}  // namespace vamplet
