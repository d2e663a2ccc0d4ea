// The recovery dialog: a list of the left-over collections, a preview, and four buttons.
#include "app/recovery_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "engine/recovery_preview.h"

namespace vamplet {

// Both references are kept, so the commands and the store must outlive the dialog; `entries`
// becomes the dialog's own list, whose order is the list's row order.
RecoveryDialog::RecoveryDialog(RecoveryCommands& commands, const RecoveryStore& store,
                               std::vector<RecoveryEntry> entries, QWidget* parent)
    : QDialog(parent), commands_(commands), store_(store), entries_(std::move(entries)) {
  setWindowTitle(QStringLiteral("Recover unsaved changes"));
  setAccessibleName(windowTitle());
  auto* intro = new QLabel(
      QStringLiteral("Vamplet ended without saving these changes. Restore one to go on with it, "
                     "save it as a chord file of its own, or discard it. Nothing is deleted "
                     "until you choose."),
      this);
  intro->setWordWrap(true);

  List = new QTreeWidget(this);
  List->setObjectName(QStringLiteral("RecoveryList"));
  // Two collections of chord files of the same name, or of the same file from two copies
  // of the program, differ in the folder or in when their copy started.
  List->setHeaderLabels({QStringLiteral("Chord file"), QStringLiteral("Copy started"),
                         QStringLiteral("Last autosave"), QStringLiteral("Songs")});
  List->setRootIsDecorated(false);
  List->setAccessibleName(QStringLiteral("Unsaved collections"));
  List->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

  Preview = new QPlainTextEdit(this);
  Preview->setObjectName(QStringLiteral("RecoveryPreview"));
  Preview->setReadOnly(true);
  Preview->setAccessibleName(QStringLiteral("What differs from the chord file on disk"));

  RestoreButton = new QPushButton(QStringLiteral("&Restore"), this);
  SaveAsButton = new QPushButton(QStringLiteral("&Save As\u2026"), this);
  DiscardButton = new QPushButton(QStringLiteral("&Discard"), this);
  LaterButton = new QPushButton(QStringLiteral("Decide &later"), this);
  // Enter restores the selected collection, as no list row takes Enter for itself.
  RestoreButton->setDefault(true);
  RestoreButton->setToolTip(QStringLiteral(
      "Open it in place of the chord file, marked as changed: a save writes it there"));
  SaveAsButton->setToolTip(QStringLiteral("Write it to a chord file of its own"));
  DiscardButton->setToolTip(QStringLiteral("Delete it for good"));
  LaterButton->setToolTip(QStringLiteral("Keep them all; the next start asks again"));

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {RestoreButton, SaveAsButton, DiscardButton})
    buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(LaterButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(List, 1);
  layout->addWidget(Preview, 1);
  layout->addLayout(buttons);
  resize(620, 440);

  // A change of row refreshes the preview and the buttons' enabled state together.
  connect(List, &QTreeWidget::currentItemChanged, this, [this] { showPreview(); });
  // Restore closes the dialog when it succeeds; Save As and Discard reload what is left and close
  // only once nothing is.
  connect(RestoreButton, &QPushButton::clicked, this,
          [this] { choose(&RecoveryCommands::Restore, true); });
  connect(SaveAsButton, &QPushButton::clicked, this,
          [this] { choose(&RecoveryCommands::SaveAs, false); });
  connect(DiscardButton, &QPushButton::clicked, this,
          [this] { choose(&RecoveryCommands::Discard, false); });
  // Decide later touches nothing, so the store keeps every collection for the next start.
  connect(LaterButton, &QPushButton::clicked, this, &QDialog::reject);
  // Filled last, after the connections, so choosing the first row already shows its preview.
  fillList();
}

// Rows are made in the order of `entries_`, which `selected()` relies on to map a row back to its
// entry; the clear keeps a refill after a choice from adding rows twice.
void RecoveryDialog::fillList() {
  List->clear();
  for (const RecoveryEntry& entry : entries_) {
    const RecoveryPreview preview = PreviewRecovery(entry);
    // A start time of 0 is shown as "unknown" instead of being formatted as a time.
    auto* item = new QTreeWidgetItem(
        List, {ToQString(entry.Where()),
               entry.started == 0 ? QStringLiteral("unknown")
                                  : ToQString(RecoveryTimeText(entry.started)),
               ToQString(RecoveryTimeText(entry.written)), QString::number(preview.songs)});
    item->setToolTip(0, item->text(0));
  }
  // With no entries no row becomes current, and the call below clears the preview and disables the
  // buttons.
  if (List->topLevelItemCount() > 0) List->setCurrentItem(List->topLevelItem(0));
  // Called directly as well, since no change of current row is signalled when the list is empty.
  showPreview();
}

const RecoveryEntry* RecoveryDialog::selected() const {
  // The index is -1 when there is no current item, which gives null; the upper bound guards a list
  // longer than `entries_`.
  const int row = List->indexOfTopLevelItem(List->currentItem());
  return row >= 0 && row < static_cast<int>(entries_.size()) ? &entries_[static_cast<size_t>(row)]
                                                             : nullptr;
}

void RecoveryDialog::showPreview() {
  const RecoveryEntry* entry = selected();
  for (QPushButton* button : {RestoreButton, SaveAsButton, DiscardButton})
    button->setEnabled(entry != nullptr);
  if (entry == nullptr) {
    Preview->clear();
    return;
  }
  QStringList lines;
  // A collection kept by a failed save says so above its differences.
  if (entry->kind == RecoveryKind::FailedSave)
    lines << QStringLiteral("Kept when saving the chord file failed.");
  for (const Text& line : PreviewRecovery(*entry).lines) lines << ToQString(line);
  // A blank line separates the differences from the recovery file's path and the process that left
  // it.
  lines << QString()
        << QStringLiteral("Recovery file: %1 (left by process %2)")
               .arg(ToQString(entry->path))
               .arg(entry->pid);
  Preview->setPlainText(lines.join(QLatin1Char('\n')));
}

// `command` is a member of RecoveryCommands, so one method serves all three buttons, e.g. Discard
// passes `&RecoveryCommands::Discard` with `closes` false.
void RecoveryDialog::choose(Outcome (RecoveryCommands::*command)(const RecoveryEntry&),
                            bool closes) {
  const RecoveryEntry* entry = selected();
  if (entry == nullptr) return;
  const Outcome outcome = (commands_.*command)(*entry);
  // Only a failed outcome shows a warning, but any outcome that is not ok returns here and leaves
  // the list as it was.
  if (outcome.failed())
    QMessageBox::warning(this, QStringLiteral("Vamplet"), ToQString(outcome.message()));
  if (!outcome.ok()) return;
  if (closes) {
    accept();
    return;
  }
  // The remaining entries are read back from the store, not edited here, so the list shows what
  // the store actually still holds.
  entries_ = store_.Left();
  if (entries_.empty()) {
    accept();
    return;
  }
  fillList();
}

// `entries` is copied into the dialog; the dialog's result is not used, since each choice has
// already acted on the store.
void RecoveryDialog::Offer(RecoveryCommands& commands, const RecoveryStore& store,
                           const std::vector<RecoveryEntry>& entries, QWidget* parent) {
  RecoveryDialog dialog(commands, store, entries, parent);
  dialog.exec();
}

}  // namespace vamplet
