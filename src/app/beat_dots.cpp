// The beat dots of the stage view.
#include "app/beat_dots.h"

#include <QPainter>
#include <algorithm>

namespace vamplet {

BeatDots::BeatDots(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Beat"));
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  setMinimumSize(1, 1);
}

void BeatDots::SetBeat(int beat, int beats) {
  if (beat == beat_ && beats == beats_) return;
  beat_ = beat;
  beats_ = beats;
  setAccessibleDescription(beat > 0 ? QStringLiteral("Beat %1 of %2").arg(beat).arg(beats)
                                    : QString());
  update();
}

void BeatDots::SetColors(QColor lit, QColor unlit) {
  lit_ = lit;
  unlit_ = unlit;
  update();
}

int BeatDots::Diameter() const {
  if (beats_ <= 0) return 0;
  // Each dot has a slot of its own with a third of it as the gap.
  const int slot = width() / beats_;
  return std::max(1, std::min(slot * 2 / 3, height() * 2 / 3));
}

QRect BeatDots::DotsRect() const {
  const int diameter = Diameter();
  if (diameter == 0) return {};
  const int slot = width() / beats_;
  return QRect(0, (height() - diameter) / 2, slot * beats_, diameter);
}

void BeatDots::paintEvent(QPaintEvent*) {
  const int diameter = Diameter();
  if (diameter == 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const int slot = width() / beats_;
  const int top = (height() - diameter) / 2;
  for (int i = 0; i < beats_; ++i) {
    painter.setBrush(i + 1 == beat_ ? lit_ : unlit_);
    painter.drawEllipse(i * slot + (slot - diameter) / 2, top, diameter, diameter);
  }
}

}  // namespace vamplet
