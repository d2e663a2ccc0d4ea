// The dialog of Song > Transpose chart...: how many semitones, and sharps or flats.
#pragma once

#include <QDialog>
#include <optional>

#include "chords/chart_transposer.h"

class QLabel;
class QRadioButton;
class QSpinBox;

namespace vamplet {

class TransposeChartDialog : public QDialog {
  Q_OBJECT

 public:
  struct Choice {
    int semitones = 0;
    Accidentals accidentals = Accidentals::Sharps;
  };

  // `key`: the song's key; as the semitones change, the dialog names the key the chart moves
  // to and chooses the accidentals that key writes, which the player may still change.
  TransposeChartDialog(QWidget* parent, Key key);
  Choice choice() const;
  // Shows the dialog modally; nothing when it was cancelled.
  static std::optional<Choice> Ask(QWidget* parent, Key key);

  QSpinBox* Semitones;
  QRadioButton* Sharps;
  QRadioButton* Flats;
  QLabel* NewKey;

 private:
  void FollowKey();

  Key key_;
};

}  // namespace vamplet
