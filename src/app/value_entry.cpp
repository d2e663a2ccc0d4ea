// The typing box of a value label, placed over the label and gone after one answer.
#include "app/value_entry.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QToolTip>
#include <algorithm>

namespace vamplet {

ValueEntry::ValueEntry(QLabel* label, std::function<void(int)> set)
    : QSpinBox(label->parentWidget()), label_(label), set_(std::move(set)) {
  setObjectName(QStringLiteral("ValueEntry"));
  setAccessibleName(label->accessibleName());
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setAlignment(Qt::AlignCenter);
  setFont(label->font());
  setAttribute(Qt::WA_DeleteOnClose);
}

ValueEntry* ValueEntry::Open(QLabel* label, int minimum, int maximum,
                             std::function<void(int)> set) {
  auto* entry = new ValueEntry(label, std::move(set));
  entry->minimum_ = minimum;
  entry->maximum_ = maximum;
  // Every number of as many digits as the largest can be typed, so "2000" is not silently
  // cut to "200"; Enter then says the range.
  int typable = 9;
  while (typable < maximum) typable = typable * 10 + 9;
  entry->setRange(std::min(minimum, 0), typable);
  entry->setValue(std::clamp(label->text().toInt(), minimum, maximum));
  // Wide enough for the largest value, however narrow the label.
  QRect place = label->geometry();
  const int width = entry->fontMetrics().horizontalAdvance(QString::number(maximum) + "00");
  if (place.width() < width) place.adjust(-(width - place.width()) / 2, 0, 0, 0);
  place.setWidth(std::max(place.width(), width));
  entry->setGeometry(place);
  entry->show();
  entry->raise();
  entry->setFocus();
  entry->selectAll();
  return entry;
}

void ValueEntry::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      interpretText();
      if (value() < minimum_ || value() > maximum_) {
        SayRange();
        selectAll();
        return;
      }
      if (set_) set_(value());
      Close();
      return;
    case Qt::Key_Escape: Close(); return;
    default: QSpinBox::keyPressEvent(event);
  }
}

QString ValueEntry::RangeText() const {
  return QStringLiteral("%1 takes a number from %2 to %3.")
      .arg(accessibleName())
      .arg(minimum_)
      .arg(maximum_);
}

void ValueEntry::SayRange() {
  setAccessibleDescription(RangeText());
  QToolTip::showText(mapToGlobal(QPoint(0, height())), RangeText(), this);
}

void ValueEntry::focusOutEvent(QFocusEvent* event) {
  QSpinBox::focusOutEvent(event);
  // The focus moved on with a click elsewhere: it stays where it went.
  if (!closing_) {
    closing_ = true;
    label_.clear();
    close();
  }
}

void ValueEntry::Close() {
  if (closing_) return;
  closing_ = true;
  if (label_) label_->setFocus();
  close();
}

}  // namespace vamplet
