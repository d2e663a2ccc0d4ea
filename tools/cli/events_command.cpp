// vamplet-cli events: a performance on the virtual clock, one line per event.
#include <cstdio>

#include "cli_performance.h"
#include "commands.h"
#include "follow_ticks.h"
#include "performance_options.h"

namespace vamplet {

int EventsCommand(const Args& args) {
  PerformanceOptions options;
  OptionSet allowed;
  allowed.followTicks = true;
  if (!ParseCommandOptions("events", "FILE [options]", args, allowed, options)) return 2;
  std::vector<ClockMessage> keyboardClock;
  if (!options.followTicks.empty()) {
    if (const auto error = ParseFollowTicks(options.followTicks, keyboardClock)) {
      std::fprintf(stderr, "vamplet-cli events: %s\n", error->c_str());
      return 2;
    }
  }
  VirtualClock clock;
  CliPerformance performance(options, clock, nullptr);
  // Each event is written as it comes: a long chart is never held as a whole performance.
  performance.StreamEvents([](const PlayEvent& event) {
    std::printf("%s\n", PlayRecorder::FormatEvent(event).c_str());
  });
  const int status = keyboardClock.empty() ? performance.Record(clock)
                                           : performance.RecordFollowing(clock, keyboardClock);
  if (status != 0) return status;
  performance.recorder().Events();  // hands on the markers of the last chord
  performance.ReportUnknownChords();
  return 0;
}

}  // namespace vamplet
