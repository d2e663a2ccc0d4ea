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
  void closeEvent(QCloseEvent* event) override;

 private:
  FitLabel* AddLabel(const QString& name, Qt::Alignment alignment, bool wraps = false);
  void ShowFrame(const StageFrame& frame);
  void ApplyTheme();

  Engine& app_;
  StageModel model_;
  ScreenSaverInhibitor inhibitor_;
  QTimer refresh_;
  bool light_ = false;
  QWidget* tempoKeys_ = nullptr;
  std::vector<FitLabel*> labels_;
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
