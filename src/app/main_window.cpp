// The main window: its menus, strip and song window, wired to the program's module.
#include "app/main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenuBar>
#include <QSessionManager>
#include <QStatusBar>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "app/context_help.h"
#include "app/practice_dialog.h"
#include "app/qt_text.h"
#include "app/recovery_dialog.h"
#include "app/remote_learn_dialog.h"
#include "app/set_list_dialog.h"
#include "app/transpose_chart_dialog.h"
#include "app/value_entry.h"
#include "interchange/import_commands.h"
#include "songs/song_ranges.h"

// The pictures are compiled into a static library, whose resources register only on request.
static void InitResources() { Q_INIT_RESOURCE(vamplet); }

namespace vamplet {

namespace {

TwipScale ScaleFor(double dotsPerInch) {
  return dotsPerInch > 0 ? TwipScale(dotsPerInch) : TwipScale::ForScreenOf(nullptr);
}

// Makes `item` of `menu` one of the menu's exclusive choices, shown with a radio mark. The
// program sets the marks itself, so a menu may also show none checked.
void MakeRadio(QMenu* menu, QAction* item) {
  auto* group = menu->findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
  if (group == nullptr) {
    group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  }
  item->setCheckable(true);
  group->addAction(item);
}

QAction* AddItem(QMenu* menu, const QString& caption, const std::function<void()>& click,
                 const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(caption);
  action->setShortcut(shortcut);
  QObject::connect(action, &QAction::triggered, action, [click] { click(); });
  return action;
}

// The chart box and the strip must stay whole above this much room for the chart.
constexpr double kMinChartHeightTwips = 1500;

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs, MidiOutService& midiService, PlayClock& clock,
                       MainWindowOptions windowOptions)
    : options(std::move(windowOptions)),
      scale_(ScaleFor(options.dotsPerInch)),
      songDisplay_(*this),
      portMenu_(*this),
      settingsDisplay_(*this),
      playControls_(*this),
      shell_(*this, options.splashMs, options.exitProcess),
      queuedUi_(*this) {
  InitResources();
  setObjectName(QStringLiteral("mdiRifflo"));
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
  Mdi->setMinimumHeight(scale_.Px(kMinChartHeightTwips));
  auto* top = new QHBoxLayout;
  top->setSpacing(0);
  top->addWidget(Strip, 1);
  top->addWidget(Strip->KeyboardClock);
  top->addWidget(Strip->Transposition);
  layout->addLayout(top);
  layout->addWidget(Mdi, 1);
  setCentralWidget(central);
  frmSong = new SongWindow(scale_);
  Mdi->addSubWindow(frmSong);
  frmSong->hide();
  chartNotices = std::make_unique<ChartNotices>(*statusBar(), *frmSong);

  if (options.timingThread) threadedPerformance_ = std::make_unique<ThreadedPerformance>(queuedUi_);
  PerformanceHost& host = threadedPerformance_
                              ? static_cast<PerformanceHost&>(*threadedPerformance_)
                              : inlinePerformance_;
  UiQueue& ui = threadedPerformance_ ? static_cast<UiQueue&>(queuedUi_) : immediateUi_;
  app_ = std::make_unique<Engine>(
      Seams{dialogs, songDisplay_, *frmSong, *Strip, portMenu_, settingsDisplay_, playControls_,
            clock, midiService, shell_, host, ui},
      options.controlInput ? RemoteSeams{*options.controlInput, controlInputMenu_}
                           : NoControlInput());
  createActions();
  createRemoteActions();
  createStageActions();
  createMenus();
  connectControls();
  connectRecovery();
  updateActions();
  updateTitle();
}

void MainWindow::connectRecovery() {
  if (options.recoveryFolder.isEmpty()) return;
  Engine& app = *app_;
  app.recovery.SetFolder(FromQString(options.recoveryFolder));
  app.OfferRecovery = [this, &app](const std::vector<RecoveryEntry>& left) {
    RecoveryDialog::Offer(app.recoveryCommands, app.recovery, left, this);
    updateTitle();
  };
  autosaveTimer_ = new QTimer(this);
  autosaveTimer_->setSingleShot(true);
  connect(autosaveTimer_, &QTimer::timeout, this, [this, &app] {
    autosaveTimer_->start(static_cast<int>(std::ceil(app.PollAutosave())));
  });
  autosaveTimer_->start(static_cast<int>(Autosave::kPollMs));
}

MainWindow::~MainWindow() = default;

void MainWindow::createActions() {
  Engine& app = *app_;
  mnuFile = new QMenu(QStringLiteral("File"), this);
  mnuFileNew = AddItem(mnuFile, QStringLiteral("New chord file"),
                       UpdatingTitle([&app] { app.files.NewFile(); }), QKeySequence::New);
  mnuFileOpen = AddItem(mnuFile, QStringLiteral("Open chord file..."),
                        UpdatingTitle([&app] { app.files.OpenFile(); }), QKeySequence::Open);
  mnuFileSave = AddItem(mnuFile, QStringLiteral("Save chord file..."),
                        UpdatingTitle([&app] { app.files.SaveFile(); }), QKeySequence::Save);
  // Ctrl+Shift+S everywhere, also where the platform names no Save As key.
  mnuFileSaveAs = AddItem(mnuFile, QStringLiteral("Save chord file as..."),
                          UpdatingTitle([&app] { app.files.SaveFileAs(); }),
                          QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  mnuFile->addSeparator();
  mnuFileImport = AddItem(mnuFile, QStringLiteral("Import..."), [&app] {
    ImportChartsCommand(app.songs, app.preferences.importExportFolder);
  });
  mnuFileExport = AddItem(mnuFile, QStringLiteral("Export..."), [this, &app] {
    const std::optional<Text> written =
        ExportChartsCommand(app.songs, app.preferences.importExportFolder,
                            [&app](const Text& path) { return app.ExportMidiFile(path); });
    if (written)
      statusBar()->showMessage(QStringLiteral("Exported to %1").arg(ToQString(*written)));
  });
  mnuFile->addSeparator();
  // Exit closes the main window, which runs the shut-down like every other way of closing.
  mnuFileExit = AddItem(
      mnuFile, QStringLiteral("Exit"), [this] { close(); }, QKeySequence(QStringLiteral("Ctrl+Q")));

  mnuSong = new QMenu(QStringLiteral("Song"), this);
  mnuSongAdd =
      AddItem(mnuSong, QStringLiteral("Add song"), UpdatingTitle([&app] { app.editor.AddSong(); }));
  mnuSongDelete = AddItem(mnuSong, QStringLiteral("Delete song..."),
                          UpdatingTitle([&app] { app.DeleteSong(); }));
  mnuSong->addSeparator();
  // Page turner pedals send Page Up and Page Down; with Ctrl they leave the chart's scrolling.
  mnuSongPrevious = AddItem(mnuSong, QStringLiteral("Previous song"),
                            UpdatingTitle([&app] { app.PreviousSong(); }));
  mnuSongPrevious->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  mnuSongNext =
      AddItem(mnuSong, QStringLiteral("Next song"), UpdatingTitle([&app] { app.NextSong(); }));
  mnuSongNext->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  mnuSongSetList =
      AddItem(mnuSong, QStringLiteral("Set list..."),
              UpdatingTitle([this, &app] { SetListDialog::Edit(app, this); }));
  mnuSongSetList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  mnuSongTransposeChart =
      AddItem(mnuSong, QStringLiteral("Transpose chart..."), [this] { transposeChart(); });
  mnuSongTransposeChart->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));

