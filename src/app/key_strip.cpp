// The strip "Keyboard": its controls at their designed places, and the keyboard's keys.
#include "app/key_strip.h"

#include <QFont>

#include "app/qt_text.h"
#include "songs/song_ranges.h"

namespace vamplet {

namespace {

// "E 2": a key's name and octave, as the keys and the markers tell assistive technology.
QString KeyName(int note) {
  // Indexed by note modulo 12, starting at C.
  static constexpr const char* kNames[12] = {"C", "C sharp", "D", "D sharp", "E", "F", "F sharp",
                                             "G", "G sharp", "A", "A sharp", "B"};
  // The octave is note / 12 - 1. Note 40 gives index 4, "E", and octave 2, so "E 2"; note 60 gives
  // "C 4".
  return QStringLiteral("%1 %2").arg(QLatin1String(kNames[note % 12])).arg(note / 12 - 1);
}

// Bold at 8.25 points. The families are tried in order, and the style hint picks a sans-serif when
// none of them is installed.
QFont StripFont() {
  QFont font;
  // "MS Sans Serif" is not on this platform; a metric-alike sans-serif stands in for it.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arial")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8.25);
  font.setBold(true);
  return font;
}

// autoFillBackground makes the widget paint its palette's Window colour; without it the colour set
// here would not show.
void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

// Puts each control at the rectangle Layout gives for the scale, inside the fixed strip height.
// The keys, and all markers but the first, are made later by BuildKeyboard.
KeyStrip::KeyStrip(TwipScale scale, QWidget* parent) : QFrame(parent), scale_(scale) {
  setObjectName(QStringLiteral("Keyboard"));
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setFixedHeight(Layout::StripHeight(scale_));
  SetBackground(this, QColor(224, 224, 224));
  setFont(StripFont());
  // The controls live inside the border, which the tall white keys must not paint over.
  inside_ = new QWidget(this);
  // resizeEvent also keeps inside_ on contentsRect, so it never covers the frame line.
  inside_->setGeometry(contentsRect());

  titleButton = new QPushButton(QStringLiteral("Title"), inside_);
  titleButton->setObjectName(QStringLiteral("titleButton"));
  titleButton->setGeometry(Layout::StripPlace(scale_, Layout::StripItem::TitleButton));
  Title = AddBox(QStringLiteral("Title"), Layout::StripItem::TitleBox);
  AddLabel(QStringLiteral("Composer:"), Layout::StripItem::ComposerLabel);
  Composer = AddBox(QStringLiteral("Composer"), Layout::StripItem::ComposerBox);
  AddLabel(QStringLiteral("Style"), Layout::StripItem::StyleLabel);
  Style = AddBox(QStringLiteral("Style"), Layout::StripItem::StyleBox);
  AddLabel(QStringLiteral("Info:"), Layout::StripItem::InfoLabel);
  Info = AddBox(QStringLiteral("Info"), Layout::StripItem::InfoBox);

  playButton = new QPushButton(QStringLiteral("Play"), inside_);
  playButton->setObjectName(QStringLiteral("playButton"));
  playButton->setGeometry(Layout::StripPlace(scale_, Layout::StripItem::PlayButton));
  AddLabel(QStringLiteral("Tempo:"), Layout::StripItem::TempoLabel);
  // The ends of the tempo drag range are passed to the ValueLabel as its minimum and maximum.
  Tempo = AddValueLabel(QStringLiteral("Tempo"), kTempoDragRange.lowest, kTempoDragRange.highest,
                        Layout::StripItem::TempoValue,
                        QStringLiteral("Drag this value up and down with the mouse to change "
                                       "the tempo. Double-click it to type a tempo."));
  AddLabel(QStringLiteral("Beats:"), Layout::StripItem::BeatsLabel);
  Beats = AddValueLabel(QStringLiteral("Beats"), kBeatsDragRange.lowest, kBeatsDragRange.highest,
                        Layout::StripItem::BeatsValue,
                        QStringLiteral("Drag this value up and down with the mouse to change "
                                       "the number of beats in a measure."));

  // Large enough to read from the stage; it stands beside the strip, where the main window
  // places it, since the strip has no room to spare.
  Transposition = new QLabel(parent);
  // Parented to `parent` rather than to the strip, so it can be placed outside the strip's
  // rectangle.
  Transposition->setObjectName(QStringLiteral("Transposition"));
  Transposition->setAccessibleName(QStringLiteral("Transposition"));
  Transposition->setAlignment(Qt::AlignCenter);
  Transposition->setFrameStyle(QFrame::Box | QFrame::Plain);
  Transposition->setMinimumWidth(Layout::TranspositionWidth(scale_));
  QFont large = StripFont();
  large.setPointSizeF(36);
  Transposition->setFont(large);
  // Hidden until ShowTranspose gets a nonzero shift.
  Transposition->hide();

  // Beside the strip too, next to the tempo, while a song follows the keyboard's clock.
  KeyboardClock = new QLabel(parent);
  // Also parented to `parent`, for the same reason as Transposition.
  KeyboardClock->setObjectName(QStringLiteral("KeyboardClock"));
  KeyboardClock->setAccessibleName(QStringLiteral("Keyboard's clock"));
  KeyboardClock->setWordWrap(true);
  KeyboardClock->setAlignment(Qt::AlignCenter);
  KeyboardClock->setFixedWidth(Layout::KeyboardClockWidth(scale_));
  KeyboardClock->setFont(StripFont());
  // Hidden until ShowKeyboardClock gets a non-empty caption.
  KeyboardClock->hide();

  Chords = AddCheckBox(QStringLiteral("Play chords"), Layout::StripItem::ChordsBox, true);
  Repeat = AddCheckBox(QStringLiteral("Repeat"), Layout::StripItem::RepeatBox, false);
  Intro = AddCheckBox(QStringLiteral("Intro ticks"), Layout::StripItem::IntroBox, true);
  Fill = AddCheckBox(QStringLiteral("Fill in ticks"), Layout::StripItem::FillBox, true);

  // The hidden template key takes the KeyTemplate place. BuildKeyboard lowers it behind every real
  // key.
  keyTemplate_ = NewKey(Layout::StripPlace(scale_, Layout::StripItem::KeyTemplate),
                        palette().color(QPalette::Base));
  keyTemplate_->hide();
  // Marker 0 is the pattern: BuildKeyboard copies its geometry and accessible name into the other
  // markers.
  keyActive_[0] = new QLabel(inside_);
  keyActive_[0]->setFrameStyle(QFrame::Box | QFrame::Plain);
  keyActive_[0]->setGeometry(Layout::StripPlace(scale_, Layout::StripItem::MarkerTemplate));
  keyActive_[0]->setAccessibleName(QStringLiteral("Chord key marker"));
  keyActive_[0]->hide();
}

// An empty caption hides the label, so it shows only while the reading has something to say.
void KeyStrip::ShowKeyboardClock(const KeyboardClockReading& reading) {
  const Text caption = reading.Caption();
  KeyboardClock->setText(ToQString(caption));
  KeyboardClock->setVisible(!caption.empty());
}

// Positive shifts get a "+" sign, and negative ones keep QString::number's "-": 2 shows "+2" and
// -3 shows "-3". A shift of 0 hides the label.
void KeyStrip::ShowTranspose(int semitones) {
  const QString shift =
      semitones > 0 ? QStringLiteral("+%1").arg(semitones) : QString::number(semitones);
  Transposition->setText(shift);
  Transposition->setToolTip(
      QStringLiteral("Transposed %1: every chord plays %1 semitones from the chart "
                     "(Settings > Transpose)")
          .arg(shift));
  Transposition->setAccessibleDescription(
      QStringLiteral("Chords play %1 semitones from the chart").arg(shift));
  Transposition->setVisible(semitones != 0);
}

// childrenRect leaves out hidden children, so the template key and hidden markers do not count.
// right() is inclusive, hence the +1. The height is the strip's own fixed height.
QSize KeyStrip::minimumSizeHint() const {
  // Every control whole: the strip is never narrower than its right-most control.
  const QMargins border = contentsMargins();
  return {inside_->childrenRect().right() + 1 + Layout::StripRightMargin(scale_) + border.left() +
              border.right(),
          height()};
}

void KeyStrip::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  inside_->setGeometry(contentsRect());
}

// The caption doubles as the accessible name.
QLabel* KeyStrip::AddLabel(const QString& caption, Layout::StripItem place) {
  auto* label = new QLabel(caption, inside_);
  label->setGeometry(Layout::StripPlace(scale_, place));
  label->setAccessibleName(caption);
  return label;
}

// The field name serves as both object name and accessible name.
QLineEdit* KeyStrip::AddBox(const QString& field, Layout::StripItem place) {
  auto* box = new QLineEdit(inside_);
  box->setObjectName(field);
  box->setAccessibleName(field);
  box->setGeometry(Layout::StripPlace(scale_, place));
  return box;
}

QCheckBox* KeyStrip::AddCheckBox(const QString& caption, Layout::StripItem place, bool checked) {
  auto* box = new QCheckBox(caption, inside_);
  box->setGeometry(Layout::StripPlace(scale_, place));
  box->setAccessibleName(caption);
  box->setChecked(checked);
  // Its background is the strip's own colour, so the strip shows through.
  return box;
}

ValueLabel* KeyStrip::AddValueLabel(const QString& field, int minimum, int maximum,
                                    Layout::StripItem place, const QString& toolTip) {
  auto* label = new ValueLabel(field, minimum, maximum, scale_, inside_);
  label->setObjectName(field);
  label->setGeometry(Layout::StripPlace(scale_, place));
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->setAlignment(Qt::AlignCenter);
  label->setToolTip(toolTip);
  // The vertical resize cursor hints that the value is dragged up and down.
  label->setCursor(Qt::SizeVerCursor);
  // The colours of a text box, whose text greys while the label is disabled.
  QPalette palette = label->palette();
  // Each group gets the active Base colour as background, while the text colour is taken per
  // group, so the Disabled group greys the text as a text box would.
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, palette.color(QPalette::Active, QPalette::Base));
    palette.setColor(group, QPalette::WindowText, palette.color(group, QPalette::Text));
  }
  label->setPalette(palette);
  label->setAutoFillBackground(true);
  return label;
}

