// Stand-ins for the windows when the engine runs without a display: messages are kept, not shown.
#pragma once

#include <vector>

#include "core/dialogs.h"
#include "engine/engine.h"
#include "player/performance_host.h"
#include "player/play_controls.h"
#include "player/ui_queue.h"
#include "settings/settings_display.h"
#include "songs/song_display.h"

namespace vamplet {

// Keeps the text of every message box; a question is answered No and a file dialog cancelled,
// so nothing is ever written on the user's behalf.
class CapturingDialogs : public Dialogs {
 public:
  MsgAnswer MessageBox(const Text& text, const Text& caption, MsgButtons buttons,
                       MsgIcon icon) override;
  void SetHourglass(bool on) override;
  std::optional<Text> FileDialog(FileDialogMode mode, const Text& initialDir, const Text& filter,
                                 int filterIndex, const Text& title,
                                 int* chosenFilter = nullptr) override;
  // Kept like a message; the last button, the one that leaves everything as it is.
  int Choose(const Text& text, const Text& caption, const std::vector<Text>& buttons,
             MsgIcon icon) override;

  std::vector<Text> messages;
};

// A song display with no windows behind it.
class NullSongDisplay : public SongDisplay {
 public:
  void SetTitleBox(const Text&) override {}
  void SetSongBox(const Text&) override {}
  void SetComposerBox(const Text&) override {}
  void SetBeatsCaption(const Text&) override {}
  void SetStyleBox(const Text&) override {}
  void SetInfoBox(const Text&) override {}
  void SetTempoCaption(const Text&) override {}
  void FocusTitleBox() override {}
  void DiscardSelectionList() override {}
};

// Play controls with no windows behind them.
class NullPlayControls : public PlayControls {
 public:
  void SetPlayCaption(const Text&) override {}
  void SetPlayControlsEnabled(bool) override {}
};

class NullSettingsDisplay : public SettingsDisplay {
 public:
  void ShowCheckBoxes() override {}
};

class NullShell : public ShellWindows {
 public:
  void SizeMainWindow() override {}
  void BuildKeyboard() override {}
  void ShowSongWindow() override {}
  void ShowAbout(bool) override {}
  void SetChartFontSize(int) override {}
  void ShowHelp(const Text&, int, int) override {}
  void ShowTranspose(int) override {}
  void Quit() override {}
};

// Seams a caller brings instead of the stand-ins: fakes that journal, a timing thread, a
// queue of its own. Each one left out is the stand-in's.
struct OwnSeams {
  Dialogs* dialogs = nullptr;
  SongDisplay* display = nullptr;
  SettingsDisplay* settingsDisplay = nullptr;
  PlayControls* controls = nullptr;
  ShellWindows* shell = nullptr;
  PerformanceHost* host = nullptr;
  UiQueue* ui = nullptr;
  EngineListener* listener = nullptr;
};

// Everything the engine needs besides the chart, the key markers, the clock and the MIDI
// output, for a run without windows on the caller's thread; the one way an engine without
// windows is composed.
struct HeadlessSeams {
  Seams For(ChartView& chart, KeyMarkers& markers, PlayClock& clock, MidiOutService& midi,
            const OwnSeams& own = {});

  CapturingDialogs dialogs;
  NullSongDisplay display;
  NullSettingsDisplay settingsDisplay;
  NullPlayControls controls;
  NullShell shell;
  InlinePerformance host;
  ImmediateUiQueue ui;
  EngineListener listener;
};

}  // namespace vamplet
