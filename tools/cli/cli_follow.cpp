// Command-line performances that follow a keyboard's clock given beforehand.
#include "cli_performance.h"

#include "cli_output.h"
#include "player/scripted_clock_input.h"

namespace vamplet {

int CliPerformance::RecordFollowing(VirtualClock& clock, std::vector<ClockMessage> messages) {
  if (const int status = Load(); status != 0) return status;
  OpenPorts(1);
  ReportMessages();
  ScriptedClockInput script(clock, std::move(messages));
  engine_.ChangePreferences(
      [](Preferences& preferences) { preferences.followKeyboardClock = true; });
  engine_.FollowClockFrom(script);
  // Stop is pressed only while a song plays; between the keyboard's Stop and Continue it
  // would start one.
  if (options_.stopAt)
    clock.StopAt(*options_.stopAt, [this] {
      if (engine_.player().Playing) engine_.TogglePlay();
    });
  int status = 0;
  if (const Outcome playable = engine_.CheckPlayable(); playable.failed()) {
    Say(stderr, "vamplet-cli: ", playable.message());
    status = 1;
  } else {
    recorder().SelectChart(options_.selStart, options_.selLength);
    recorder().Clear();
    // What the window's thread does with the keyboard's messages while nothing plays.
    while (const std::optional<ClockMessage> message = script.AwaitNext())
      engine_.Transport(*message);
  }
  engine_.UseOwnClockInput();
  return status;
}

}  // namespace vamplet
