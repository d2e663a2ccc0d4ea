// The song selection dialog: its controls at their designed places, the sorted list, centring
// and the picks.
#include "app/select_dialog.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <cmath>

#include "app/twips.h"
#include "songs/song_editor.h"

namespace vamplet {

namespace {

QFont ControlFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8.25);
  font.setBold(true);
  return font;
}

}  // namespace

SelectDialog::SelectDialog(SongCollection& songs, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      songs_(songs),
      mainWindow_(mainWindow) {
  setWindowTitle(QStringLiteral("Select song"));
  setModal(true);
  setSizeGripEnabled(false);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  // The designed sizes are taken as the inside of the dialog, so the OK button stays whole
  // whatever frame the window manager adds.
  setFixedSize(Layout::SelectDialog(*this));

  // The find box takes the top of the list's place.
  FindBox = new QLineEdit(this);
  FindBox->setObjectName(QStringLiteral("FindBox"));
  FindBox->setGeometry(Layout::SelectDialogPlace(*this, Layout::SelectDialogItem::FindBox));
  FindBox->setFont(ControlFont());
  FindBox->setPlaceholderText(QStringLiteral("Type to find a title"));
  FindBox->setAccessibleName(QStringLiteral("Find a title"));
  FindBox->setClearButtonEnabled(true);
  FindBox->installEventFilter(this);

  SongList = new QListWidget(this);
  SongList->setObjectName(QStringLiteral("SongList"));
  SongList->setGeometry(Layout::SelectDialogPlace(*this, Layout::SelectDialogItem::SongList));
  SongList->setFont(ControlFont());
  SongList->setSelectionMode(QAbstractItemView::SingleSelection);
  SongList->setAccessibleName(QStringLiteral("Songs"));
  // One line per title: the list lays out tens of thousands of entries without measuring each.
  SongList->setUniformItemSizes(true);
  SongList->installEventFilter(this);
  setTabOrder(FindBox, SongList);

  exitButton = new QPushButton(QStringLiteral("OK"), this);
  exitButton->setObjectName(QStringLiteral("exitButton"));
  exitButton->setGeometry(Layout::SelectDialogPlace(*this, Layout::SelectDialogItem::ExitButton));
  exitButton->setFont(ControlFont());
  // OK is no default button: Qt would otherwise make it one when the dialog shows, and
  // Enter in the list would close the dialog.
  exitButton->setAutoDefault(false);
  exitButton->setDefault(false);

  // A selection made with the keyboard picks the song just as a click does. Selection,
  // not the current row: focus alone makes a row current without the user choosing it.
  connect(SongList, &QListWidget::itemSelectionChanged, this, [this] { ChooseSelectedSong(); });
  connect(SongList, &QListWidget::itemDoubleClicked, this, [this] { ChooseAndClose(); });
  connect(exitButton, &QPushButton::clicked, this, [this] { AcceptChoice(); });
  connect(FindBox, &QLineEdit::textChanged, this, [this](const QString& text) { Filter(text); });

  FillList();
}

void SelectDialog::ShowSongList(std::unique_ptr<SelectDialog>& dialog, SongCollection& songs,
                                QWidget* mainWindow) {
  if (!dialog) dialog = std::make_unique<SelectDialog>(songs, mainWindow);
  dialog->exec();
  songs.ShowSong();
}

void SelectDialog::FillList() {
  const std::vector<SongListEntry> entries = SongEditor(songs_).BuildSongList();
  for (const SongListEntry& entry : entries) {
    auto* item = new QListWidgetItem(QString::fromStdU32String(entry.Title), SongList);
    item->setData(Qt::UserRole, static_cast<int>(entry.Index));
  }
}

void SelectDialog::Activate() {
  songAtOpen_ = songs_.CurrentSong;
  {
    // Every opening starts with the whole list.
    const QSignalBlocker quiet(FindBox);
    FindBox->clear();
    Filter(QString());
  }
  FindBox->setFocus();
  if (mainWindow_ != nullptr) {
    const QRect main = mainWindow_->frameGeometry();
    const QRect self = frameGeometry();
    const int top =
        static_cast<int>(std::lround(main.top() + main.height() / 2.0 - self.height() / 2.0));
    const int left =
        static_cast<int>(std::lround(main.left() + main.width() / 2.0 - self.width() / 2.0));
    move(left, top);
  }
  const int current = songs_.CurrentSong;
  if (current < 0 || current >= static_cast<int>(songs_.Songs.size())) return;
  const int row = songs_.Songs[current].ListIndex;
  if (row < 0 || row >= SongList->count()) return;
  {
    const QSignalBlocker quiet(SongList);
    SongList->setCurrentRow(row);
  }
  ChooseSelectedSong();
}

void SelectDialog::ChooseSelectedSong() {
  const QList<QListWidgetItem*> selected = SongList->selectedItems();
  if (selected.isEmpty()) return;
  const int index = selected.front()->data(Qt::UserRole).toInt();
  if (index < 1 || index > songs_.SongCount) return;
  songs_.CurrentSong = static_cast<int16_t>(index);
}

void SelectDialog::ChooseAndClose() {
  ChooseSelectedSong();
  done(QDialog::Accepted);
}

void SelectDialog::AcceptChoice() { done(QDialog::Accepted); }

void SelectDialog::reject() {
  songs_.CurrentSong = songAtOpen_;
  QDialog::reject();
}

void SelectDialog::Filter(const QString& text) {
  const QString wanted = text.trimmed();
  SongList->setUpdatesEnabled(false);
  for (int row = 0, count = SongList->count(); row < count; ++row) {
    const bool shown =
        wanted.isEmpty() || SongList->item(row)->text().contains(wanted, Qt::CaseInsensitive);
    if (SongList->isRowHidden(row) == shown) SongList->setRowHidden(row, !shown);
  }
  SongList->setUpdatesEnabled(true);
  if (!wanted.isEmpty()) SelectVisibleRow();
}

void SelectDialog::SelectVisibleRow() {
  int row = SongList->currentRow();
  if (row < 0 || SongList->isRowHidden(row)) {
    row = 0;
    while (row < SongList->count() && SongList->isRowHidden(row)) ++row;
    if (row == SongList->count()) {
      // Nothing to take: OK and Enter keep the song of the opening.
      SongList->clearSelection();
      songs_.CurrentSong = songAtOpen_;
      return;
    }
  }
  SongList->setCurrentRow(row);
  SongList->scrollToItem(SongList->item(row));
}

void SelectDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter takes the highlighted song, also when the focus is on OK.
    ChooseAndClose();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool SelectDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (watched == SongList && key->key() == Qt::Key_Space && plain) {
    ChooseAndClose();
    return true;
  }
  // From the find box the keys that move in the list move in it, so typing, the arrows and
  // Enter find and take a song without a change of focus.
  if (watched == FindBox) {
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: QCoreApplication::sendEvent(SongList, event); return true;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SelectDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Activate();
}

}  // namespace vamplet
