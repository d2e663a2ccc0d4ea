// The dialog of Song > Set list...: the songs of the collection, the set list in playing
// order, and the option to play the next song when one ends.
#pragma once

#include <QDialog>
#include <vector>

#include "core/text.h"
#include "engine/engine.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace vamplet {

// Keys: in the song list Enter adds the selected songs; in the set list Delete removes the
// selected entry and Ctrl+Up / Ctrl+Down move it. Entries can also be dragged into order.
class SetListDialog : public QDialog {
  Q_OBJECT

 public:
  SetListDialog(Engine& app, QWidget* parent);

  // Shows the dialog modally; on OK the set list and the option are kept. The set list file
  // is written with the chord file's next save.
  static void Edit(Engine& app, QWidget* parent);

  void AddSelected();
  void RemoveSelected();
  void MoveSelected(int direction);
  std::vector<Text> Titles() const;
  // Keeps the set list and the option.
  void Store();

  QListWidget* Songs;
  QListWidget* Entries;
  QPushButton* addButton;
  QPushButton* removeButton;
  QPushButton* upButton;
  QPushButton* downButton;
  QCheckBox* PlayNext;
  QSpinBox* PauseBeats;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Engine& app_;
};

}  // namespace vamplet
