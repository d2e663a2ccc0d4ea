// SIGTERM, SIGHUP and SIGINT turned into a Qt signal on the window's thread.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace vamplet {

// While it lives, the three signals that ask a program to end no longer end it at once: their
// handler only writes the signal's number into a pipe, and `received` is emitted from the
// event loop, where the program can keep what is unsaved before it ends. One at a time.
class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 signals:
  void received(int signalNumber);

 private:
  void readPipe();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vamplet
