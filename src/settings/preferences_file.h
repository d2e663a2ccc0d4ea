// The preferences file "vamplet.json": reading at start-up and writing this copy's changes.
#pragma once

#include <string>
#include <vector>

#include "core/outcome.h"
#include "core/text.h"
#include "settings/preferences.h"

namespace vamplet {

inline const Text kPreferencesFileName = U"vamplet.json";

// What reading the file came to: a notice for the user, empty when there is none, and
// whether values out of their bounds were replaced, which the file should then get too.
struct PreferencesRead {
  Text notice;
  bool replaced = false;
};

// Reads `programDir` + "vamplet.json"; a missing file leaves the defaults. A file that is not
// a settings file is moved aside to "vamplet.json.bad", so that no write replaces what it
// holds, and the defaults stand for it.
PreferencesRead ReadPreferences(const Text& programDir, Preferences& preferences);

// Writes the whole file through a temporary file renamed over it.
Outcome WritePreferences(const Text& programDir, const Preferences& preferences);
// Writes the entries in which `now` differs from `since` into the file as it is on the disk
// at this moment, so that what another copy of the program wrote meanwhile stays; the whole
// of `now` when there is no file. Writes nothing when no entry differs.
Outcome WritePreferenceChanges(const Text& programDir, const Preferences& since,
                               const Preferences& now);

// The file's text, and its reading; exposed for tests. Reading returns an empty text, or what
// is wrong with the file; `replaced` gets the values it had to bring within their bounds.
std::string EncodePreferences(const Preferences& preferences);
Text DecodePreferences(const std::string& json, Preferences& preferences,
                       std::vector<Text>* replaced = nullptr);

}  // namespace vamplet
