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

// Said once a run: the desktop will not change its answer while the program runs.
bool problemTold = false;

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
  auto* info = new QHBoxLayout;
  title_ = AddLabel(QStringLiteral("Title"), left);
  setListEntry_ = AddLabel(QStringLiteral("Set list position"), right);
  tempo_ = AddLabel(QStringLiteral("Tempo"), right);
  transposition_ = AddLabel(QStringLiteral("Transposition"), right);
  keyboard_ = AddLabel(QStringLiteral("Keyboard"), right);
  info->addWidget(title_, 5);
  for (FitLabel* label : {setListEntry_, tempo_, transposition_, keyboard_})
    info->addWidget(label, 2);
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
  auto* footer = new QHBoxLayout;
  sectionQueued_ = AddLabel(QStringLiteral("Section queued"), left);
  prompt_ = AddLabel(QStringLiteral("Prompt"), centre);
  nextSong_ = AddLabel(QStringLiteral("Next song"), right);
  footer->addWidget(sectionQueued_, 2);
  footer->addWidget(prompt_, 4);
  footer->addWidget(nextSong_, 3);
  notice_ = AddLabel(QStringLiteral("Notice"), centre, true);
  notice_->hide();

  rows->addLayout(info, kInfoRow);
  rows->addWidget(chord_, kChordRow);
  rows->addWidget(changes_, kChangesRow);
  rows->addLayout(place, kPlaceRow);
  rows->addWidget(lyric_, kLyricRow);
  rows->addWidget(nextLyric_, kLyricRow);
  rows->addLayout(footer, kFooterRow);
  rows->addWidget(notice_, 1);
  ApplyTheme();

  refresh_.setInterval(kRefreshMs);
  connect(&refresh_, &QTimer::timeout, this, [this] { Refresh(); });
}

FitLabel* StageWindow::AddLabel(const QString& name, Qt::Alignment alignment, bool wraps) {
  auto* label = new FitLabel(name, alignment, wraps, this);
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
  if (!inhibitor_.Hold(QStringLiteral("The stage view is open")) && !problemTold) {
    problemTold = true;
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
