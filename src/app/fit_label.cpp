// The label that sizes its font to its room.
#include "app/fit_label.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

namespace vamplet {

namespace {
// One line takes this share of the label's height at most, leaving air above and below.
constexpr double kLineShare = 0.8;
const QString kEllipsis = QStringLiteral("\u2026");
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
  if (text == full_) return;
  full_ = text;
  Fit();
}

void FitLabel::SetSizeRange(int smallest, int largest) {
  smallest = std::max(1, smallest);
  largest = std::max(smallest, largest);
  if (smallest == smallest_ && largest == largest_) return;
  smallest_ = smallest;
  largest_ = largest;
  Fit();
}

void FitLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

int FitLabel::TextWidth(int pixels) const {
  QFont probe = font();
  probe.setPixelSize(pixels);
  return QFontMetrics(probe).horizontalAdvance(full_);
}

bool FitLabel::FitsAt(const QString& text, int pixels) const {
  QFont probe = font();
  probe.setPixelSize(pixels);
  const QRect room = contentsRect();
  const QFontMetrics metrics(probe);
  const int flags = wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
  const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), INT_MAX), flags, text);
  return needed.width() <= room.width() && needed.height() <= room.height();
}

QString FitLabel::Shortened(int pixels) const {
  // The most characters that fit, by halving the range; none fit leaves the "…" alone.
  qsizetype low = 0;
  qsizetype high = full_.size();
  while (low < high) {
    const qsizetype middle = (low + high + 1) / 2;
    if (FitsAt(full_.left(middle).trimmed() + kEllipsis, pixels)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return full_.left(low).trimmed() + kEllipsis;
}

void FitLabel::Fit() {
  const int room = contentsRect().height();
  int low = smallest_;
  int high = std::clamp(static_cast<int>(room * kLineShare), low, largest_);
  // The largest size that fits, by halving the range.
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    if (FitsAt(full_, middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  if (font().pixelSize() != low) {
    QFont sized = font();
    sized.setPixelSize(low);
    setFont(sized);
  }
  const QString shown = full_.isEmpty() || FitsAt(full_, low) ? full_ : Shortened(low);
  if (shown == text()) return;
  setText(shown);
  // A screen reader still gets all of a shortened text.
  setAccessibleDescription(shown == full_ ? QString() : full_);
}

bool FitLabel::TextFits() const { return text().isEmpty() || FitsAt(text(), font().pixelSize()); }

}  // namespace vamplet
