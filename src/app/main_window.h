// The main window "mdiRifflo": menu bar, the strip "Keyboard" and the MDI area with the song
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
#include "app/qt_control_input_menu.h"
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

class MainWindow : public QMainWindow {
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

  // Every widget's enabled state, set in one place from the play state.
  void updateActions();
  // The title names the chord file and, with Qt's [*], shows unsaved changes.
  void updateTitle();
  // Puts the check marks of Settings > Keyboard on the preferences' values.
  void checkKeyboardMenu();
  // Checks the Transpose menu's item of `semitones`.
  void updateTransposeMenu(int semitones);
  // Song > Transpose chart...: asks for the shift and rewrites the chart box's chords as
  // one edit of the box, which the box's own undo (Ctrl+Z) takes back.
  void transposeChart();
  // Opens the stage view full screen on the chosen screen, or leaves it.
  void toggleStageView();

  KeyStrip* Strip;
  QMdiArea* Mdi;
  SongWindow* frmSong;

  QMenu* mnuFile;
  QMenu* mnuSong;
  QMenu* mnuSet;
  QMenu* mnuHelp;
  // View > Stage view (F11) and its theme; Settings > Stage screen.
  QMenu* mnuView;
  QAction* mnuViewStage;
  QAction* mnuViewStageLight;
  QMenu* mnuSetStageScreen;
  // A window of its own, kept while the program runs so it follows every performance.
  StageWindow* stageWindow;
  QMenu* mnuSetPortChords;
  QMenu* mnuSetChannelChords;
  QMenu* mnuSetChord;
  QMenu* mnuSetText;
  QMenu* mnuSetKeyboard;
  QMenu* mnuSetKorgControl;
  QMenu* mnuSetKorgChord;
  QAction* mnuSetChordExact;
  std::vector<QAction*> mnuKeyboardItems;  // Generic, Yamaha, Korg Pa, Ketron
  std::vector<QAction*> mnuKorgControlChannel;
  std::vector<QAction*> mnuKorgChordChannel;
  QMenu* mnuSetControlInput;
  QAction* mnuSetLearnRemote;
  QAction* mnuSetFollowClock;
  QAction* mnuFileNew;
  QAction* mnuFileOpen;
  QAction* mnuFileSave;
  QAction* mnuFileSaveAs;
  QAction* mnuFileImport;
  QAction* mnuFileExport;
  QAction* mnuFileExit;
  QAction* mnuSongAdd;
  QAction* mnuSongDelete;
  QAction* mnuSongPrevious;
  QAction* mnuSongNext;
  QAction* mnuSongSetList;
  QAction* mnuSongTransposeChart;
  QMenu* mnuSetTranspose;
  QAction* mnuTransposeUp;
  QAction* mnuTransposeDown;
  std::vector<QAction*> mnuTransposeItems;  // -6 .. +6
  QAction* mnuSetPractice;
  QAction* mnuSetSeamless;
  std::vector<QAction*> mnuSetChordItems;  // in the order of enum Fingering
  QAction* mnuHelpContents;
  QAction* mnuHelpUsing;
  QAction* mnuHelpAbout;
  QAction* mnuHelpUninstall;
  // Play and Stop from the keyboard (F5), wherever the focus is in the main window.
  QAction* playKey;
  std::vector<QAction*> mnuChordsPort;
  std::vector<QAction*> mnuChordsChannel;
  std::vector<QAction*> mnuText;

  // Adds item `index` to a control-array submenu; clicking it calls `click(index)`.
  QAction* AddMenuItem(QMenu* menu, std::vector<QAction*>& items, std::function<void(int)> click);

  // The status bar's sentences, the keyboard's sections and the chart's underlines.
  std::unique_ptr<ChartNotices> chartNotices;
  std::unique_ptr<SelectDialog> selectDialog;
  std::unique_ptr<HelpViewer> helpViewer;
  bool playControlsEnabled = true;
  MainWindowOptions options;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Keeps the window's size, place and maximised state for the preferences file.
  void noteWindowGeometry();
  void createActions();
  void createMenus();
  void connectControls();
  // The autosave's timer and the start-up's offer of left-over collections.
  void connectRecovery();
  // `command`, then the title, which every command may change.
  std::function<void()> UpdatingTitle(std::function<void()> command);
  void createRemoteActions();
  void createStageActions();

  TwipScale scale_;
  QtSongDisplay songDisplay_;
  QtPortMenu portMenu_;
  QtSettingsDisplay settingsDisplay_;
  QtPlayControls playControls_;
  QtShell shell_;
  QtUiQueue queuedUi_;
  QtControlInputMenu controlInputMenu_;
  ImmediateUiQueue immediateUi_;
  InlinePerformance inlinePerformance_;
  std::unique_ptr<Engine> app_;
  // Looks at the collection for the autosave, as often as it asks.
  QTimer* autosaveTimer_ = nullptr;
  // After the engine, so the timing thread has ended before the engine goes.
  std::unique_ptr<ThreadedPerformance> threadedPerformance_;
};

}  // namespace vamplet
