// The main window: its menus, strip and song window, wired to the program's module.
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QMenuBar>
#include <QSessionManager>
#include <QTimer>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/qt_text.h"
#include "app/recovery_dialog.h"
#include "app/remote_learn_dialog.h"
#include "app/value_entry.h"
#include "songs/song_ranges.h"

// The pictures are compiled into a static library, whose resources register only on request.
static void InitResources() { Q_INIT_RESOURCE(vamplet); }

namespace vamplet {

namespace {

TwipScale ScaleFor(double dotsPerInch) {
  return dotsPerInch > 0 ? TwipScale(dotsPerInch) : TwipScale::ForScreenOf(nullptr);
}

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs, MidiOutService& midiService, PlayClock& clock,
                       MainWindowOptions windowOptions)
    : options(std::move(windowOptions)),
      scale_(ScaleFor(options.dotsPerInch)),
      seams_(*this, options.splashMs, options.exitProcess) {
  InitResources();
  setObjectName(QStringLiteral("mainWindow"));
  QIcon icon;
  for (const int size : {32, 48, 64, 128})
    icon.addFile(QStringLiteral(":/vamplet/vamplet-%1.png").arg(size), QSize(size, size));
  setWindowIcon(icon);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Strip = new KeyStrip(scale_, central);
  Mdi = new QMdiArea(central);
  Mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The chart box and the strip stay whole above this much room for the chart.
  Mdi->setMinimumHeight(Layout::MinChartHeight(scale_));
  auto* top = new QHBoxLayout;
  top->setSpacing(0);
  top->addWidget(Strip, 1);
  top->addWidget(Strip->KeyboardClock);
  top->addWidget(Strip->Transposition);
  Strip->KeyboardClock->installEventFilter(this);
  Strip->Transposition->installEventFilter(this);
  layout->addLayout(top);
  layout->addWidget(Mdi, 1);
  setCentralWidget(central);
  songWindow = new SongWindow(scale_);
  Mdi->addSubWindow(songWindow);
  songWindow->hide();
  chartNotices = std::make_unique<ChartNotices>(*statusBar(), *songWindow);

  if (options.timingThread)
    threadedPerformance_ = std::make_unique<ThreadedPerformance>(seams_.queuedUi);
  app_ = std::make_unique<Engine>(seams_.For(dialogs, *songWindow, *Strip, clock, midiService,
                                             threadedPerformance_.get(), *this),
                                  options.controlInput ? *options.controlInput : NoControlInput());
  createActions();
  createStageActions();
  createMenus();
  connectControls();
  connectRecovery();
  connectSettingsKeeper();
  updateActions();
  updateTitle();
}

void MainWindow::connectRecovery() {
  if (options.recoveryFolder.isEmpty()) return;
  Engine& app = *app_;
  app.SetRecoveryFolder(FromQString(options.recoveryFolder));
  autosaveTimer_ = new QTimer(this);
  autosaveTimer_->setSingleShot(true);
  connect(autosaveTimer_, &QTimer::timeout, this,
          [this, &app] { autosaveTimer_->start(static_cast<int>(std::ceil(app.PollAutosave()))); });
  autosaveTimer_->start(static_cast<int>(Autosave::kPollMs));
}

void MainWindow::connectSettingsKeeper() {
  Engine& app = *app_;
  settingsTimer_ = new QTimer(this);
  settingsTimer_->setSingleShot(true);
  connect(settingsTimer_, &QTimer::timeout, this, [this, &app] {
    settingsTimer_->start(static_cast<int>(std::ceil(app.PollSettings())));
  });
  settingsTimer_->start(static_cast<int>(SettingsKeeper::kPollMs));
}

MainWindow::~MainWindow() = default;

void MainWindow::createRemoteActions() {
  Engine& app = *app_;
  controlInputMenu = settingsMenu->addMenu(QStringLiteral("Control input"));
  controlInputMenu->setObjectName(QStringLiteral("controlInputMenu"));
  // Read afresh each time, so a keyboard or pedal plugged in since is there.
  connect(controlInputMenu, &QMenu::aboutToShow, this, [&app] { app.RefreshControlInputs(); });
  // The keyboard's Start, Stop and clock arrive on the control input.
  followClockAction = addCommand(settingsMenu, QStringLiteral("followClockAction"),
                                 QStringLiteral("Follow the keyboard's clock"), [this, &app] {
                                   app.SetFollowKeyboardClock(followClockAction->isChecked());
                                 });
  followClockAction->setCheckable(true);
  app.ShowKeyboardClockOn(this);
  learnRemoteAction = addCommand(
      settingsMenu, QStringLiteral("learnRemoteAction"), QStringLiteral("Learn remote controls..."),
      [this, &app] {
        app.UseRemote([this, &app](RemoteControls& controls, ControlInput& input) {
          RemoteLearnDialog dialog(
              controls, input, [&app](uint32_t message) { app.RemoteMessage(message); }, this);
          dialog.exec();
        });
      },
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
}

void MainWindow::connectControls() {
  Engine& app = *app_;
  KeyStrip& strip = *Strip;
  connect(strip.playButton, &QPushButton::clicked, this, [&app] { app.TogglePlay(); });
  strip.playButton->setToolTip(QStringLiteral("Play or stop (F5)"));
  connect(strip.titleButton, &QPushButton::clicked, this, [this, &app] {
    // The list is modal: it picks a song in the collection lent to it while it is open.
    app.EditSongs(
        [this](SongCollection& songs) { SelectDialog::ShowSongList(selectDialog, songs, this); });
  });
  const auto trackBox = [this](QLineEdit* box, void (SongEditor::*edited)(const Text&)) {
    connect(box, &QLineEdit::textChanged, this, [this, edited](const QString& text) {
      app_->EditSong([&](SongEditor& editor, ValueDrag&) { (editor.*edited)(FromQString(text)); });
    });
  };
  trackBox(strip.Title, &SongEditor::TitleEdited);
  trackBox(strip.Composer, &SongEditor::ComposerEdited);
  trackBox(strip.Style, &SongEditor::StyleEdited);
  trackBox(strip.Info, &SongEditor::InfoEdited);
  songWindow->onChange = [this](const Text& chart) {
    app_->ChartEdited(chart);
    chartNotices->ChartChanged(chart, app_->preferences().exactChords);
  };
  // Exact reads a slash chord's bass, which changes what counts as an unknown type.
  for (QAction* item : fingeringMenu->actions()) {
    connect(item, &QAction::triggered, this, [this] {
      chartNotices->ChartChanged(songWindow->ChartText(), app_->preferences().exactChords);
    });
  }
  app.WatchNotices([this](const Text& notice) { chartNotices->Tell(notice); });
  songWindow->onKeyPress = [&app](char32_t typed) { return app.player().AcceptsTyping(typed); };

  const auto bindBox = [this](QCheckBox* box, bool Settings::*value) {
    connect(box, &QCheckBox::toggled, this, [this, value](bool on) {
      app_->ChangeSettings([value, on](Settings& settings) { settings.*value = on; });
    });
  };
  bindBox(strip.Chords, &Settings::Chords);
  bindBox(strip.Repeat, &Settings::Repeat);
  bindBox(strip.Intro, &Settings::Intro);
  bindBox(strip.Fill, &Settings::Fill);

  // The tempo and beats controls: each press, move, step and entry is an edit of the song.
  using DragStep = void (ValueDrag::*)(float);
  const auto dragging = [&app](DragStep step) {
    return [&app, step](float y) {
      app.EditSong([&](SongEditor&, ValueDrag& drag) { (drag.*step)(y); });
    };
  };
  strip.Tempo->onPress = dragging(&ValueDrag::BeginTempoDrag);
  strip.Tempo->onMove = dragging(&ValueDrag::MoveTempoDrag);
  strip.Tempo->onRelease = dragging(&ValueDrag::EndTempoDrag);
  strip.Beats->onPress = dragging(&ValueDrag::BeginBeatsDrag);
  strip.Beats->onMove = dragging(&ValueDrag::MoveBeatsDrag);
  strip.Beats->onRelease = dragging(&ValueDrag::EndBeatsDrag);
  strip.Tempo->onEdit = [this, &app] {
    ValueEntry::Open(Strip->Tempo, kPlayableTempo.lowest, kPlayableTempo.highest, [&app](int v) {
      app.EditSong([v](SongEditor&, ValueDrag& drag) { drag.EnterTempo(v); });
    });
  };
  strip.Tempo->onStep = [&app](int steps) {
    app.EditSong([steps](SongEditor&, ValueDrag& drag) { drag.StepTempo(steps); });
  };
  strip.Beats->onStep = [&app](int steps) {
    app.EditSong([steps](SongEditor&, ValueDrag& drag) { drag.StepBeats(steps); });
  };

  // The session manager's save may come without a logout: it saves and asks, and the program
  // goes on. A Cancel asks the session manager not to end the session.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this, &app](QSessionManager& manager) {
    noteWindowGeometry();
    const bool mayAsk = manager.allowsInteraction();
    const bool goesOn = app.SaveSession(mayAsk);
    if (!mayAsk) return;
    if (!goesOn) manager.cancel();
    manager.release();
  });
  // A quit from elsewhere, such as the end of the session, can no longer ask anything.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { endWithoutAsking(); });
}

