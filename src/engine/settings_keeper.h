// The settings files kept in step with the settings in memory, a moment after each change.
#pragma once

#include <optional>
#include <vector>

#include "core/outcome.h"
#include "player/play_clock.h"
#include "settings/preferences.h"
#include "settings/settings.h"
#include "settings/settings_display.h"

namespace vamplet {

struct SettingsStep {
  bool wrote = false;
  Outcome written = Outcome::Done();  // what the write came to, when there was one
  double nextPollMs = 0;              // when to look again
};

// Writes the settings files whenever the settings change, not only at a clean exit, so that a
// crash or a kill loses at most the last moment. A change is written once the settings have
// been still for kQuietMs, so a drag writes once, at its end. Only what this copy changed goes
// into the files, over what another copy wrote meanwhile, so two copies never undo each
// other, and a copy that changed nothing writes nothing.
class SettingsKeeper {
 public:
  static constexpr double kQuietMs = 400;
  // The longest time between two looks; a due write shortens it.
  static constexpr double kPollMs = 250;
  // A write that failed is tried again this long after.
  static constexpr double kRetryMs = 5000;

  explicit SettingsKeeper(PlayClock& clock) : clock_(clock) {}

  // Start-up: removes what writes killed half-way left, reads both files into `settings`
  // (whose ProgramDir is set) and `preferences`, and writes at once the values it had to
  // bring within their bounds. Returns the notices for the user.
  std::vector<Text> Load(Settings& settings, Preferences& preferences, SettingsDisplay& display);
  // The settings as start-up left them, which the files hold as far as this copy knows.
  // Nothing is written before.
  void Begin(const Settings& settings, const Preferences& preferences);
  // The same for the chord port and the control input once start-up has found them among the
  // ports present, which may take a while and show a message: a port missing now is no
  // choice of the user's.
  void PortsFound(const Settings& settings, const Preferences& preferences);
  // Looks for changes since the last look and writes them when due.
  SettingsStep Poll(Settings& settings, const Preferences& preferences);
  // Writes the changes at once: the program or the session ends.
  Outcome Flush(Settings& settings, const Preferences& preferences);

 private:
  bool Unchanged(const Settings& settings, const Preferences& preferences) const;
  Outcome Write(Settings& settings, const Preferences& preferences);

  PlayClock& clock_;
  bool begun_ = false;
  // What this copy last read or wrote.
  Settings writtenSettings_;
  Preferences writtenPreferences_;
  // The settings at the last look, and when they last changed.
  Settings seenSettings_;
  Preferences seenPreferences_;
  double changedAt_ = 0;
  std::optional<double> retryAt_;
};

}  // namespace vamplet
