// The settings files written a moment after each change, merged with what other copies wrote.
#include "engine/settings_keeper.h"

#include <algorithm>

#include "core/safe_file.h"
#include "settings/preferences_file.h"
#include "settings/settings_file.h"
#include "settings/settings_folder.h"

namespace vamplet {

std::vector<Text> SettingsKeeper::Load(Settings& settings, Preferences& preferences,
                                       SettingsDisplay& display) {
  const SettingsFolderLock lock(settings.ProgramDir);
  // Under the lock no other copy is writing: a temporary file now is one a kill left.
  RemoveLeftOverTemps(settings.ProgramDir + kSettingsFileName, 0);
  RemoveLeftOverTemps(settings.ProgramDir + kPreferencesFileName, 0);

  std::vector<Text> notices;
  // Collects only failures as notices; a write that succeeds says nothing.
  const auto tell = [&notices](const Outcome& outcome) {
    if (outcome.failed()) notices.push_back(outcome.message());
  };
  // Values out of bounds go back to the files put right, so that they are told only once.
  if (Text replaced = ReadSettings(settings, display); !replaced.empty()) {
    notices.push_back(std::move(replaced));
    // The bounded values are written back at once; a failed write becomes one more notice.
    tell(WriteSettings(settings));
  }
  const PreferencesRead read = ReadPreferences(settings.ProgramDir, preferences);
  if (!read.notice.empty()) notices.push_back(read.notice);
  // Preferences are written back only when reading had to replace a value.
  if (read.replaced) tell(WritePreferences(settings.ProgramDir, preferences));
  return notices;
}

void SettingsKeeper::Begin(const Settings& settings, const Preferences& preferences) {
  begun_ = true;
  // The written and seen copies start equal to the settings, so the first Poll finds no change and
  // writes nothing.
  writtenSettings_ = seenSettings_ = settings;
  writtenPreferences_ = seenPreferences_ = preferences;
  changedAt_ = clock_.Now();
  retryAt_.reset();
}

void SettingsKeeper::PortsFound(const Settings& settings, const Preferences& preferences) {
  // Only the port fields of both known copies take the values start-up found, so those choices are
  // not taken as changes, while any other change still waiting stays pending.
  for (Settings* known : {&writtenSettings_, &seenSettings_}) known->ChordPort = settings.ChordPort;
  for (Preferences* known : {&writtenPreferences_, &seenPreferences_}) {
    known->chordPortName = preferences.chordPortName;
    known->controlInputName = preferences.controlInputName;
    known->controlInputNumber = preferences.controlInputNumber;
    known->remoteControls = preferences.remoteControls;
  }
}

bool SettingsKeeper::Unchanged(const Settings& settings, const Preferences& preferences) const {
  return settings == writtenSettings_ && preferences == writtenPreferences_;
}

SettingsStep SettingsKeeper::Poll(Settings& settings, const Preferences& preferences) {
  SettingsStep step;
  step.nextPollMs = kPollMs;
  if (!begun_) return step;
  const double now = clock_.Now();
  // Any difference from the last look restarts the quiet period.
  if (settings != seenSettings_ || preferences != seenPreferences_) {
    seenSettings_ = settings;
    seenPreferences_ = preferences;
    changedAt_ = now;
  }
  // The settings match what was last written: nothing is due, and a retry still waiting is
  // dropped.
  if (Unchanged(settings, preferences)) {
    retryAt_.reset();
    return step;
  }
  // Due is the later of the end of the quiet period and the retry time. Changed at 1000 and looked
  // at 1300: due at 1400, next look in 100 ms; after a failure at 2000 nothing is written before
  // 7000.
  const double due = std::max(changedAt_ + kQuietMs, retryAt_.value_or(0.0));
  if (now < due) {
    step.nextPollMs = std::min(due - now, kPollMs);
    return step;
  }
  step.wrote = true;
  step.written = Write(settings, preferences);
  if (step.written.failed())
    retryAt_ = now + kRetryMs;
  else
    retryAt_.reset();
  return step;
}

Outcome SettingsKeeper::Flush(Settings& settings, const Preferences& preferences) {
  // Flush waits neither for the quiet period nor for a retry time.
  if (!begun_ || Unchanged(settings, preferences)) return Outcome::Done();
  return Write(settings, preferences);
}

Outcome SettingsKeeper::Write(Settings& settings, const Preferences& preferences) {
  const SettingsFolderLock lock(settings.ProgramDir);
  // Each written copy moves on only when its write succeeds, so a part that failed is compared and
  // offered again on the next write.
  Outcome settingsWritten = WriteSettingsChanges(writtenSettings_, settings);
  if (settingsWritten.ok()) writtenSettings_ = settings;
  Outcome preferencesWritten =
      WritePreferenceChanges(settings.ProgramDir, writtenPreferences_, preferences);
  if (preferencesWritten.ok()) writtenPreferences_ = preferences;
  // Both files live in one folder: when it cannot be written, one message says so.
  return settingsWritten.failed() ? settingsWritten : preferencesWritten;
}

}  // namespace vamplet