void MainWindow::endWithoutAsking() {
  noteWindowGeometry();
  app_->Shutdown(false);
}

void MainWindow::updateTitle() {
  const QString path = ToQString(TrimSpaces(app_->settings().ChordFileName));
  const QString name = path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
  const QString readOnly = app_->ReadOnly() ? QStringLiteral(" (read-only)") : QString();
  setWindowTitle(name + QStringLiteral("[*]") + readOnly + QStringLiteral(" \u2014 Vamplet"));
  const bool changed = app_->songs().FileChanged();
  setWindowModified(changed);
  // Each time the maximised song window becomes active again, as when the window comes back
  // from another program, the MDI area copies the song window's mark onto this window: the two
  // must agree, or the mark of unsaved changes vanishes.
  songWindow->setWindowModified(changed);
}

void MainWindow::Load() {
  app_->Startup();
  updateActions();
}

void MainWindow::Load(const Text& workingDir) {
  app_->Startup(workingDir);
  updateActions();
}

void MainWindow::SectionsShown(const Text& sections) { chartNotices->ShowSections(sections); }

void MainWindow::OfferRecovery(const std::vector<RecoveryEntry>& left) {
  app_->UseRecovery([this, &left](RecoveryCommands& commands) {
    RecoveryDialog::Offer(commands, app_->recovery(), left, this);
  });
}

