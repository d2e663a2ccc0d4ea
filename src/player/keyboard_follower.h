// Performances on the keyboard's clock: its Start, Stop, Continue, Song Position and clocks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "player/clock_input.h"
#include "player/keyboard_clock_display.h"
#include "player/play_clock.h"
#include "player/ui_queue.h"

namespace vamplet {

class Player;

// The keyboard keeps the tempo: its Start begins a performance as Play does (caret measure,
// selection, Repeat) without a count-in, the first chord at once; every Timing Clock advances
// the song by one tick through the player's own tick step, so chords, fills, highlight and
// section messages follow in the order the player's own clock gives them; Stop releases the
// chord, and Continue or a Song Position Pointer take the song up again where they say.
// Nothing of the program's own clock, Start or Stop is sent. Each message goes out as soon as
// the clock that triggers it has arrived: the timing thread wakes on input.
class KeyboardFollower {
 public:
  KeyboardFollower(Player& player, ClockInput& input, PlayClock& clock, UiQueue& ui);

  // Where the keyboard's messages come from (a script instead of the control input).
  void UseInput(ClockInput& input) { input_ = &input; }
  // Window's thread, once: the line that shows the keyboard's tempo.
  void SetDisplay(KeyboardClockDisplay* display) { display_ = display; }

  // Window's thread: Start, Continue, Stop or Song Position from the keyboard. While nothing
  // plays, Start and Continue start a performance and a Song Position moves where Continue
  // starts; while one plays, the performance itself takes them.
  void Transport(const ClockMessage& message);

  // Timing thread: the whole performance, as Player::PlaySong is on the program's own clock.
  void Perform();

  // Where the next Continue starts, in clocks from the start of a pass.
  int32_t ResumeTick() const { return resumeTick_; }

  // Beyond this silence, counted in beats at the last tempo, the window says it waits.
  static constexpr double kStallBeats = 2;

 private:
  enum class PassEnd { Finished, KeyboardStop, Restart, Stopped };
  void StartAt(int32_t tick, uint64_t sequence);
  PassEnd RunPass(int32_t startTick);
  // Takes the song up at `tick` clocks into the pass: measures read silently, the chord that
  // sounds there played. False when the pass has ended before it.
  bool ResumeAt(int32_t tick);
  // The next message after the performance's start; none once Playing is false or the input
  // has ended. Shows the wait when the clock stalls.
  std::optional<ClockMessage> Await();
  void ClockArrived(double timeMs);
  double BeatMs() const;
  // The reading at the tempo measured last.
  KeyboardClockReading Listening() const;
  void Show(const KeyboardClockReading& reading);

  Player& player_;
  ClockInput* input_;
  PlayClock& clock_;
  UiQueue& ui_;
  KeyboardClockDisplay* display_ = nullptr;

  // Set on the window's thread before the performance starts; taken by it.
  struct StartPoint {
    int32_t tick = 0;
    uint64_t sequence = 0;
  };
  std::optional<StartPoint> armed_;
  std::atomic<int32_t> resumeTick_ = 0;

  // The performance's own.
  uint64_t since_ = 0;    // messages up to this one came before the performance
  int32_t position_ = 0;  // clocks counted since the pass started
  bool waiting_ = false;
  double lastClockMs_ = 0;
  // The last clocks' times, for the tempo over one beat.
  std::array<double, 25> clockTimes_{};
  size_t clocksTimed_ = 0;
  double measuredBpm_ = 0;
  KeyboardClockReading shown_;  // the reading last posted
};

}  // namespace vamplet
