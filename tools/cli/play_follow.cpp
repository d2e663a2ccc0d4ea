// vamplet-cli play --follow: the song played on the clock of a keyboard at an input port.
#include "play_follow.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "cli_output.h"
#include "platform/rtmidi_input.h"
#include "player/clock_inbox.h"

namespace vamplet {

int FollowKeyboard(CliPerformance& performance, PlayClock& clock, int inputPort,
                   const std::function<bool()>& interrupted) {
  RtMidiInputService inputs;
  const std::vector<std::string> ports = inputs.ListPorts();
  if (inputPort < 1 || inputPort > static_cast<int>(ports.size())) {
    std::fprintf(stderr,
                 "vamplet-cli play: there is no input port %d; 'vamplet-cli ports --inputs' "
                 "lists them.\n",
                 inputPort);
    return 2;
  }
  if (const Outcome playable = performance.engine().CheckPlayable(); playable.failed()) {
    Say(stderr, "vamplet-cli: ", playable.message());
    return 1;
  }
  // This thread stands for the window's: the keyboard's Start and Continue reach it here, and
  // the performance they start runs on it, woken by every clock that comes in.
  PendingUiQueue transport;
  ClockInbox inbox(clock, transport);
  Engine& engine = performance.engine();
  engine.ChangePreferences(
      [](Preferences& preferences) { preferences.followKeyboardClock = true; });
  engine.FollowClockFrom(inbox);
  inbox.SetTransportReceiver([&engine](const ClockMessage& message) { engine.Transport(message); });
  inbox.SetListening(true);
  bool ended = false;
  engine.WhenEndedByItself([&ended] { ended = true; });
  const std::string& port = ports[static_cast<size_t>(inputPort - 1)];
  const MidiResult opened = inputs.Open(port, [&inbox](uint32_t message) {
    if (IsClockMessage(message)) inbox.Push(message);
  });
  if (opened != MidiResult::Ok) {
    std::fprintf(stderr, "vamplet-cli play: the input port \"%s\" could not be opened.\n",
                 port.c_str());
    engine.UseOwnClockInput();
    return 1;
  }
  std::fprintf(stderr, "vamplet-cli: following the clock of \"%s\"; start the keyboard.\n",
               port.c_str());
  while (!ended && !interrupted()) {
    transport.RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  inputs.Close();
  engine.UseOwnClockInput();
  return 0;
}

}  // namespace vamplet
