// The stage view's window: its layout, themes, keys and the screen saver held off.
#include "app/stage_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "app/qt_text.h"
#include "engine/stage_song.h"

namespace vamplet {

namespace {

// The view's rows share the height in these parts; the chord takes the most.
constexpr int kInfoRow = 2;
constexpr int kChordRow = 9;
constexpr int kChangesRow = 3;
constexpr int kPlaceRow = 2;
constexpr int kLyricRow = 2;
constexpr int kFooterRow = 2;
constexpr int kNoticeRow = 2;
// No text is smaller than this part of the window's height, so that it reads from two metres
// on any screen; a text too long for its room there ends in "…" instead of shrinking.
constexpr int kSmallestTextShare = 30;
// The top line and the footer start from this part of the height, all their items alike.
constexpr int kLineTextShare = 24;
// The items beside the title and the prompt take this much of the width before their text
// size comes down, and at the smallest size this much before they end in "…".
constexpr double kItemsShare = 0.6;
constexpr double kCrowdedItemsShare = 0.85;
// The song, the set list and the timed prompts are read afresh this often while open.
constexpr int kRefreshMs = 250;

struct Theme {
  QColor background, text, chord, changes, dim, unlit;
};
// Dark for a stage light on the screen, light as the option for daylight.
const Theme kDark{QColor(0, 0, 0),       QColor(235, 235, 235), QColor(255, 214, 64),
                  QColor(120, 200, 255), QColor(150, 150, 150), QColor(70, 70, 70)};
const Theme kLight{QColor(255, 255, 255), QColor(20, 20, 20), QColor(20, 30, 140),
                   QColor(0, 90, 160),    QColor(90, 90, 90), QColor(200, 200, 200)};

const QElapsedTimer& RunClock() {
  static QElapsedTimer clock = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  return clock;
}

}  // namespace

StageWindow::StageWindow(Engine& app, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app), model_(app.chordTypes()) {
  setObjectName(QStringLiteral("stageWindow"));
  setWindowTitle(QStringLiteral("Stage view \u2014 Vamplet"));
  setAccessibleName(QStringLiteral("Stage view"));
  setAutoFillBackground(true);
  const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;

  auto* rows = new QVBoxLayout(this);
  // The two lines of small items are placed by Arrange, as wide as their texts.
  const auto line = [this] {
    auto* widget = new QWidget(this);
    widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    widget->installEventFilter(this);
    return widget;
  };
  infoLine_ = line();
  footerLine_ = line();
  title_ = AddLabel(QStringLiteral("Title"), left, false, infoLine_);
  setListEntry_ = AddLabel(QStringLiteral("Set list position"), right, false, infoLine_);
  tempo_ = AddLabel(QStringLiteral("Tempo"), right, false, infoLine_);
  transposition_ = AddLabel(QStringLiteral("Transposition"), right, false, infoLine_);
  keyboard_ = AddLabel(QStringLiteral("Keyboard"), right, false, infoLine_);
  chord_ = AddLabel(QStringLiteral("Current chord"), centre);
  changes_ = AddLabel(QStringLiteral("Next changes"), centre);
  auto* place = new QHBoxLayout;
  dots_ = new BeatDots(this);
  position_ = AddLabel(QStringLiteral("Measure and beat"), centre);
  section_ = AddLabel(QStringLiteral("Section"), right);
  place->addWidget(dots_, 3);
  place->addWidget(position_, 4);
  place->addWidget(section_, 3);
  lyric_ = AddLabel(QStringLiteral("Lyrics"), centre, true);
  nextLyric_ = AddLabel(QStringLiteral("Next lyrics"), centre, true);
  sectionQueued_ = AddLabel(QStringLiteral("Section queued"), left, false, footerLine_);
  prompt_ = AddLabel(QStringLiteral("Prompt"), centre, false, footerLine_);
  nextSong_ = AddLabel(QStringLiteral("Next song"), right, false, footerLine_);
  notice_ = AddLabel(QStringLiteral("Notice"), centre, true);
  notice_->hide();

  rows->addWidget(infoLine_, kInfoRow);
  rows->addWidget(chord_, kChordRow);
  rows->addWidget(changes_, kChangesRow);
  rows->addLayout(place, kPlaceRow);
  rows->addWidget(lyric_, kLyricRow);
  rows->addWidget(nextLyric_, kLyricRow);
  rows->addWidget(footerLine_, kFooterRow);
  rows->addWidget(notice_, kNoticeRow);
  ApplyTheme();

  refresh_.setInterval(kRefreshMs);
  connect(&refresh_, &QTimer::timeout, this, [this] { Refresh(); });
}

FitLabel* StageWindow::AddLabel(const QString& name, Qt::Alignment alignment, bool wraps,
                                QWidget* line) {
  auto* label = new FitLabel(name, alignment, wraps, line ? line : this);
  labels_.push_back(label);
  return label;
}

double StageWindow::Now() const { return static_cast<double>(RunClock().elapsed()); }

void StageWindow::Open(const QString& screenName, QWidget* fallback) {
  QScreen* screen = fallback ? fallback->screen() : QGuiApplication::primaryScreen();
  for (QScreen* candidate : QGuiApplication::screens())
    if (candidate->name() == screenName) screen = candidate;
  if (screen != nullptr) {
    setScreen(screen);
    setGeometry(screen->geometry());
  }
  Refresh();
  showFullScreen();
  raise();
  activateWindow();
  refresh_.start();
  if (!inhibitor_.Hold(QStringLiteral("The stage view is open")) && !problemTold_) {
    problemTold_ = true;
    notice_->SetFitText(inhibitor_.Problem());
    notice_->show();
  } else {
    notice_->hide();
  }
}

void StageWindow::SetLightTheme(bool light) {
  light_ = light;
  ApplyTheme();
}

void StageWindow::ApplyTheme() {
  const Theme& theme = light_ ? kLight : kDark;
  QPalette colours = palette();
  colours.setColor(QPalette::Window, theme.background);
  colours.setColor(QPalette::WindowText, theme.text);
  setPalette(colours);
  const auto colour = [](QWidget* widget, const QColor& text) {
    QPalette own = widget->palette();
    own.setColor(QPalette::WindowText, text);
    widget->setPalette(own);
  };
  for (FitLabel* label : labels_) colour(label, theme.text);
  colour(chord_, theme.chord);
  colour(changes_, theme.changes);
  for (FitLabel* label : {nextLyric_, nextSong_, notice_}) colour(label, theme.dim);
  dots_->SetColors(theme.chord, theme.unlit);
}

void StageWindow::Advance(const PlayPosition& position) {
  const bool ends = position.phase == PlayPosition::Phase::Ended;
  // A performance that starts may have a new song and chart behind it.
  if (!ends && !model_.Playing()) model_.ShowSong(DescribeStage(app_));
  model_.Advance(position);
  // The end of play mode, and the next song that may follow by itself, come through the
  // window's queue after this post; the view shows them then.
  if (ends) QTimer::singleShot(0, this, [this] { Refresh(); });
  if (isVisible()) ShowFrame(model_.Frame(Now()));
}

void StageWindow::ShowKeyboardClock(const KeyboardClockReading& reading) {
  model_.ShowKeyboardClock(reading);
  if (isVisible()) ShowFrame(model_.Frame(Now()));
}

void StageWindow::Refresh() {
  model_.ShowSong(DescribeStage(app_));
  ShowFrame(model_.Frame(Now()));
}

bool StageWindow::BeforeRemoteAction(RemoteAction action) {
  if (!isVisible()) return true;
  switch (action) {
    case RemoteAction::NextSong:
    case RemoteAction::PreviousSong: {
      const int direction = action == RemoteAction::NextSong ? +1 : -1;
      const bool goes = model_.ConfirmStep(direction, StepTitle(app_, direction), Now());
      Refresh();
      // The step itself follows this question; the view shows its song right after.
      if (goes) QTimer::singleShot(0, this, [this] { Refresh(); });
      return goes;
    }
    case RemoteAction::NextSection:
    case RemoteAction::Fill:
      // Under Generic the keyboard is sent no section, so nothing is queued.
      if (app_.conductor().Profile() != KeyboardProfile::Generic)
        model_.QueueSection(action == RemoteAction::Fill);
      Refresh();
      return true;
    default: return true;
  }
}

void StageWindow::ShowFrame(const StageFrame& frame) {
  title_->SetFitText(ToQString(frame.title));
  setListEntry_->SetFitText(ToQString(frame.setListEntry));
  tempo_->SetFitText(ToQString(frame.tempo));
  transposition_->SetFitText(ToQString(frame.transposition));
  keyboard_->SetFitText(ToQString(frame.keyboard));
  // The count-in counts down where the chord will stand.
  chord_->SetFitText(frame.countIn > 0 ? QString::number(frame.countIn) : ToQString(frame.chord));
  QStringList changes;
  for (const Text& change : frame.changes) changes << ToQString(change);
  changes_->SetFitText(changes.join(QStringLiteral("   ")));
  dots_->SetBeat(frame.beat, frame.beats);
  position_->SetFitText(ToQString(frame.position));
  section_->SetFitText(ToQString(frame.section));
  lyric_->SetFitText(ToQString(frame.lyric));
  nextLyric_->SetFitText(ToQString(frame.nextLyric));
  sectionQueued_->SetFitText(ToQString(frame.sectionQueued));
  prompt_->SetFitText(ToQString(frame.prompt));
  nextSong_->SetFitText(ToQString(frame.nextSong));
  Arrange();
}

bool StageWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && (watched == infoLine_ || watched == footerLine_))
    Arrange();
  return QWidget::eventFilter(watched, event);
}

