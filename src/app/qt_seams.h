// The core's seams over the main window's widgets: song display, settings display, play
// controls, and the shell's window steps.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

#include "engine/engine.h"
#include "player/performance_host.h"
#include "player/play_controls.h"
#include "player/ui_queue.h"
#include "settings/settings_display.h"
#include "songs/song_display.h"

namespace vamplet {

class MainWindow;

class QtSongDisplay : public SongDisplay {
 public:
  explicit QtSongDisplay(MainWindow& window) : window_(window) {}
  void SetTitleBox(const Text& text) override;
  void SetSongBox(const Text& text) override;
  void SetComposerBox(const Text& text) override;
  void SetBeatsCaption(const Text& caption) override;
  void SetStyleBox(const Text& text) override;
  void SetInfoBox(const Text& text) override;
  void SetTempoCaption(const Text& caption) override;
  void FocusTitleBox() override;
  void DiscardSelectionList() override;

 private:
  MainWindow& window_;
};

class QtSettingsDisplay : public SettingsDisplay {
 public:
  explicit QtSettingsDisplay(MainWindow& window) : window_(window) {}
  void ShowCheckBoxes() override;

 private:
  MainWindow& window_;
};

class QtPlayControls : public PlayControls {
 public:
  explicit QtPlayControls(MainWindow& window) : window_(window) {}
  void SetPlayCaption(const Text& caption) override;
  void SetPlayControlsEnabled(bool enabled) override;

 private:
  MainWindow& window_;
};

// Hands work from the timing thread to the window's thread through Qt's event queue; what is
// still queued when the window goes is dropped with it.
class QtUiQueue : public UiQueue {
 public:
  explicit QtUiQueue(QObject& context) : context_(context) {}
  void Post(std::function<void()> action) override {
    QMetaObject::invokeMethod(&context_, std::move(action), Qt::QueuedConnection);
  }

 private:
  QObject& context_;
};

class QtShell : public ShellWindows {
 public:
  QtShell(MainWindow& window, int splashMs, std::function<void()> exitProcess)
      : window_(window), splashMs_(splashMs), exitProcess_(std::move(exitProcess)) {}
  void SizeMainWindow() override;
  void BuildKeyboard() override;
  void ShowSongWindow() override;
  void ShowAbout(bool nonstop) override;
  void SetChartFontSize(int points) override;
  void ShowHelp(const Text& helpFile, int command, int context) override;
  void ShowTranspose(int semitones) override;
  void Quit() override;

 private:
  void PlaceHelpViewer(QWidget& viewer);

  MainWindow& window_;
  int splashMs_;
  std::function<void()> exitProcess_;
};

// The window's side of the engine's seams, and the one way the window composes them.
struct WindowSeams {
  WindowSeams(MainWindow& window, int splashMs, std::function<void()> exitProcess);
  // A performance runs on `timingThread`, or inline on the window's thread when there is none.
  Seams For(Dialogs& dialogs, ChartView& chart, KeyMarkers& markers, PlayClock& clock,
            MidiOutService& midi, PerformanceHost* timingThread, EngineListener& listener);

  QtSongDisplay songDisplay;
  QtSettingsDisplay settingsDisplay;
  QtPlayControls playControls;
  QtShell shell;
  QtUiQueue queuedUi;
  ImmediateUiQueue immediateUi;
  InlinePerformance inlinePerformance;
};

}  // namespace vamplet
