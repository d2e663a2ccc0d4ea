// A row of dots, one per beat of the measure, the current one lit.
#pragma once

#include <QColor>
#include <QWidget>

namespace vamplet {

class BeatDots : public QWidget {
  Q_OBJECT

 public:
  explicit BeatDots(QWidget* parent = nullptr);

  // `beat` 1..beats lights that dot; 0 lights none.
  void SetBeat(int beat, int beats);
  void SetColors(QColor lit, QColor unlit);
  int Beat() const { return beat_; }
  int Beats() const { return beats_; }
  // The dots' diameter and the room they take, for a reader of the layout.
  QRect DotsRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int Diameter() const;

  int beat_ = 0;
  int beats_ = 0;
  QColor lit_;
  QColor unlit_;
};

}  // namespace vamplet