void StageWindow::Arrange() {
  const int smallest = std::max(1, height() / kSmallestTextShare);
  for (FitLabel* label : labels_) label->SetSizeRange(smallest);
  // A long title ends in "…"; the prompt between songs is read whole where it can be.
  ArrangeLine(infoLine_, {}, title_, {setListEntry_, tempo_, transposition_, keyboard_}, false);
  ArrangeLine(footerLine_, {sectionQueued_}, prompt_, {nextSong_}, true);
}

void StageWindow::ArrangeLine(QWidget* line, std::initializer_list<FitLabel*> leading,
                              FitLabel* rest, std::initializer_list<FitLabel*> trailing,
                              bool restShrinks) {
  const int smallest = std::max(1, height() / kSmallestTextShare);
  const int across = line->width();
  const int room = static_cast<int>(across * kItemsShare);
  std::vector<FitLabel*> items(leading);
  items.insert(items.end(), trailing.begin(), trailing.end());
  int shown = 0;
  for (const FitLabel* item : items) shown += item->FullText().isEmpty() ? 0 : 1;
  // The items shown, each as wide as its text, with an em of space beside each.
  const auto widths = [&items](int pixels) {
    int sum = 0;
    for (const FitLabel* item : items)
      if (!item->FullText().isEmpty()) sum += item->TextWidth(pixels) + pixels;
    return sum;
  };
  // The line's size: as large as lets the items (and `rest`, when it may shrink) fit whole,
  // within the two bounds.
  const auto fits = [&](int pixels) {
    return widths(pixels) <= room &&
           (!restShrinks || rest->TextWidth(pixels) <= across - widths(pixels));
  };
  int pixels = std::max(smallest, height() / kLineTextShare);
  while (pixels > smallest && !fits(pixels)) --pixels;
  const int most = static_cast<int>(across * kCrowdedItemsShare);
  const bool crowded = widths(pixels) > most;
  const auto widthOf = [&](const FitLabel* item) {
    // Still too wide at the smallest size: each gets its part of the room and ends in "…".
    const int wanted = item->TextWidth(pixels) + pixels / 4;
    return crowded ? std::min(wanted, most / shown - pixels) : wanted;
  };
  const int height = line->height();
  int left = 0;
  int right = across;
  for (FitLabel* item : leading) {
    item->SetSizeRange(pixels, pixels);
    item->setVisible(!item->FullText().isEmpty());
    if (item->FullText().isEmpty()) continue;
    item->setGeometry(left, 0, widthOf(item), height);
    left += widthOf(item) + pixels;
  }
  for (auto item = std::rbegin(trailing); item != std::rend(trailing); ++item) {
    (*item)->SetSizeRange(pixels, pixels);
    (*item)->setVisible(!(*item)->FullText().isEmpty());
    if ((*item)->FullText().isEmpty()) continue;
    right -= widthOf(*item);
    (*item)->setGeometry(right, 0, widthOf(*item), height);
    right -= pixels;
  }
  rest->SetSizeRange(pixels, pixels);
  rest->setGeometry(left, 0, std::max(1, right - left), height);
}

void StageWindow::keyPressEvent(QKeyEvent* event) {
  // F11 comes here only while the view action is locked; the view still closes.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F11) {
    close();
    return;
  }
  const bool tempoKey = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                        event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
  if (tempoKey && event->modifiers() == Qt::NoModifier && tempoKeys_ != nullptr) {
    QCoreApplication::sendEvent(tempoKeys_, event);
    Refresh();
    return;
  }
  QWidget::keyPressEvent(event);
}

void StageWindow::closeEvent(QCloseEvent* event) {
  refresh_.stop();
  inhibitor_.Release();
  QWidget::closeEvent(event);
}

}  // namespace vamplet
