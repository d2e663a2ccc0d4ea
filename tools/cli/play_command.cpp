// vamplet-cli play: a performance in real time to a port of the port menu; Ctrl-C, SIGTERM or
// SIGHUP stops it.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <memory>

#include "cli_performance.h"
#include "commands.h"
#include "performance_options.h"
#include "platform/backend_quiet.h"
#include "platform/realtime_priority.h"
#include "platform/steady_clock.h"
#include "platform/system_midi_service.h"
#include "play_follow.h"
#include "stop_at_clock.h"

namespace vamplet {

namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) { interrupted.store(true); }

// While it lives, Ctrl-C and the requests to end (kill, a closed terminal) only ask for Stop,
// so the chord is released and the keyboard stopped before the program ends.
class StopOnSignals {
 public:
  StopOnSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i)
      previous_[i] = std::signal(kSignals[i], OnInterrupt);
  }
  ~StopOnSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) std::signal(kSignals[i], previous_[i]);
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  void (*previous_[std::size(kSignals)])(int) = {};
};

}  // namespace

int PlayCommand(const Args& args) {
  PerformanceOptions options;
  OptionSet allowed;
  allowed.port = true;
  allowed.follow = true;
  allowed.repeatNeedsStop = false;  // Ctrl-C ends a repeat
  if (!ParseCommandOptions("play", "FILE --port N [options]", args, allowed, options)) return 2;
  // From here on Ctrl-C only asks for Stop; one pressed while the ports open stops at once.
  const StopOnSignals stopOnSignals;
  QuietSoundLibraries();
  std::unique_ptr<MidiOutService> service = CreateSystemMidiService();
  CliPerformance* running = nullptr;
  SteadyClock steady;
  StopAtClock clock(
      steady, SteadyClock::kSpinMs, options.stopAt, [] { return interrupted.load(); },
      [&] {
        if (running) running->engine().TogglePlay();
      });
  CliPerformance performance(options, clock, service.get());
  running = &performance;
  if (const int status = performance.Load(); status != 0) return status;

  performance.engine().UseMidi([](Midi& midi) { midi.ListPorts(); });
  if (*options.port > performance.engine().midi().PortCount()) {
    std::fprintf(stderr,
                 "vamplet-cli play: there is no port %d; 'vamplet-cli ports' lists the ports.\n",
                 *options.port);
    return 2;
  }
  performance.OpenPorts(*options.port);
  performance.ReportMessages();

  // This thread times the messages: like the window program's timing thread, it asks for
  // real-time priority where the system allows it.
  RaiseToRealtimePriority();
  clock.StartCounting();
  if (options.follow) {
    const int status =
        FollowKeyboard(performance, clock, *options.follow, [] { return interrupted.load(); });
    performance.ClosePorts();
    performance.ReportMessages();
    return status;
  }
  const bool played = performance.Play();
  performance.ClosePorts();
  performance.ReportMessages();
  return played ? 0 : 1;
}

}  // namespace vamplet
