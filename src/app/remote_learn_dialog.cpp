// The learning dialog: a two-column list of actions and controls, learning by pressing.
#include "app/remote_learn_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/qt_text.h"

namespace vamplet {

namespace {

// Shown in the Control column and in the status for an action with no control.
const QString kNone = QStringLiteral("(none)");

// `row` indexes `kRemoteActions` directly; Receive passes an action's value as the row, so a
// caption is found through that value too.
QString ActionCaption(int row) {
  return QString::fromStdU32String(kRemoteActions[static_cast<size_t>(row)].caption);
}

}  // namespace

// The control input's receiver is taken over for the dialog's lifetime; `programReceiver` is what
// the destructor hands it back.
RemoteLearnDialog::RemoteLearnDialog(RemoteControls& controls, ControlInput& input,
                                     std::function<void(uint32_t)> programReceiver, QWidget* parent)
    : QDialog(parent),
      controls_(controls),
      input_(input),
      programReceiver_(std::move(programReceiver)) {
  setObjectName(QStringLiteral("remoteLearnDialog"));
  setWindowTitle(QStringLiteral("Learn remote controls"));
  // One row per entry of `kRemoteActions`, in that order, with the control filled in by
  // ShowAssignments.
  Actions = new QTableWidget(static_cast<int>(kRemoteActions.size()), 2, this);
  Actions->setObjectName(QStringLiteral("Actions"));
  Actions->setAccessibleName(QStringLiteral("Actions and their controls"));
  Actions->setHorizontalHeaderLabels({QStringLiteral("Action"), QStringLiteral("Control")});
  Actions->verticalHeader()->hide();
  Actions->horizontalHeader()->setStretchLastSection(true);
  Actions->setSelectionBehavior(QAbstractItemView::SelectRows);
  Actions->setSelectionMode(QAbstractItemView::SingleSelection);
  Actions->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the table for the buttons instead of moving between cells.
  Actions->setTabKeyNavigation(false);
  for (int row = 0; row < Actions->rowCount(); ++row)
    Actions->setItem(row, 0, new QTableWidgetItem(ActionCaption(row)));
  Actions->resizeColumnToContents(0);
  Actions->setMinimumWidth(420);

  Status = new QLabel(this);
  Status->setObjectName(QStringLiteral("Status"));
  Status->setWordWrap(true);
  Status->setAccessibleName(QStringLiteral("Status"));
  learnButton = new QPushButton(QStringLiteral("&Learn"), this);
  learnButton->setAccessibleDescription(QStringLiteral("Wait for a press for the selected action"));
  clearButton = new QPushButton(QStringLiteral("&Clear"), this);
  clearButton->setAccessibleDescription(QStringLiteral("Remove the selected action's control"));
  closeButton = new QPushButton(QStringLiteral("Close"), this);
  learnButton->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(learnButton);
  buttons->addWidget(clearButton);
  buttons->addStretch(1);
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Actions, 1);
  layout->addWidget(Status);
  layout->addLayout(buttons);

  // Selecting a row is enough to start learning for it; the Learn button repeats it for the same
  // row.
  connect(Actions, &QTableWidget::itemSelectionChanged, this, [this] { LearnSelected(); });
  connect(learnButton, &QPushButton::clicked, this, [this] { LearnSelected(); });
  connect(clearButton, &QPushButton::clicked, this, [this] { ClearSelected(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { accept(); });

  // The lambda captures `this`, which is why the destructor must replace it before the dialog
  // goes.
  input_.SetReceiver([this](uint32_t message) { Receive(message); });
  ShowAssignments();
  // No press can arrive while no input is open, so learning would wait for ever.
  const bool canLearn = !input_.OpenPort().empty();
  // LearnSelected checks this enabled state, so with no open port a selection change only stops
  // learning.
  learnButton->setEnabled(canLearn);
  Status->setText(canLearn ? QStringLiteral("Select an action, then press the key, pad, pedal or "
                                            "button that should start it.")
                           : QStringLiteral("No control input is open: choose the port of your "
                                            "keyboard or pedal in Settings > Control input first, "
                                            "then learn here."));
}

// Stopping first leaves no action waiting once the program's receiver takes the presses again.
RemoteLearnDialog::~RemoteLearnDialog() {
  controls_.StopLearning();
  input_.SetReceiver(programReceiver_);
}

int RemoteLearnDialog::SelectedRow() const {
  // The keyboard's current row counts as chosen: Enter learns for it without a selection.
  const QList<QTableWidgetItem*> selected = Actions->selectedItems();
  // Gives -1 when no row is selected or current, which every caller treats as nothing chosen.
  return selected.isEmpty() ? Actions->currentRow() : selected.front()->row();
}

void RemoteLearnDialog::LearnSelected() {
  const int row = SelectedRow();
  if (row < 0 || !learnButton->isEnabled()) {
    // Leaving no row selected, or being unable to learn, also ends any learning already waiting.
    controls_.StopLearning();
    return;
  }
  controls_.StartLearning(kRemoteActions[static_cast<size_t>(row)].action);
  Status->setText(QStringLiteral("Press the control for \"%1\" now.").arg(ActionCaption(row)));
}

void RemoteLearnDialog::ClearSelected() {
  const int row = SelectedRow();
  if (row < 0) return;
  // Learning stops first, so a press that follows does not give the cleared action a control
  // again.
  controls_.StopLearning();
  controls_.Clear(kRemoteActions[static_cast<size_t>(row)].action);
  ShowAssignments();
  Status->setText(QStringLiteral("\"%1\" has no control now.").arg(ActionCaption(row)));
}

void RemoteLearnDialog::Receive(uint32_t message) {
  // Read before the press is handled, since handling it may end learning and lose which action was
  // waiting.
  const std::optional<RemoteAction> waiting = controls_.Learning();
  // In this dialog a press teaches or tells, and never plays.
  const std::optional<RemoteAction> starts = controls_.Receive(message);
  // Learning that was waiting and has now ended means this press was taken for that action.
  if (waiting && !controls_.Learning()) {
    ShowAssignments();
    // The assignment is read back from the controls, which may still hold none for the action.
    const auto control = controls_.Assigned(*waiting);
    Status->setText(QStringLiteral("\"%1\" now starts with %2.")
                        .arg(ActionCaption(static_cast<int>(*waiting)),
                             control ? ToQString(control->Caption()) : kNone));
  } else if (starts) {
    Status->setText(QStringLiteral("That control starts \"%1\".")
                        .arg(ActionCaption(static_cast<int>(*starts))));
  }
}

// Reads every action's control afresh, so it serves both the first fill and each change after a
// learn or clear.
void RemoteLearnDialog::ShowAssignments() {
  for (int row = 0; row < Actions->rowCount(); ++row) {
    const auto control = controls_.Assigned(kRemoteActions[static_cast<size_t>(row)].action);
    const QString text = control ? ToQString(control->Caption()) : kNone;
    // Changed in place: a new item would drop the selection and start learning again.
    if (QTableWidgetItem* item = Actions->item(row, 1))
      item->setText(text);
    else
      Actions->setItem(row, 1, new QTableWidgetItem(text));
  }
}

// Delete and Backspace clear the selected row's control; other keys go to QDialog, where Enter
// presses the default Learn button.
void RemoteLearnDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
    ClearSelected();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vamplet
