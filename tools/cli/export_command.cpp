// vamplet-cli export: a performance on the virtual clock written as a Standard MIDI File.
#include <cstdio>

#include "cli_performance.h"
#include "commands.h"
#include "core/safe_file.h"
#include "performance_options.h"

namespace vamplet {

int ExportCommand(const Args& args) {
  PerformanceOptions options;
  OptionSet allowed;
  allowed.output = true;
  if (!ParseCommandOptions("export", "FILE -o OUT.mid [options]", args, allowed, options)) return 2;
  VirtualClock clock;
  CliPerformance performance(options, clock, nullptr);
  // Without --exact-only each chord message is recorded with its notes; --exact-only leaves only
  // the chord messages.
  performance.engine().SetNotesWithChordMessages(!options.exactOnly);
  if (const int status = performance.Record(clock); status != 0) return status;

  // Any failure of ReplaceFile exits with 1, apart from the usage errors above, which exit with 2.
  if (ReplaceFile(FromUtf8(options.output), performance.Smf()) != 0) {
    std::fprintf(stderr,
                 "vamplet-cli export: \"%s\" could not be written; check that its folder exists "
                 "and is writable.\n",
                 options.output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace vamplet
