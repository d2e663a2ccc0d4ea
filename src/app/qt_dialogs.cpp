// The dialog seam over QMessageBox, the override cursor and QFileDialog.
#include "app/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/qt_text.h"
#include "app/report_dialog.h"

namespace vamplet {

QtDialogs::~QtDialogs() {
  if (hourglass_) QApplication::restoreOverrideCursor();
}

QWidget* QtDialogs::Parent() const { return parent_ ? parent_ : QApplication::activeWindow(); }

namespace {

QMessageBox::Icon QtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MsgAnswer QtDialogs::MessageBox(const Text& text, const Text& caption, MsgButtons buttons,
                                MsgIcon icon) {
  const QMessageBox::Icon qtIcon = QtIcon(icon);
  QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
  if (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo)
    qtButtons = QMessageBox::Yes | QMessageBox::No;
  if (buttons == MsgButtons::YesNoCancel)
    qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  QMessageBox box(qtIcon, ToQString(caption.empty() ? kAppCaption : caption), ToQString(text),
                  qtButtons, Parent());
  if (buttons == MsgButtons::YesNoDefaultNo) {
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
  }
  // A box asked for while the hourglass is on must still show the arrow.
  const bool busy = hourglass_;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int answer = box.exec();
  if (busy) QApplication::restoreOverrideCursor();
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  if (answer == QMessageBox::Yes) return MsgAnswer::Yes;
  // Escape and the close box answer Cancel where it is offered, else No.
  if (buttons == MsgButtons::YesNoCancel && answer != QMessageBox::No) return MsgAnswer::Cancel;
  return MsgAnswer::No;
}

void QtDialogs::ReportBox(const Text& text, const Text& details, const Text& caption) {
  ReportDialog box(ToQString(caption.empty() ? kAppCaption : caption), ToQString(text),
                   ToQString(details), Parent());
  const bool busy = hourglass_;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  if (busy) QApplication::restoreOverrideCursor();
}

int QtDialogs::Choose(const Text& text, const Text& caption, const std::vector<Text>& buttons,
                      MsgIcon icon) {
  QMessageBox box(QtIcon(icon), ToQString(caption.empty() ? kAppCaption : caption), ToQString(text),
                  QMessageBox::NoButton, Parent());
  std::vector<QPushButton*> pushButtons;
  for (const Text& button : buttons)
    pushButtons.push_back(box.addButton(ToQString(button), QMessageBox::AcceptRole));
  if (pushButtons.empty()) return -1;
  box.setDefaultButton(pushButtons.front());
  box.setEscapeButton(pushButtons.back());
  const bool busy = hourglass_;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  if (busy) QApplication::restoreOverrideCursor();
  for (size_t i = 0; i < pushButtons.size(); ++i)
    if (box.clickedButton() == pushButtons[i]) return static_cast<int>(i);
  return static_cast<int>(pushButtons.size()) - 1;
}

void QtDialogs::SetHourglass(bool on) {
  if (on == hourglass_) return;
  hourglass_ = on;
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

QStringList QtDialogs::NameFilters(const Text& filter) {
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    // The description is shown as it is; Qt takes the patterns from the last parentheses.
    filters << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
  }
  return filters;
}

namespace {

// The 1-based entry of `filters` chosen in `dialog`; with the details hidden it names the
// entry by its description alone.
int ChosenFilter(const QFileDialog& dialog, const QStringList& filters) {
  const QString chosen = dialog.selectedNameFilter();
  for (qsizetype i = 0; i < filters.size(); ++i) {
    if (filters[i] == chosen || filters[i].startsWith(chosen + QStringLiteral(" (")))
      return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace

std::optional<Text> QtDialogs::FileDialog(FileDialogMode mode, const Text& initialDir,
                                          const Text& filter, int filterIndex, const Text& title,
                                          int* chosenFilter) {
  QFileDialog dialog(Parent(), ToQString(title), ToQString(initialDir));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(mode == FileDialogMode::Save ? QFileDialog::AcceptSave
                                                    : QFileDialog::AcceptOpen);
  // A typed name that does not exist reaches the open command, which says it was not found.
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = NameFilters(filter);
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size())
    dialog.selectNameFilter(filters[filterIndex - 1]);
  const bool busy = hourglass_;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (busy) QApplication::restoreOverrideCursor();
  if (!accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  if (chosenFilter) *chosenFilter = ChosenFilter(dialog, filters);
  return FromQString(dialog.selectedFiles().constFirst());
}

}  // namespace vamplet