QLabel* KeyStrip::NewKey(const QRect& place, const QColor& colour) {
  auto* key = new QLabel(inside_);
  key->setFrameStyle(QFrame::Box | QFrame::Plain);
  key->setGeometry(place);
  SetBackground(key, colour);
  return key;
}

// Call once, after construction. It makes markers 1 onward from marker 0, and one label per note
// from kFirstKey to kLastKey, stored in keys_.
void KeyStrip::BuildKeyboard() {
  for (int i = 1; i < kMarkerCount; ++i) {
    keyActive_[i] = new QLabel(inside_);
    keyActive_[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
    keyActive_[i]->setGeometry(keyActive_[0]->geometry());
    keyActive_[i]->setAccessibleName(keyActive_[0]->accessibleName());
    keyActive_[i]->hide();
  }
  // Every marker, marker 0 included, is painted green.
  for (QLabel* marker : keyActive_) SetBackground(marker, QColor(0, 255, 0));

  // KeyColour 0 marks a black key. Black keys are made in the first pass and white keys in the
  // second. Later siblings stack on top, so the white keys are then lowered to let the black keys
  // show over them.
  for (const bool black : {true, false}) {
    for (int note = kFirstKey; note <= kLastKey; ++note) {
      if ((KeyColour(static_cast<int16_t>(note)) == 0) != black) continue;
      QLabel* key = NewKey(Layout::KeyPlace(scale_, note),
                           black ? QColor(Qt::black) : palette().color(QPalette::Base));
      key->setAccessibleName(QStringLiteral("Key ") + KeyName(note));
      keys_[note] = key;
      key->show();
    }
  }
  // Front to back: the markers, the black keys, the white keys.
  for (int note = kFirstKey; note <= kLastKey; ++note)
    if (KeyColour(static_cast<int16_t>(note)) != 0) keys_[note]->lower();
  // Lowered after the white keys, so the template lies behind them all.
  keyTemplate_->lower();
  for (QLabel* marker : keyActive_) marker->raise();
}

// Returns nullptr for a note with no key, which covers every note before BuildKeyboard.
QLabel* KeyStrip::Key(int note) const {
  const auto it = keys_.find(note);
  return it == keys_.end() ? nullptr : it->second;
}

// Out-of-range markers or notes, and markers not yet made, are ignored. Otherwise the marker moves
// to the note's marker place and its accessible name names the key, as in "Chord key: E 2".
void KeyStrip::ShowActiveKey(int16_t note, int16_t marker) {
  if (marker < 0 || marker >= kMarkerCount || !keyActive_[marker]) return;
  if (note < kFirstKey || note > kLastKey) return;
  keyActive_[marker]->setGeometry(Layout::MarkerPlace(scale_, note));
  keyActive_[marker]->setAccessibleName(QStringLiteral("Chord key: ") + KeyName(note));
  keyActive_[marker]->show();
}

// Null entries are skipped, so this can run before BuildKeyboard.
void KeyStrip::HideMarkers() {
  for (QLabel* marker : keyActive_)
    if (marker) marker->hide();
}

}  // namespace vamplet
