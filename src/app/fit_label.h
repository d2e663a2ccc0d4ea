// A label whose font grows or shrinks so that its whole text fills the room it is given.
#pragma once

#include <QLabel>
#include <climits>

namespace vamplet {

class FitLabel : public QLabel {
  Q_OBJECT

 public:
  // `accessibleName` says what the label shows ("Current chord"); a screen reader reads the
  // text as its value.
  FitLabel(const QString& accessibleName, Qt::Alignment alignment, bool wraps,
           QWidget* parent = nullptr);

  // Shows `text` at the largest size within the label's range at which all of it fits, one
  // line taking at most most of the label's height. A text that does not fit at the smallest
  // size is cut short with "…" there rather than shrunk further.
  void SetFitText(const QString& text);
  // The text as set, before any "…" (text() is what is shown).
  const QString& FullText() const { return full_; }
  // The font's pixel size stays within these, whatever the room.
  void SetSizeRange(int smallest, int largest = INT_MAX);
  // The width of the whole text on one line at `pixels`.
  int TextWidth(int pixels) const;
  // True when the shown text lies inside the label at its font: what a reader sees is not cut.
  bool TextFits() const;
  // The room comes from the layout's shares alone: a wrapping label asking for the height of
  // its text would squeeze the rows beside it.
  bool hasHeightForWidth() const override { return false; }
  QSize minimumSizeHint() const override { return {1, 1}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();
  bool FitsAt(const QString& text, int pixels) const;
  // The longest start of the text that fits at `pixels` with "…" after it.
  QString Shortened(int pixels) const;

  QString full_;
  int smallest_ = 6;
  int largest_ = INT_MAX;
};

}  // namespace vamplet
