// A small box over a value label in which the value is typed: Enter sets it, Escape cancels.
#pragma once

#include <QPointer>
#include <QSpinBox>
#include <functional>

class QLabel;

namespace vamplet {

class ValueEntry : public QSpinBox {
  Q_OBJECT

 public:
  // Opens a box over `label` holding the label's number, limited to minimum..maximum, with
  // the focus. Enter calls `set` with the typed value, or says the range and stays open when
  // the value is outside it; Escape or a click elsewhere closes the box without a change. The
  // focus goes back to the label either way.
  static ValueEntry* Open(QLabel* label, int minimum, int maximum, std::function<void(int)> set);
  // "Tempo takes a number from 1 to 1365."
  QString RangeText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  ValueEntry(QLabel* label, std::function<void(int)> set);
  void Close();
  void SayRange();

  QPointer<QLabel> label_;
  std::function<void(int)> set_;
  bool closing_ = false;
  int minimum_ = 0;
  int maximum_ = 0;
};

}  // namespace vamplet
