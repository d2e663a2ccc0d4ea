// F1: the help topic of the control that has the focus, or of the dialog that is open.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace vamplet {

class ContextHelp : public QObject {
  Q_OBJECT

 public:
  // Watches the keys of the whole program for F1. `allowed` says whether help may open now
  // (the Help menu is locked while a song plays); `show` opens the topic of a context number.
  ContextHelp(QWidget* mainWindow, std::function<bool()> allowed, std::function<void(int)> show);

  // The topic of `focus`: that of the dialog it belongs to; in the main window, that of the
  // control or its nearest container named in the table; else the contents.
  static int TopicOf(const QWidget* focus, const QWidget* mainWindow);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> mainWindow_;
  std::function<bool()> allowed_;
  std::function<void(int)> show_;
};

}  // namespace vamplet
