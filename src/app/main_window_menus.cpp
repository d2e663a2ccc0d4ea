// The main window's menus: their actions, built once, and the one refresh of their state.
#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <iterator>
#include <optional>
#include <utility>

#include "app/context_help.h"
#include "app/main_window.h"
#include "app/practice_dialog.h"
#include "app/print_commands.h"
#include "app/qt_text.h"
#include "app/set_list_dialog.h"
#include "app/transpose_chart_dialog.h"
#include "interchange/import_commands.h"
#include "xml/qt_xml_reader.h"

namespace vamplet {

namespace {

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

QMenu* AddMenu(QMenu* parent, const QString& name, const QString& caption) {
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(name);
  return menu;
}

std::vector<Text> NumberCaptions(int count) {
  std::vector<Text> captions;
  for (int i = 1; i <= count; ++i) captions.push_back(NumberText(i));
  return captions;
}

}  // namespace

QAction* MainWindow::addCommand(QMenu* menu, const QString& name, const QString& caption,
                                std::function<void()> command, const QKeySequence& shortcut) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setShortcut(shortcut);
  connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
    command();
    updateActions();
  });
  return action;
}

void MainWindow::createActions() {
  Engine& app = *app_;
  fileMenu = new QMenu(QStringLiteral("&File"), this);
  fileMenu->setObjectName(QStringLiteral("fileMenu"));
  newAction = addCommand(
      fileMenu, QStringLiteral("newAction"), QStringLiteral("&New chord file"),
      [&app] { app.NewFile(); }, QKeySequence::New);
  openAction = addCommand(
      fileMenu, QStringLiteral("openAction"), QStringLiteral("&Open chord file..."),
      [&app] { app.OpenFile(); }, QKeySequence::Open);
  saveAction = addCommand(
      fileMenu, QStringLiteral("saveAction"), QStringLiteral("&Save chord file..."),
      [&app] { app.SaveFile(); }, QKeySequence::Save);
  // Ctrl+Shift+S everywhere, also where the platform names no Save As key.
  saveAsAction = addCommand(
      fileMenu, QStringLiteral("saveAsAction"), QStringLiteral("Save chord file &as..."),
      [&app] { app.SaveFileAs(); }, QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  fileMenu->addSeparator();
  importAction =
      addCommand(fileMenu, QStringLiteral("importAction"), QStringLiteral("&Import..."), [&app] {
        app.EditSongs([&app](SongCollection& songs) {
          app.ChangePreferences([&songs](Preferences& preferences) {
            ImportChartsCommand(songs, preferences.importExportFolder, ReadXmlTree);
          });
        });
      });
  exportAction = addCommand(
      fileMenu, QStringLiteral("exportAction"), QStringLiteral("&Export..."), [this, &app] {
        std::optional<Text> written;
        app.EditSongs([&app, &written](SongCollection& songs) {
          app.ChangePreferences([&](Preferences& preferences) {
            written =
                ExportChartsCommand(songs, preferences.importExportFolder,
                                    [&app](const Text& path) { return app.ExportMidiFile(path); });
          });
        });
        if (written)
          statusBar()->showMessage(QStringLiteral("Exported to %1").arg(ToQString(*written)));
      });
  exportPdfAction = addCommand(
      fileMenu, QStringLiteral("exportPdfAction"), QStringLiteral("Export P&DF..."), [this, &app] {
        if (const std::optional<Text> written = ExportPdf(this, app))
          statusBar()->showMessage(QStringLiteral("Exported to %1").arg(ToQString(*written)));
      });
  printAction = addCommand(
      fileMenu, QStringLiteral("printAction"), QStringLiteral("&Print..."),
      [this, &app] { PrintSongs(this, app); }, QKeySequence::Print);
  fileMenu->addSeparator();
  // Exit closes the main window, which runs the shut-down like every other way of closing.
  exitAction = addCommand(
      fileMenu, QStringLiteral("exitAction"), QStringLiteral("E&xit"), [this] { close(); },
      QKeySequence(QStringLiteral("Ctrl+Q")));

  songMenu = new QMenu(QStringLiteral("&Song"), this);
  songMenu->setObjectName(QStringLiteral("songMenu"));
  addSongAction = addCommand(songMenu, QStringLiteral("addSongAction"), QStringLiteral("&Add song"),
                             [&app] { app.AddSong(); });
  deleteSongAction = addCommand(songMenu, QStringLiteral("deleteSongAction"),
                                QStringLiteral("&Delete song..."), [&app] { app.DeleteSong(); });
  songMenu->addSeparator();
  // Page turner pedals send Page Up and Page Down; with Ctrl they leave the chart's scrolling.
  previousSongAction = addCommand(
      songMenu, QStringLiteral("previousSongAction"), QStringLiteral("&Previous song"),
      [&app] { app.PreviousSong(); }, QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  nextSongAction = addCommand(
      songMenu, QStringLiteral("nextSongAction"), QStringLiteral("&Next song"),
      [&app] { app.NextSong(); }, QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  setListAction = addCommand(
      songMenu, QStringLiteral("setListAction"), QStringLiteral("Set &list..."),
      [this, &app] { SetListDialog::Edit(app, this); }, QKeySequence(Qt::CTRL | Qt::Key_L));
  transposeChartAction = addCommand(
      songMenu, QStringLiteral("transposeChartAction"), QStringLiteral("&Transpose chart..."),
      [this] { transposeChart(); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));

  createSettingsActions();

  helpMenu = new QMenu(QStringLiteral("&Help"), this);
  helpMenu->setObjectName(QStringLiteral("helpMenu"));
  contentsAction = addCommand(
      helpMenu, QStringLiteral("contentsAction"), QStringLiteral("&Contents..."),
      [&app] { app.ShowHelpContents(); }, QKeySequence::HelpContents);
  usingHelpAction = addCommand(helpMenu, QStringLiteral("usingHelpAction"),
                               QStringLiteral("&Using help"), [&app] { app.ShowHelpOnHelp(); });
  aboutAction = addCommand(helpMenu, QStringLiteral("aboutAction"),
                           QStringLiteral("&About Vamplet"), [&app] { app.ShowAboutBox(); });
  uninstallAction =
      addCommand(helpMenu, QStringLiteral("uninstallAction"), QStringLiteral("U&ninstall..."),
                 [&app] { app.ShowUninstallHelp(); });

  // Not in a menu, since the menus are locked while a song plays and this key stops it. The
  // chart box has no use for F5, so the key works there too.
  playAction = new QAction(QStringLiteral("Play or stop"), this);
  playAction->setObjectName(QStringLiteral("playAction"));
  playAction->setShortcut(QKeySequence(Qt::Key_F5));
  // Also from the help window; a modal box still blocks it.
  playAction->setShortcutContext(Qt::ApplicationShortcut);
  addAction(playAction);
  connect(playAction, &QAction::triggered, this, [&app] { app.TogglePlay(); });
  // F1 opens the topic of the focused control or of the open dialog; the Contents item the
  // contents. Locked with the Help menu while a song plays.
  qApp->installEventFilter(new ContextHelp(
      this, [this] { return contentsAction->isEnabled(); },
      [&app](int context) { app.ShowHelpTopic(context); }));
}

void MainWindow::createSettingsActions() {
  Engine& app = *app_;
  settingsMenu = new QMenu(QStringLiteral("Se&ttings"), this);
  settingsMenu->setObjectName(QStringLiteral("settingsMenu"));
  portMenu =
      AddMenu(settingsMenu, QStringLiteral("portMenu"), QStringLiteral("Midi port for chords"));
  // Read afresh each time, so a keyboard plugged in since is there.
  connect(portMenu, &QMenu::aboutToShow, this, [&app] { app.RefreshPorts(); });
  channelMenu = AddMenu(settingsMenu, QStringLiteral("channelMenu"),
                        QStringLiteral("Midi channel for chords"));
  fingeringMenu =
      AddMenu(settingsMenu, QStringLiteral("fingeringMenu"), QStringLiteral("Chord fingering"));
  textSizeMenu = AddMenu(settingsMenu, QStringLiteral("textSizeMenu"), QStringLiteral("Text size"));
  keyboardMenu = AddMenu(settingsMenu, QStringLiteral("keyboardMenu"), QStringLiteral("Keyboard"));
  transposeMenu =
      AddMenu(settingsMenu, QStringLiteral("transposeMenu"), QStringLiteral("Transpose"));
  transposeUpAction = addCommand(
      transposeMenu, QStringLiteral("transposeUpAction"), QStringLiteral("Up a semitone"),
      [&app] { app.TransposeBy(1); }, QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
  transposeDownAction = addCommand(
      transposeMenu, QStringLiteral("transposeDownAction"), QStringLiteral("Down a semitone"),
      [&app] { app.TransposeBy(-1); }, QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
  transposeMenu->addSeparator();
  for (int semitones = kMinTranspose; semitones <= kMaxTranspose; ++semitones) {
    const QString caption = semitones == 0  ? QStringLiteral("As written")
                            : semitones > 0 ? QStringLiteral("+%1").arg(semitones)
                                            : QString::number(semitones);
    QAction* item = addCommand(transposeMenu, QString(), caption,
                               [&app, semitones] { app.SetTranspose(semitones); });
    MakeRadio(transposeMenu, item);
    transposeActions.push_back(item);
  }
  practiceAction = addCommand(settingsMenu, QStringLiteral("practiceAction"),
                              QStringLiteral("Practice loop..."), [this, &app] {
                                app.ChangePreferences([this](Preferences& preferences) {
                                  PracticeDialog::Edit(preferences, this);
                                });
                              });
  seamlessAction = addCommand(
      settingsMenu, QStringLiteral("seamlessAction"), QStringLiteral("Seamless repeat"),
      [this, &app] {
        const bool on = seamlessAction->isChecked();
        app.ChangePreferences([on](Preferences& preferences) { preferences.seamlessRepeat = on; });
      });
  seamlessAction->setCheckable(true);
  const std::pair<QString, Fingering> fingerings[] = {
      {QStringLiteral("Full fingered"), Fingering::Full},
      {QStringLiteral("Three fingers"), Fingering::ThreeFinger},
      {QStringLiteral("Three fingers inverted"), Fingering::ThreeFingerInverted},
      {QStringLiteral("Single finger (Yamaha)"), Fingering::SingleFingerYamaha},
      {QStringLiteral("Single finger (Roland)"), Fingering::SingleFingerRoland},
  };
  static_assert(std::size(fingerings) == kFingeringCount);
  for (const auto& [caption, fingering] : fingerings) {
    QAction* item = addCommand(fingeringMenu, QString(), caption,
                               [&app, f = fingering] { app.ChooseFingering(f); });
    MakeRadio(fingeringMenu, item);
    fingeringActions.push_back(item);
  }
  exactChordsAction =
      addCommand(fingeringMenu, QStringLiteral("exactChordsAction"),
                 QStringLiteral("Exact (chord message)"), [&app] { app.ChooseExactChords(); });
  MakeRadio(fingeringMenu, exactChordsAction);
  for (const KeyboardProfile profile : kProfiles) {
    keyboardActions.push_back(addCommand(keyboardMenu, QString(),
                                         ToQString(ProfileCaption(profile)),
                                         [&app, profile] { app.ChooseKeyboard(profile); }));
    MakeRadio(keyboardMenu, keyboardActions.back());
  }
  keyboardMenu->addSeparator();
  korgControlMenu = AddMenu(keyboardMenu, QStringLiteral("korgControlMenu"),
                            QStringLiteral("Korg Pa control channel"));
  korgChordMenu = AddMenu(keyboardMenu, QStringLiteral("korgChordMenu"),
                          QStringLiteral("Korg Pa chord channel"));
  for (int channel = 1; channel <= 16; ++channel) {
    korgControlActions.push_back(
        addCommand(korgControlMenu, QString(), QString::number(channel),
                   [&app, channel] { app.ChooseKorgControlChannel(channel); }));
    MakeRadio(korgControlMenu, korgControlActions.back());
    korgChordActions.push_back(
        addCommand(korgChordMenu, QString(), QString::number(channel),
                   [&app, channel] { app.ChooseKorgChordChannel(channel); }));
    MakeRadio(korgChordMenu, korgChordActions.back());
  }
  createRemoteActions();
}

void MainWindow::createMenus() {
  for (QMenu* menu : {fileMenu, songMenu, viewMenu, settingsMenu, helpMenu}) {
    menuBar()->addMenu(menu);
    // Each menu shows the state as it opens, its submenus too.
    for (QMenu* shown : menu->findChildren<QMenu*>())
      connect(shown, &QMenu::aboutToShow, this, &MainWindow::updateActions);
    connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateActions);
  }
}

void MainWindow::showChoices(QMenu* menu, const std::vector<Text>& captions, int chosen,
                             const std::function<void(int)>& choose) {
  QList<QAction*> items = menu->actions();
  while (items.size() > static_cast<qsizetype>(captions.size())) delete items.takeLast();
  for (int i = static_cast<int>(items.size()); i < static_cast<int>(captions.size()); ++i) {
    QAction* item = addCommand(menu, QString(), QString(), [choose, i] { choose(i); });
    MakeRadio(menu, item);
    items.append(item);
  }
  for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
    items[i]->setText(ToQString(captions[static_cast<size_t>(i)]));
    items[i]->setChecked(i == chosen);
  }
}

void MainWindow::updateActions() {
  const bool enabled = playControlsEnabled;
  for (QMenu* menu : {fileMenu, songMenu, settingsMenu, helpMenu})
    menu->menuAction()->setEnabled(enabled);
  // A disabled menu does not disable the shortcuts of its items: they are locked with it.
  for (QAction* item :
       {newAction, openAction, saveAction, saveAsAction, printAction, exitAction, addSongAction,
        deleteSongAction, contentsAction, previousSongAction, nextSongAction, setListAction,
        transposeChartAction, transposeUpAction, transposeDownAction})
    item->setEnabled(enabled);
  for (QWidget* control : std::initializer_list<QWidget*>{
           Strip->titleButton, Strip->Repeat, Strip->Fill, Strip->Intro, Strip->Title,
           Strip->Composer, Strip->Chords, Strip->Beats, Strip->Style, Strip->Info})
    control->setEnabled(enabled);
  // Its shortcut works with the menu closed, so the item itself follows the menu.
  learnRemoteAction->setEnabled(enabled);
  updateChecks();
}

void MainWindow::updateChecks() {
  Engine& app = *app_;
  const Preferences& preferences = app.preferences();
  showChoices(portMenu, app.midi().PortCaptions(), app.midi().ChosenPortItem(),
              [&app](int i) { app.ChoosePort(i); });
  showChoices(channelMenu, NumberCaptions(kMidiChannelCount), app.midi().ChosenChannelItem(),
              [&app](int i) { app.ChooseChannel(i); });
  std::vector<Text> sizes;
  for (const int16_t size : kTextSizes) sizes.push_back(NumberText(size));
  showChoices(textSizeMenu, sizes, CheckedTextSizeItem(app.settings().TextSize),
              [&app](int i) { app.ChooseTextSize(i); });
  showChoices(controlInputMenu, app.controlInput().Captions(), app.controlInput().OpenItem(),
              [&app](int i) { app.ChooseControlInput(i); });
  const bool exact = preferences.exactChords;
  for (size_t i = 0; i < fingeringActions.size(); ++i)
    fingeringActions[i]->setChecked(!exact && static_cast<size_t>(app.settings().Fingering) == i);
  exactChordsAction->setChecked(exact);
  const KeyboardProfile chosen =
      ProfileNamed(preferences.keyboard).value_or(KeyboardProfile::Generic);
  for (size_t i = 0; i < kProfiles.size(); ++i)
    keyboardActions[i]->setChecked(kProfiles[i] == chosen);
  for (int i = 0; i < 16; ++i) {
    korgControlActions[static_cast<size_t>(i)]->setChecked(i + 1 == preferences.controlChannel);
    korgChordActions[static_cast<size_t>(i)]->setChecked(i + 1 == preferences.chordChannel);
  }
  for (size_t i = 0; i < transposeActions.size(); ++i)
    transposeActions[i]->setChecked(static_cast<int>(i) + kMinTranspose == preferences.transpose);
  seamlessAction->setChecked(preferences.seamlessRepeat);
  followClockAction->setChecked(preferences.followKeyboardClock);
  lightStageAction->setChecked(preferences.stageLightTheme);
}

void MainWindow::transposeChart() {
  const std::optional<TransposeChartDialog::Choice> choice =
      TransposeChartDialog::Ask(this, app_->CurrentKey());
  if (!choice) return;
  songWindow->ApplyChordEdits(app_->TransposeChartEdits(choice->semitones, choice->accidentals));
}

}  // namespace vamplet