  mnuSet = new QMenu(QStringLiteral("Settings"), this);
  mnuSetPortChords = mnuSet->addMenu(QStringLiteral("Midi port for chords"));
  mnuSetChannelChords = mnuSet->addMenu(QStringLiteral("Midi channel for chords"));
  mnuSetChord = mnuSet->addMenu(QStringLiteral("Chord fingering"));
  mnuSetText = mnuSet->addMenu(QStringLiteral("Text size"));
  mnuSetKeyboard = mnuSet->addMenu(QStringLiteral("Keyboard"));
  mnuSetTranspose = mnuSet->addMenu(QStringLiteral("Transpose"));
  mnuTransposeUp =
      AddItem(mnuSetTranspose, QStringLiteral("Up a semitone"), [&app] { app.TransposeBy(1); });
  mnuTransposeUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
  mnuTransposeDown =
      AddItem(mnuSetTranspose, QStringLiteral("Down a semitone"), [&app] { app.TransposeBy(-1); });
  mnuTransposeDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
  mnuSetTranspose->addSeparator();
  for (int semitones = kMinTranspose; semitones <= kMaxTranspose; ++semitones) {
    const QString caption = semitones == 0  ? QStringLiteral("As written")
                            : semitones > 0 ? QStringLiteral("+%1").arg(semitones)
                                            : QString::number(semitones);
    QAction* item =
        AddItem(mnuSetTranspose, caption, [&app, semitones] { app.SetTranspose(semitones); });
    MakeRadio(mnuSetTranspose, item);
    mnuTransposeItems.push_back(item);
  }
  mnuSetPractice = AddItem(mnuSet, QStringLiteral("Practice loop..."),
                           [this, &app] { PracticeDialog::Edit(app.preferences, this); });
  mnuSetSeamless = AddItem(mnuSet, QStringLiteral("Seamless repeat"), [this, &app] {
    app.preferences.seamlessRepeat = mnuSetSeamless->isChecked();
  });
  mnuSetSeamless->setCheckable(true);
  // The preferences are read at start-up, after the menus are built.
  connect(mnuSet, &QMenu::aboutToShow, this,
          [this, &app] { mnuSetSeamless->setChecked(app.preferences.seamlessRepeat); });
  const std::pair<QString, Fingering> fingerings[] = {
      {QStringLiteral("Full fingered"), Fingering::Full},
      {QStringLiteral("Three fingers"), Fingering::ThreeFinger},
      {QStringLiteral("Three fingers inverted"), Fingering::ThreeFingerInverted},
      {QStringLiteral("Single finger (Yamaha)"), Fingering::SingleFingerYamaha},
      {QStringLiteral("Single finger (Roland)"), Fingering::SingleFingerRoland},
  };
  static_assert(std::size(fingerings) == kFingeringCount);
  for (const auto& [caption, fingering] : fingerings) {
    QAction* item =
        AddItem(mnuSetChord, caption, [&app, f = fingering] { app.ChooseFingering(f); });
    MakeRadio(mnuSetChord, item);
    mnuSetChordItems.push_back(item);
  }
  mnuSetChordExact = AddItem(mnuSetChord, QStringLiteral("Exact (chord message)"),
                             [&app] { app.ChooseExactChords(); });
  MakeRadio(mnuSetChord, mnuSetChordExact);
  for (const KeyboardProfile profile : kProfiles) {
    mnuKeyboardItems.push_back(
        AddItem(mnuSetKeyboard, ToQString(ProfileCaption(profile)), [this, &app, profile] {
          app.ChooseKeyboard(profile);
          checkKeyboardMenu();
        }));
    MakeRadio(mnuSetKeyboard, mnuKeyboardItems.back());
  }
  mnuSetKeyboard->addSeparator();
  mnuSetKorgControl = mnuSetKeyboard->addMenu(QStringLiteral("Korg Pa control channel"));
  mnuSetKorgChord = mnuSetKeyboard->addMenu(QStringLiteral("Korg Pa chord channel"));
  for (int channel = 1; channel <= 16; ++channel) {
    AddMenuItem(mnuSetKorgControl, mnuKorgControlChannel, [this, &app](int i) {
      app.ChooseKorgControlChannel(i + 1);
      checkKeyboardMenu();
    })->setText(QString::number(channel));
    AddMenuItem(mnuSetKorgChord, mnuKorgChordChannel, [this, &app](int i) {
      app.ChooseKorgChordChannel(i + 1);
      checkKeyboardMenu();
    })->setText(QString::number(channel));
  }
  // The preferences are read at start-up, after the menus are built.
  connect(mnuSetKeyboard, &QMenu::aboutToShow, this, [this] { checkKeyboardMenu(); });
  // The design elements 0 of the control arrays; start-up captions them.
  AddMenuItem(mnuSetPortChords, mnuChordsPort, [&app](int i) { app.midi.ChoosePort(i); });
  AddMenuItem(mnuSetChannelChords, mnuChordsChannel, [&app](int i) { app.midi.ChooseChannel(i); });
  AddMenuItem(mnuSetText, mnuText, [&app](int i) { app.ChooseTextSize(i); });

