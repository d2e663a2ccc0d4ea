// A label whose font grows or shrinks so that its whole text fills the room it is given.
#pragma once

#include <QLabel>

namespace vamplet {

class FitLabel : public QLabel {
  Q_OBJECT

 public:
  // `accessibleName` says what the label shows ("Current chord"); a screen reader reads the
  // text as its value.
  FitLabel(const QString& accessibleName, Qt::Alignment alignment, bool wraps,
           QWidget* parent = nullptr);

  // Shows `text` at the largest size at which all of it fits, one line taking at most
  // of the label's height.
  void SetFitText(const QString& text);
  // True when the whole text lies inside the label at its font: what a reader sees is not cut.
  bool TextFits() const;
  // The room comes from the layout's shares alone: a wrapping label asking for the height of
  // its text would squeeze the rows beside it.
  bool hasHeightForWidth() const override { return false; }
  QSize minimumSizeHint() const override { return {1, 1}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();
  bool FitsAt(int pixels) const;
};

}  // namespace vamplet
