// The stage view: the current song full screen, large and read from the keyboard at a gig.
#pragma once

#include <QTimer>
#include <QWidget>
#include <vector>

#include "app/beat_dots.h"
#include "app/fit_label.h"
#include "app/screen_saver_inhibitor.h"
#include "engine/engine.h"
#include "player/stage_model.h"

namespace vamplet {

// A window of its own over the main window, which keeps working behind it. It reads only what
// the performance posts to the window's thread and what the engine holds there, so the timing
// thread never waits for it. Escape or F11 leave it; the main window's keys for transposing,
// the next and previous song and the tempo work in it too.
class StageWindow : public QWidget {
  Q_OBJECT

 public:
  explicit StageWindow(Engine& app, QWidget* parent = nullptr);

  // Full screen on the screen named `screenName`, or on `fallback`'s when no screen has it.
  void Open(const QString& screenName, QWidget* fallback);
  void SetLightTheme(bool light);
  // A position the performance posted; the model follows it even while the view is closed.
  void Advance(const PlayPosition& position);
  // Up, Down, Page Up and Page Down go to `tempo`, the main window's Tempo value, which steps
  // the tempo with them; the view has no control of its own to take them.
  void ForwardTempoKeys(QWidget* tempo) { tempoKeys_ = tempo; }
  // Asks the engine afresh for the song and the evening, and shows the result.
  void Refresh();
  // What the performance on the keyboard's clock says of that clock.
  void ShowKeyboardClock(const KeyboardClockReading& reading);
  // Asked before a remote action runs: while the view is open, Next and Previous wait for a
  // second press and the keyboard's section requests are shown as queued.
  bool BeforeRemoteAction(RemoteAction action);

  StageModel& Model() { return model_; }
  const std::vector<FitLabel*>& Labels() const { return labels_; }
  BeatDots* Dots() const { return dots_; }
  // Milliseconds on the clock the model's timed prompts use.
  double Now() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The lines of small items are placed afresh whenever their room changes.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // A label of the window, or of `line` where Arrange places it.
  FitLabel* AddLabel(const QString& name, Qt::Alignment alignment, bool wraps = false,
                     QWidget* line = nullptr);
  void ShowFrame(const StageFrame& frame);
  // The text sizes for the window's height, and the two lines of small items laid out.
  void Arrange();
  // One line at one text size: `leading` and `trailing` as wide as their texts at its ends,
  // `rest` in the room between; the size comes down for `rest` too when `restShrinks`.
  void ArrangeLine(QWidget* line, std::initializer_list<FitLabel*> leading, FitLabel* rest,
                   std::initializer_list<FitLabel*> trailing, bool restShrinks);
  void ApplyTheme();

  Engine& app_;
  StageModel model_;
  ScreenSaverInhibitor inhibitor_;
  QTimer refresh_;
  bool light_ = false;
  QWidget* tempoKeys_ = nullptr;
  // Said once a run (the program has one stage view): the desktop will not change its answer
  // while the program runs.
  bool problemTold_ = false;
  std::vector<FitLabel*> labels_;
  QWidget* infoLine_;
  QWidget* footerLine_;
  FitLabel* title_;
  FitLabel* setListEntry_;
  FitLabel* tempo_;
  FitLabel* transposition_;
  FitLabel* keyboard_;
  FitLabel* chord_;
  FitLabel* changes_;
  BeatDots* dots_;
  FitLabel* position_;
  FitLabel* section_;
  FitLabel* lyric_;
  FitLabel* nextLyric_;
  FitLabel* sectionQueued_;
  FitLabel* prompt_;
  FitLabel* nextSong_;
  FitLabel* notice_;
};

}  // namespace vamplet
