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
  const int status = keyboardClock.empty() ? performance.Record(clock)
                                           : performance.RecordFollowing(clock, keyboardClock);
  if (status != 0) return status;
  performance.ReportUnknownChords();
  for (const std::string& line : performance.recorder().Lines()) std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace vamplet
