// The song selection dialog: the titles of the songs, sorted, from which the user picks one.
#pragma once

#include <QDialog>
#include <memory>

#include "songs/song_collection.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vamplet {

// Lifecycle: constructing the dialog loads it and builds its list; hiding it keeps the
// list; deleting it is how its owner discards the list (SongDisplay::DiscardSelectionList).
// The main window is its Qt parent, so whatever holds it must be destroyed before the main
// window's QWidget part: a member of the main window itself, for instance.
// A click or the arrow keys make an entry's song current; OK, a double-click, Enter or Space
// (in the list) close the dialog with it. Escape and the window manager's close request give
// back the song that was current when the dialog opened. Typing into the find box shows only
// the titles that hold the typed text; the arrow keys and Enter work from there too.
class SelectDialog : public QDialog {
  Q_OBJECT

 public:
  SelectDialog(SongCollection& songs, QWidget* mainWindow);

  // What the main window's Title button does: loads the dialog into `dialog` when it is
  // not loaded, shows it modally, then shows the song that is current afterwards. That
  // ShowSong may discard the list (through `dialog`) when the title on display changes.
  static void ShowSongList(std::unique_ptr<SelectDialog>& dialog, SongCollection& songs,
                           QWidget* mainWindow);

  void ChooseSelectedSong();
  void ChooseAndClose();
  void AcceptChoice();
  // Shows only the entries whose titles hold `text`, ignoring case; "" shows all.
  void Filter(const QString& text);

  QLineEdit* FindBox = nullptr;
  QListWidget* SongList = nullptr;
  QPushButton* exitButton = nullptr;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillList();
  void Activate();
  // The selection follows the entry under the keyboard's current row when that is shown,
  // else the first entry shown.
  void SelectVisibleRow();

  SongCollection& songs_;
  QWidget* mainWindow_;
  // The song current when the dialog opened, which Escape gives back.
  int16_t songAtOpen_ = 0;
};

}  // namespace vamplet
