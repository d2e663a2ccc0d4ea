// The set list dialog: two lists, the buttons between them, the next-song option, OK, Cancel.
#include "app/set_list_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "songs/song_editor.h"

namespace vamplet {

namespace {

// The object name and the accessible name are the same string; the description tells screen reader
// users which keys work in the list.
QListWidget* NewList(QWidget* parent, const QString& name, const QString& description) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setAccessibleName(name);
  list->setAccessibleDescription(description);
  return list;
}

QPushButton* NewButton(QWidget* parent, const QString& caption, const QString& name) {
  auto* button = new QPushButton(caption, parent);
  button->setAccessibleName(name);
  // Without auto-default, a button that had the focus does not become the dialog's default and
  // take Enter from the Ok button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

SetListDialog::SetListDialog(Engine& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("Set list"));
  setAccessibleName(windowTitle());

  Songs = NewList(this, QStringLiteral("Songs"),
                  QStringLiteral("The songs of the chord file; Enter adds the selected ones to "
                                 "the set list."));
  Songs->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Rows follow the order of app.SongList() and keep only the title text; Titles() later hands
  // back titles, not indexes.
  for (const SongListEntry& entry : app.SongList())
    Songs->addItem(ToQString(entry.Title));

  Entries = NewList(this, QStringLiteral("Set list"),
                    QStringLiteral("The songs in playing order; drag them, or use Ctrl+Up and "
                                   "Ctrl+Down, to reorder, and Delete to remove one."));
  // Drags only reorder within the set list; items dragged in from the song list are not accepted.
  Entries->setDragDropMode(QAbstractItemView::InternalMove);
  Entries->setDefaultDropAction(Qt::MoveAction);
  // The dialog works on copies of the titles; the engine's set list changes only when Store runs.
  for (const Text& title : app.setList().titles()) Entries->addItem(ToQString(title));

  addButton = NewButton(this, QStringLiteral("&Add >"), QStringLiteral("Add to the set list"));
  removeButton =
      NewButton(this, QStringLiteral("&Remove"), QStringLiteral("Remove from the set list"));
  upButton = NewButton(this, QStringLiteral("Move &up"), QStringLiteral("Move up"));
  downButton = NewButton(this, QStringLiteral("Move &down"), QStringLiteral("Move down"));
  connect(addButton, &QPushButton::clicked, this, &SetListDialog::AddSelected);
  connect(removeButton, &QPushButton::clicked, this, &SetListDialog::RemoveSelected);
  connect(upButton, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(downButton, &QPushButton::clicked, this, [this] { MoveSelected(+1); });
  // The filter sees key presses before the lists do, which lets Enter, Delete and Ctrl+arrows act
  // on the lists instead of their default handling.
  Songs->installEventFilter(this);
  Entries->installEventFilter(this);

  PlayNext = new QCheckBox(QStringLiteral("&Play the next song when one ends"), this);
  PlayNext->setAccessibleName(QStringLiteral("Play the next song when one ends"));
  PlayNext->setChecked(app.preferences().playNextSong);
  PauseBeats = new QSpinBox(this);
  PauseBeats->setObjectName(QStringLiteral("Pause"));
  PauseBeats->setAccessibleName(QStringLiteral("Pause before the next song, in beats"));
  PauseBeats->setRange(0, kMaxNextSongPauseBeats);
  PauseBeats->setValue(app.preferences().nextSongPauseBeats);
  PauseBeats->setSuffix(QStringLiteral(" beats"));
  auto* pauseLabel = new QLabel(QStringLiteral("Pa&use before it:"), this);
  // The buddy makes Alt+U put the focus in the spin box.
  pauseLabel->setBuddy(PauseBeats);

  auto* songsLabel = new QLabel(QStringLiteral("&Songs:"), this);
  songsLabel->setBuddy(Songs);
  auto* entriesLabel = new QLabel(QStringLiteral("Se&t list:"), this);
  entriesLabel->setBuddy(Entries);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* middle = new QVBoxLayout;
  // The stretches above and below centre the four buttons between the lists.
  middle->addStretch();
  for (QPushButton* button : {addButton, removeButton, upButton, downButton})
    middle->addWidget(button);
  middle->addStretch();
  auto* grid = new QGridLayout(this);
  grid->addWidget(songsLabel, 0, 0);
  grid->addWidget(entriesLabel, 0, 2);
  grid->addWidget(Songs, 1, 0);
  grid->addLayout(middle, 1, 1);
  grid->addWidget(Entries, 1, 2);
  grid->addWidget(PlayNext, 2, 0, 1, 3);
  auto* pause = new QHBoxLayout;
  pause->addWidget(pauseLabel);
  pause->addWidget(PauseBeats);
  pause->addStretch();
  grid->addLayout(pause, 3, 0, 1, 3);
  grid->addWidget(buttons, 4, 0, 1, 3);
}

void SetListDialog::AddSelected() {
  // New entries go after the selected entry, or at the end.
  int row = Entries->currentRow() >= 0 ? Entries->currentRow() + 1 : Entries->count();
  for (int i = 0; i < Songs->count(); ++i) {
    if (!Songs->item(i)->isSelected()) continue;
    Entries->insertItem(row, Songs->item(i)->text());
    Entries->setCurrentRow(row++);
  }
}

void SetListDialog::RemoveSelected() {
  const int row = Entries->currentRow();
  if (row < 0) return;
  delete Entries->takeItem(row);
  // Removing row 3 of 4 leaves three entries with row 2 current; an emptied list keeps no current
  // row.
  if (Entries->count() > 0) Entries->setCurrentRow(std::min(row, Entries->count() - 1));
}

void SetListDialog::MoveSelected(int direction) {
  const int row = Entries->currentRow();
  const int to = row + direction;
  // A move past either end, or with no current entry, does nothing.
  if (row < 0 || to < 0 || to >= Entries->count()) return;
  // After takeItem the list is one shorter, yet `to` still lands next to the old neighbour: moving
  // row 1 down inserts at 2, after the entry that was at row 2.
  Entries->insertItem(to, Entries->takeItem(row));
  Entries->setCurrentRow(to);
}

std::vector<Text> SetListDialog::Titles() const {
  std::vector<Text> titles;
  for (int i = 0; i < Entries->count(); ++i)
    titles.push_back(FromQString(Entries->item(i)->text()));
  return titles;
}

void SetListDialog::Store() {
  // The option and the pause go in through the engine's preferences first, then the set list
  // replaces the engine's one.
  app_.ChangePreferences([this](Preferences& preferences) {
    preferences.playNextSong = PlayNext->isChecked();
    preferences.nextSongPauseBeats = PauseBeats->value();
  });
  app_.ChangeSetList(Titles());
}

void SetListDialog::Edit(Engine& app, QWidget* parent) {
  SetListDialog dialog(app, parent);
  // Cancel, Escape or closing the window ends without Store, so every change made in the dialog is
  // dropped.
  if (dialog.exec() == QDialog::Accepted) dialog.Store();
}

bool SetListDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Consumed here so Enter in the song list adds songs rather than pressing Ok.
  if (watched == Songs && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    AddSelected();
    return true;
  }
  if (watched == Entries && key->key() == Qt::Key_Delete) {
    RemoveSelected();
    return true;
  }
  // Control must be the only modifier; Ctrl+Shift+Up and plain arrows reach the list and just move
  // its current row.
  if (watched == Entries && key->modifiers() == Qt::ControlModifier &&
      (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
    MoveSelected(key->key() == Qt::Key_Up ? -1 : +1);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vamplet