  mnuHelp = new QMenu(QStringLiteral("Help"), this);
  mnuHelpContents = AddItem(
      mnuHelp, QStringLiteral("Contents..."), [&app] { app.ShowHelpContents(); },
      QKeySequence::HelpContents);
  mnuHelpUsing = AddItem(mnuHelp, QStringLiteral("Using help"), [&app] { app.ShowHelpOnHelp(); });
  mnuHelpAbout = AddItem(mnuHelp, QStringLiteral("About Vamplet"), [&app] { app.ShowAboutBox(); });
  mnuHelpUninstall =
      AddItem(mnuHelp, QStringLiteral("Uninstall..."), [&app] { app.ShowUninstallHelp(); });

  // Not in a menu, since the menus are locked while a song plays and this key stops it. The
  // chart box has no use for F5, so the key works there too.
  playKey = new QAction(QStringLiteral("Play or stop"), this);
  playKey->setShortcut(QKeySequence(Qt::Key_F5));
  // Also from the help window; a modal box still blocks it.
  playKey->setShortcutContext(Qt::ApplicationShortcut);
  addAction(playKey);
  connect(playKey, &QAction::triggered, this, [&app] { app.player.TogglePlay(); });
  // F1 opens the topic of the focused control or of the open dialog; the Contents item the
  // contents. Locked with the Help menu while a song plays.
  qApp->installEventFilter(new ContextHelp(
      this, [this] { return mnuHelpContents->isEnabled(); },
      [&app](int context) { app.ShowHelpTopic(context); }));
}