bool MainWindow::RemoteBlocked() const { return QApplication::activeModalWidget() != nullptr; }

bool MainWindow::BeforeRemoteAction(RemoteAction action) {
  return stageWindow->BeforeRemoteAction(action);
}

void MainWindow::noteWindowGeometry() {
  // A window never shown, or closed already, has no place of its own to keep.
  if (!app_->ShuttingDown() && isVisible()) {
    const std::string geometry = saveGeometry().toBase64().toStdString();
    app_->ChangePreferences(
        [&geometry](Preferences& preferences) { preferences.windowGeometry = geometry; });
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (Strip->Transposition->isHidden() && Strip->KeyboardClock->isHidden())
    widthWithoutAside_ = width();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A window at its smallest widens to hold what shows beside the strip whole; once neither
  // shows, a width the layout forced goes back, and one the player chose meanwhile stays.
  if ((watched == Strip->Transposition || watched == Strip->KeyboardClock) &&
      event->type() == QEvent::HideToParent && Strip->Transposition->isHidden() &&
      Strip->KeyboardClock->isHidden() && width() == minimumWidth() &&
      width() > widthWithoutAside_) {
    QTimer::singleShot(0, this, [this] { narrowAfterAside(); });
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::narrowAfterAside() {
  // Shown again meanwhile: its own hiding narrows the window.
  if (!Strip->Transposition->isHidden() || !Strip->KeyboardClock->isHidden()) return;
  centralWidget()->layout()->activate();
  layout()->activate();
  if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0)
    resize(std::max(widthWithoutAside_, minimumWidth()), height());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  noteWindowGeometry();
  // Cancel on the save question keeps the program running as it was.
  if (!app_->Shutdown()) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace vamplet
