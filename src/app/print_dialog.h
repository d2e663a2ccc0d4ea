// The dialog of File > Print... and File > Export PDF...: what to print, transposed or as
// written, on which paper.
#pragma once

#include <QDialog>
#include <optional>

#include "interchange/printout.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QListWidget;

namespace vamplet {

class PrintDialog : public QDialog {
  Q_OBJECT

 public:
  // `transpose`: the transposition that plays, offered when it is not 0.
  PrintDialog(QWidget* parent, const SongCollection& songs, const SetList& setList, int transpose,
              const QString& title);
  PrintRequest request() const;
  // Shows the dialog modally; nothing when it was cancelled.
  static std::optional<PrintRequest> Ask(QWidget* parent, const SongCollection& songs,
                                         const SetList& setList, int transpose,
                                         const QString& title);

  QButtonGroup* Scope;  // ids: the values of PrintScope
  QListWidget* Songs;   // the songs to choose from, each with its song number as data
  QCheckBox* AsPlayed;
  QComboBox* Paper;

 private:
  int transpose_;
};

}  // namespace vamplet
