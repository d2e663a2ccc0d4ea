// What the stage view shows, worked out on the window's thread from the positions a
// performance posts and from what the program knows of the song and the evening.
#pragma once

#include <optional>
#include <vector>

#include "chords/chord_types.h"
#include "chords/spelling.h"
#include "core/text.h"
#include "player/keyboard_clock_display.h"
#include "player/play_position.h"
#include "player/stage_chart.h"

namespace vamplet {

// The current song and the evening around it, as the engine describes them.
struct StageSong {
  Text title;
  Text chart;
  int tempo = 0;
  int beats = 4;
  int transpose = 0;
  // The song's key: transposed chords spell black keys as the key they land in writes them.
  Key key;
  // The chord mode Exact reads slash chords; the view shows them as they play.
  bool slashChords = false;
  Text keyboard;
  // 1-based place in the set list and its length; 0 while the song is in none.
  int setListEntry = 0;
  int setListLength = 0;
  // The song Next would go to; empty at the end of the list.
  Text nextTitle;
  // The learned remote control of Play / Stop ("C4 (note 60), channel 1"); empty when none is.
  Text playControl;
  // Play mode is on: in the pause before a song that starts by itself no position comes yet,
  // and Play would stop it.
  bool playMode = false;
  // Settings > Follow the keyboard's clock: the keyboard's Start starts, its clock keeps time.
  bool following = false;
};

struct StageFrame {
  bool playing = false;
  // During the count-in: the beats left until the song starts.
  int countIn = 0;
  Text chord;
  // The next one to three chord changes, "G7 in 2".
  std::vector<Text> changes;
  int measure = 0;
  int beat = 0;
  int beats = 0;
  Text position;
  Text section;
  Text lyric;
  Text nextLyric;
  Text title;
  Text tempo;
  Text transposition;
  Text keyboard;
  Text sectionQueued;
  Text setListEntry;
  Text nextSong;
  // Between songs: how to start the next one, or the song a remote step is about to go to;
  // while a song follows the keyboard, that its clock has stopped coming.
  Text prompt;
};

class StageModel {
 public:
  // How long a remote Next or Previous waits for the second press that confirms it.
  static constexpr double kStepConfirmMs = 2000;
  // How many chord changes ahead the view names.
  static constexpr size_t kChangesShown = 3;

  explicit StageModel(const ChordTypeTable& types) : types_(types) {}

  // The song and the evening around it, whenever they may have changed.
  void ShowSong(StageSong song);
  // A position the performance posted.
  void Advance(const PlayPosition& position);
  // The remote control asked the keyboard for the next main or a fill; shown until the next
  // measure starts.
  void QueueSection(bool fill);
  // What the performance on the keyboard's clock says of that clock.
  void ShowKeyboardClock(const KeyboardClockReading& reading);
  // A remote Next (+1) or Previous (-1) step towards `title` at `nowMs`: true when it may go
  // ahead, which a second press in the same direction within kStepConfirmMs allows; the first
  // press only shows where it would go, so a stray press changes nothing.
  bool ConfirmStep(int direction, const Text& title, double nowMs);

  StageFrame Frame(double nowMs) const;
  // True from the first posted position of a performance to its end.
  bool Playing() const { return position_.phase != PlayPosition::Phase::Ended; }

 private:
  struct Step {
    int direction;
    Text title;
    double until;
  };
  std::vector<Text> Changes() const;

  const ChordTypeTable& types_;
  StageSong song_;
  StageChart chart_;
  Text chartRead_;
  bool slashRead_ = false;
  PlayPosition position_;
  int measureIndex_ = -1;
  // The section the remote control asked for, and the count of downbeats when it did.
  Text queued_;
  long queuedAt_ = 0;
  long downbeats_ = 0;
  std::optional<Step> step_;
  KeyboardClockReading keyboardClock_;
};

}  // namespace vamplet
