// The start-up's dialog "Recover unsaved changes": each collection that a copy of the program
// left unsaved, with what it changes, and Restore, Save As..., Discard or Decide later.
#pragma once

#include <QDialog>
#include <vector>

#include "chordfile/recovery_store.h"
#include "engine/recovery_commands.h"

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace vamplet {

class RecoveryDialog : public QDialog {
  Q_OBJECT

 public:
  RecoveryDialog(RecoveryCommands& commands, const RecoveryStore& store,
                 std::vector<RecoveryEntry> entries, QWidget* parent);
  // Shows the dialog modally until a collection is restored, every one is decided, or the
  // user decides later; what is left stays for the next start.
  static void Offer(RecoveryCommands& commands, const RecoveryStore& store,
                    const std::vector<RecoveryEntry>& entries, QWidget* parent);

  QTreeWidget* List;
  QPlainTextEdit* Preview;
  QPushButton* RestoreButton;
  QPushButton* SaveAsButton;
  QPushButton* DiscardButton;
  QPushButton* LaterButton;

 private:
  void fillList();
  void showPreview();
  const RecoveryEntry* selected() const;
  // Runs a choice on the selected collection; a failure is shown and changes nothing.
  void choose(Outcome (RecoveryCommands::*command)(const RecoveryEntry&), bool closes);

  RecoveryCommands& commands_;
  const RecoveryStore& store_;
  std::vector<RecoveryEntry> entries_;
};

}  // namespace vamplet
