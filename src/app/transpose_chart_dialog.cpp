// The transpose chart dialog: a spin box, two radio buttons, OK and Cancel.
#include "app/transpose_chart_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/qt_text.h"

namespace vamplet {

// Builds the widgets, then calls FollowKey before laying them out, so the label and the radio
// buttons already match the starting value of 1 when the dialog first shows.
TransposeChartDialog::TransposeChartDialog(QWidget* parent, Key key) : QDialog(parent), key_(key) {
  setWindowTitle(QStringLiteral("Transpose chart"));
  setAccessibleName(windowTitle());
  Semitones = new QSpinBox(this);
  Semitones->setObjectName(QStringLiteral("Semitones"));
  // Twelve semitones give the chart back; eleven either way reach every key.
  Semitones->setRange(-11, 11);
  Semitones->setValue(1);
  Semitones->setAccessibleName(QStringLiteral("Semitones"));
  Semitones->setAccessibleDescription(
      QStringLiteral("How far every chord of the chart moves; below 0 moves it down."));
  Sharps = new QRadioButton(QStringLiteral("S&harps (C#, F#)"), this);
  Flats = new QRadioButton(QStringLiteral("&Flats (Db, Gb)"), this);
  Sharps->setAccessibleName(QStringLiteral("Write black keys with sharps"));
  Flats->setAccessibleName(QStringLiteral("Write black keys with flats"));

  NewKey = new QLabel(this);
  NewKey->setObjectName(QStringLiteral("NewKey"));
  // Each change of the spin box runs FollowKey, which checks the radio button again, so a sharps
  // or flats choice the player made by hand is replaced whenever the semitones change.
  connect(Semitones, &QSpinBox::valueChanged, this, &TransposeChartDialog::FollowKey);
  FollowKey();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Semitones:"), Semitones);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(NewKey);
  layout->addWidget(Sharps);
  layout->addWidget(Flats);
  layout->addWidget(buttons);
}

// Shifts the tonic by the spin box's value, keeps major or minor, and takes the accidentals of the
// new key's signature. Both radio buttons share the dialog as parent, so checking one unchecks the
// other.
void TransposeChartDialog::FollowKey() {
  const int semitones = Semitones->value();
  const Key moved{ShiftRoot(key_.tonic, semitones), key_.minor};
  const bool flats = KeyAccidentals(moved) == Accidentals::Flats;
  NewKey->setText(QStringLiteral("The song moves from %1 to %2, whose key signature has %3.")
                      .arg(ToQString(KeyName(key_)), ToQString(KeyName(moved)),
                           flats ? QStringLiteral("flats") : QStringLiteral("sharps")));
  (flats ? Flats : Sharps)->setChecked(true);
}

// Flats when its button is checked, otherwise Sharps, so the result names one accidental even if
// neither button were checked.
TransposeChartDialog::Choice TransposeChartDialog::choice() const {
  return {Semitones->value(), Flats->isChecked() ? Accidentals::Flats : Accidentals::Sharps};
}

// The dialog lives on the stack for one modal run. Cancel, Escape and closing the window all give
// something other than Accepted, so they give nullopt.
std::optional<TransposeChartDialog::Choice> TransposeChartDialog::Ask(QWidget* parent, Key key) {
  TransposeChartDialog dialog(parent, key);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.choice();
}

}  // namespace vamplet