std::function<void()> MainWindow::UpdatingTitle(std::function<void()> command) {
  return [this, command = std::move(command)] {
    command();
    updateTitle();
  };
}

void MainWindow::checkKeyboardMenu() {
  const Preferences& preferences = app_->preferences;
  const KeyboardProfile chosen =
      ProfileNamed(preferences.keyboard).value_or(KeyboardProfile::Generic);
  for (size_t i = 0; i < kProfiles.size(); ++i)
    mnuKeyboardItems[i]->setChecked(kProfiles[i] == chosen);
  for (int i = 0; i < 16; ++i) {
    mnuKorgControlChannel[i]->setChecked(i + 1 == preferences.controlChannel);
    mnuKorgChordChannel[i]->setChecked(i + 1 == preferences.chordChannel);
  }
}

void MainWindow::updateTransposeMenu(int semitones) {
  for (size_t i = 0; i < mnuTransposeItems.size(); ++i)
    mnuTransposeItems[i]->setChecked(static_cast<int>(i) + kMinTranspose == semitones);
}

void MainWindow::transposeChart() {
  const std::optional<TransposeChartDialog::Choice> choice = TransposeChartDialog::Ask(this);
  if (!choice) return;
  frmSong->ApplyChordEdits(app_->TransposeChartEdits(choice->semitones, choice->accidentals));
}

