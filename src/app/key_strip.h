// The strip "Keyboard" across the main window's top: song fields, tempo and beats, Play and
// Title, the option check boxes and the on-screen keyboard with its chord markers.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <map>

#include "app/keyboard_layout.h"
#include "app/twips.h"
#include "app/value_label.h"
#include "chords/key_markers.h"
#include "player/keyboard_clock_display.h"

namespace vamplet {

class KeyStrip : public QFrame, public KeyMarkers, public KeyboardClockDisplay {
  Q_OBJECT

 public:
  explicit KeyStrip(TwipScale scale, QWidget* parent = nullptr);

  // Start-up: the markers 1..4 as copies of marker 0, all green; then the keys, black keys
  // first, each built from the template.
  void BuildKeyboard();

  void ShowActiveKey(int16_t note, int16_t marker) override;
  void HideMarkers() override;

  QSize minimumSizeHint() const override;

  QLabel* Key(int note) const;  // nullptr before the keyboard is built
  QLabel* KeyActive(int marker) const { return keyActive_[marker]; }

  QPushButton* titleButton;
  QLineEdit* Title;
  QLineEdit* Composer;
  QLineEdit* Style;
  QLineEdit* Info;
  QPushButton* playButton;
  ValueLabel* Tempo;
  ValueLabel* Beats;
  QCheckBox* Chords;
  QCheckBox* Repeat;
  QCheckBox* Intro;
  QCheckBox* Fill;
  // The transposition while it is not 0, such as "+2" in large type, beside the strip: a
  // child of the strip's parent, which lays it out.
  QLabel* Transposition;

  void ShowTranspose(int semitones);
  // Beside the tempo while following the keyboard: its measured tempo, or that it waits.
  QLabel* KeyboardClock;
  void ShowKeyboardClock(const KeyboardClockReading& reading) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* AddLabel(const QString& caption, Layout::StripItem place);
  QLineEdit* AddBox(const QString& field, Layout::StripItem place);
  QCheckBox* AddCheckBox(const QString& caption, Layout::StripItem place, bool checked);
  ValueLabel* AddValueLabel(const QString& field, int minimum, int maximum, Layout::StripItem place,
                            const QString& toolTip);
  QLabel* NewKey(const QRect& place, const QColor& colour);

  TwipScale scale_;
  QWidget* inside_;
  QLabel* keyTemplate_;
  std::array<QLabel*, kMarkerCount> keyActive_{};
  std::map<int, QLabel*> keys_;
};

}  // namespace vamplet
