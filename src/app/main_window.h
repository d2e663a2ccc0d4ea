// The main window: menu bar, the strip "Keyboard" and the MDI area with the song
// window; it owns the program's module and wires the widgets to it.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/chart_notices.h"
#include "app/help_viewer.h"
#include "app/key_strip.h"
#include "app/qt_seams.h"
#include "app/select_dialog.h"
#include "app/song_window.h"
#include "app/stage_window.h"
#include "app/twips.h"
#include "engine/engine.h"
#include "platform/threaded_performance.h"

namespace vamplet {

struct MainWindowOptions {
  // How long the About box stays at start-up.
  int splashMs = 2000;
  // Ends the process at the end of the shut-down; a test replaces it.
  std::function<void()> exitProcess;
  // The help file installed with the program, shown when ProgramDir holds none.
  QString installedHelpFile;
  // The screen's logical resolution, when not the real screen's.
  double dotsPerInch = 0;
  // Performances run on a timing thread of their own; a test on a virtual clock runs them
  // inline instead, with everything they show applied at once.
  bool timingThread = true;
  // Where remote controls arrive; none gives an empty "Control input" menu.
  MidiInService* controlInput = nullptr;
  // Where changed collections are autosaved and the start-up looks for left-over ones;
  // empty: no autosave.
  QString recoveryFolder;
};

// The engine's listener: the title follows its collection state, the status bar its sections.
// It shows the keyboard's clock too, on the strip and in the stage view.
class MainWindow : public QMainWindow, private EngineListener, private KeyboardClockDisplay {
  Q_OBJECT

 public:
  MainWindow(Dialogs& dialogs, MidiOutService& midiService, PlayClock& clock,
             MainWindowOptions options);
  ~MainWindow() override;

  // Start-up (Startup); returns when the About box has closed.
  void Load();
  void Load(const Text& workingDir);
  Engine& App() { return *app_; }
  const TwipScale& Scale() const { return scale_; }

  // Every menu item's enabled state and check mark and the lists of ports, read from the
  // engine: as a menu opens and after every change of state.
  void updateActions();
  // The title names the chord file and, with Qt's [*], shows unsaved changes.
  void updateTitle();
  // Song > Transpose chart...: asks for the shift and rewrites the chart box's chords as
  // one edit of the box, which the box's own undo (Ctrl+Z) takes back.
  void transposeChart();
  // Opens the stage view full screen on the chosen screen, or leaves it.
  void toggleStageView();
  // The end of the program with no one to ask: a signal to end, the end of the session.
  // What is unsaved goes to the recovery file, the settings to their files, and the program
  // ends.
  void endWithoutAsking();

  KeyStrip* Strip;
  QMdiArea* Mdi;
  SongWindow* songWindow;
  // A window of its own, kept while the program runs so it follows every performance.
  StageWindow* stageWindow;

  // The status bar's sentences, the keyboard's sections and the chart's underlines.
  std::unique_ptr<ChartNotices> chartNotices;
  std::unique_ptr<SelectDialog> selectDialog;
  std::unique_ptr<HelpViewer> helpViewer;
  bool playControlsEnabled = true;
  MainWindowOptions options;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CollectionStateChanged() override { updateTitle(); }
  void SectionsShown(const Text& sections) override;
  void OfferRecovery(const std::vector<RecoveryEntry>& left) override;
  // A press from the pedal while a dialog waits for the user does what a click would then:
  // nothing.
  bool RemoteBlocked() const override;
  bool BeforeRemoteAction(RemoteAction action) override;
  void ToggleStageView() override { toggleStageView(); }
  // The keyboard's clock shows beside the key strip and in the stage view.
  void ShowKeyboardClock(const KeyboardClockReading& reading) override;

  // Keeps the window's size, place and maximised state for the preferences file.
  void noteWindowGeometry();
  void createActions();
  void createSettingsActions();
  void createRemoteActions();
  void createStageActions();
  void createMenus();
  void connectControls();
  // The autosave's timer and the start-up's offer of left-over collections.
  void connectRecovery();
  // The timer that has changed settings written to their files.
  void connectSettingsKeeper();
  // An item of `menu` that runs `command`; the menus follow the state it leaves.
  QAction* addCommand(QMenu* menu, const QString& name, const QString& caption,
                      std::function<void()> command, const QKeySequence& shortcut = {});
  // The items of a menu of choices, one per caption, reused from the last time; the item
  // `chosen` checked, and a click on item i runs `choose(i)`.
  void showChoices(QMenu* menu, const std::vector<Text>& captions, int chosen,
                   const std::function<void(int)>& choose);
  void updateChecks();
  // Once neither the transposition nor the keyboard's tempo shows beside the strip, a window
  // they had widened goes back to the width it had before.
  void narrowAfterAside();

  TwipScale scale_;
  // The window's width when neither of them showed last.
  int widthWithoutAside_ = 0;
  WindowSeams seams_;

  QMenu* fileMenu;
  QMenu* songMenu;
  QMenu* viewMenu;
  QMenu* settingsMenu;
  QMenu* helpMenu;
  QMenu* portMenu;
  QMenu* channelMenu;
  QMenu* fingeringMenu;
  QMenu* textSizeMenu;
  QMenu* keyboardMenu;
  QMenu* korgControlMenu;
  QMenu* korgChordMenu;
  QMenu* transposeMenu;
  QMenu* controlInputMenu;
  QMenu* stageScreenMenu;
  QAction* newAction;
  QAction* openAction;
  QAction* saveAction;
  QAction* saveAsAction;
  QAction* importAction;
  QAction* exportAction;
  QAction* exportPdfAction;
  QAction* printAction;
  QAction* exitAction;
  QAction* addSongAction;
  QAction* deleteSongAction;
  QAction* previousSongAction;
  QAction* nextSongAction;
  QAction* setListAction;
  QAction* transposeChartAction;
  QAction* transposeUpAction;
  QAction* transposeDownAction;
  std::vector<QAction*> transposeActions;  // -6 .. +6
  QAction* practiceAction;
  QAction* seamlessAction;
  std::vector<QAction*> fingeringActions;  // in the order of enum Fingering
  QAction* exactChordsAction;
  std::vector<QAction*> keyboardActions;  // Generic, Yamaha, Korg Pa, Ketron
  std::vector<QAction*> korgControlActions;
  std::vector<QAction*> korgChordActions;
  QAction* followClockAction;
  QAction* learnRemoteAction;
  QAction* stageViewAction;
  QAction* lightStageAction;
  QAction* contentsAction;
  QAction* usingHelpAction;
  QAction* aboutAction;
  QAction* uninstallAction;
  // Play and Stop from the keyboard (F5), wherever the focus is in the main window.
  QAction* playAction;

  // Looks at the collection for the autosave, as often as it asks.
  QTimer* autosaveTimer_ = nullptr;
  // Looks at the settings for their files, as often as the engine asks.
  QTimer* settingsTimer_ = nullptr;
  std::unique_ptr<Engine> app_;
  // After the engine, so the timing thread has ended before the engine goes.
  std::unique_ptr<ThreadedPerformance> threadedPerformance_;
};

}  // namespace vamplet