void MainWindow::createRemoteActions() {
  Engine& app = *app_;
  mnuSetControlInput = mnuSet->addMenu(QStringLiteral("Control input"));
  controlInputMenu_.Attach(mnuSetControlInput, [&app](int i) { app.controlInput.Choose(i); });
  // Read afresh each time, so a keyboard or pedal plugged in since is there.
  connect(mnuSetControlInput, &QMenu::aboutToShow, this, [&app] { app.controlInput.Refresh(); });
  connect(mnuSetPortChords, &QMenu::aboutToShow, this, [&app] { app.midi.RefreshPortMenu(); });
  // The keyboard's Start, Stop and clock arrive on the control input.
  mnuSetFollowClock = mnuSet->addAction(QStringLiteral("Follow the keyboard's clock"));
  mnuSetFollowClock->setCheckable(true);
  connect(mnuSetFollowClock, &QAction::toggled, this,
          [&app](bool on) { app.SetFollowKeyboardClock(on); });
  connect(mnuSet, &QMenu::aboutToShow, this,
          [this, &app] { mnuSetFollowClock->setChecked(app.preferences.followKeyboardClock); });
  app.follower.SetDisplay(Strip);
  mnuSetLearnRemote = AddItem(mnuSet, QStringLiteral("Learn remote controls..."), [this, &app] {
    RemoteLearnDialog dialog(
        app.remoteControls, app.controlInput,
        [&app](uint32_t message) { app.RemoteMessage(message); }, this);
    dialog.exec();
  });
  mnuSetLearnRemote->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
  // A press from the pedal while a dialog waits for the user does what a click would then:
  // nothing.
  app.RemoteBlocked = [] { return QApplication::activeModalWidget() != nullptr; };
}

void MainWindow::createMenus() {
  for (QMenu* menu : {mnuFile, mnuSong, mnuView, mnuSet, mnuHelp}) menuBar()->addMenu(menu);
}

QAction* MainWindow::AddMenuItem(QMenu* menu, std::vector<QAction*>& items,
                                 std::function<void(int)> click) {
  const int index = static_cast<int>(items.size());
  QAction* action = menu->addAction(QString());
  MakeRadio(menu, action);
  connect(action, &QAction::triggered, this, [click, index] { click(index); });
  items.push_back(action);
  return action;
}

