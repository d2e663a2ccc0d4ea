// "Learn remote controls": the actions with their controls; select one, press a control.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "remote/control_input.h"
#include "remote/remote_controls.h"

namespace vamplet {

// While the dialog is open the control input's messages come here: a press assigns the
// waiting action, and otherwise only says which action the control starts. The program's
// receiver is put back when the dialog closes.
class RemoteLearnDialog : public QDialog {
  Q_OBJECT

 public:
  RemoteLearnDialog(RemoteControls& controls, ControlInput& input,
                    std::function<void(uint32_t)> programReceiver, QWidget* parent = nullptr);
  ~RemoteLearnDialog() override;

  QTableWidget* Actions;
  QLabel* Status;
  QPushButton* learnButton;
  QPushButton* clearButton;
  QPushButton* closeButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Receive(uint32_t message);
  void LearnSelected();
  void ClearSelected();
  void ShowAssignments();
  int SelectedRow() const;

  RemoteControls& controls_;
  ControlInput& input_;
  std::function<void(uint32_t)> programReceiver_;
};

}  // namespace vamplet