void MainWindow::connectControls() {
  Engine& app = *app_;
  KeyStrip& strip = *Strip;
  connect(strip.btnPlay, &QPushButton::clicked, this, [&app] { app.player.TogglePlay(); });
  strip.btnPlay->setToolTip(QStringLiteral("Play or stop (F5)"));
  connect(strip.btnTitle, &QPushButton::clicked, this,
          [this, &app] { SelectDialog::ShowSongList(selectDialog, app.songs, this); });
  const auto trackBox = [this](QLineEdit* box, void (SongEditor::*edited)(const Text&)) {
    connect(box, &QLineEdit::textChanged, this, [this, edited](const QString& text) {
      (app_->editor.*edited)(FromQString(text));
      updateTitle();
    });
  };
  trackBox(strip.Title, &SongEditor::TitleEdited);
  trackBox(strip.Composer, &SongEditor::ComposerEdited);
  trackBox(strip.Style, &SongEditor::StyleEdited);
  trackBox(strip.Info, &SongEditor::InfoEdited);
  frmSong->onChange = [this](const Text& chart) {
    app_->ChartEdited(chart);
    chartNotices->ChartChanged(chart, app_->preferences.exactChords);
    updateTitle();
  };
  // Exact reads a slash chord's bass, which changes what counts as an unknown type.
  for (QAction* item : mnuSetChord->actions()) {
    connect(item, &QAction::triggered, this, [this] {
      chartNotices->ChartChanged(frmSong->ChartText(), app_->preferences.exactChords);
    });
  }
  app.player.onNotice = [this](const Text& notice) { chartNotices->Tell(notice); };
  app.onSectionsShown = [this](const Text& sections) { chartNotices->ShowSections(sections); };
  frmSong->onKeyPress = [&app](char32_t typed) { return app.player.AcceptsTyping(typed); };

  const auto bindBox = [this](QCheckBox* box, bool Settings::*value) {
    connect(box, &QCheckBox::toggled, this, [this, value](bool on) { app_->settings.*value = on; });
  };
  bindBox(strip.Chords, &Settings::Chords);
  bindBox(strip.Repeat, &Settings::Repeat);
  bindBox(strip.Intro, &Settings::Intro);
  bindBox(strip.Fill, &Settings::Fill);

  strip.Tempo->onPress = [&app](float y) { app.drag.BeginTempoDrag(y); };
  strip.Tempo->onMove = [this](float y) {
    app_->drag.MoveTempoDrag(y);
    updateTitle();
  };
  strip.Tempo->onRelease = [&app](float y) { app.drag.EndTempoDrag(y); };
  strip.Tempo->onEdit = [this] {
    ValueEntry::Open(Strip->Tempo, kPlayableTempo.lowest, kPlayableTempo.highest, [this](int v) {
      app_->drag.EnterTempo(v);
      updateTitle();
    });
  };
  strip.Beats->onPress = [&app](float y) { app.drag.BeginBeatsDrag(y); };
  strip.Beats->onMove = [this](float y) {
    app_->drag.MoveBeatsDrag(y);
    updateTitle();
  };
  strip.Beats->onRelease = [&app](float y) { app.drag.EndBeatsDrag(y); };
  strip.Tempo->onStep = [this](int steps) {
    app_->drag.StepTempo(steps);
    updateTitle();
  };
  strip.Beats->onStep = [this](int steps) {
    app_->drag.StepBeats(steps);
    updateTitle();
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
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this, &app] {
    noteWindowGeometry();
    app.Shutdown(false);
  });
}

void MainWindow::updateActions() {
  const bool enabled = playControlsEnabled;
  for (QMenu* menu : {mnuFile, mnuSong, mnuSet, mnuHelp}) menu->menuAction()->setEnabled(enabled);
  // A disabled menu does not disable the shortcuts of its items: they are locked with it.
  for (QAction* item : {mnuFileNew, mnuFileOpen, mnuFileSave, mnuFileSaveAs, mnuFileExit,
                        mnuSongAdd, mnuSongDelete, mnuHelpContents, mnuSongPrevious, mnuSongNext,
                        mnuSongSetList, mnuSongTransposeChart, mnuTransposeUp, mnuTransposeDown})
    item->setEnabled(enabled);
  for (QWidget* control : std::initializer_list<QWidget*>{
           Strip->btnTitle, Strip->Repeat, Strip->Fill, Strip->Intro, Strip->Title, Strip->Composer,
           Strip->Chords, Strip->Beats, Strip->Style, Strip->Info})
    control->setEnabled(enabled);
  // Its shortcut works with the menu closed, so the item itself follows the menu.
  mnuSetLearnRemote->setEnabled(enabled);
}

void MainWindow::updateTitle() {
  const QString path = ToQString(TrimSpaces(app_->settings.ChordFileName));
  const QString name = path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
  const QString readOnly = app_->files.ReadOnly() ? QStringLiteral(" (read-only)") : QString();
  setWindowTitle(name + QStringLiteral("[*]") + readOnly + QStringLiteral(" \u2014 Vamplet"));
  setWindowModified(app_->songs.FileChanged);
}

void MainWindow::Load() {
  app_->Startup();
  updateTitle();
}

void MainWindow::Load(const Text& workingDir) {
  app_->Startup(workingDir);
  updateTitle();
}

void MainWindow::noteWindowGeometry() {
  // A window never shown, or closed already, has no place of its own to keep.
  if (!app_->ShuttingDown && isVisible())
    app_->preferences.windowGeometry = saveGeometry().toBase64().toStdString();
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
