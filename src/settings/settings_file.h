// The settings file "rifflo.CFG": its byte layout, reading at start-up and writing its changes.
#pragma once

#include <string>
#include <vector>

#include "core/outcome.h"
#include "settings/settings.h"
#include "settings/settings_display.h"

namespace vamplet {

inline const Text kSettingsFileName = U"rifflo.CFG";

// Reads ProgramDir + "rifflo.CFG" into `settings` and shows them; a missing, short or
// damaged file reads as described for a missing one, field by field. Returns a notice for
// the user when a stored value was out of its bounds and was replaced, else an empty text.
Text ReadSettings(Settings& settings, SettingsDisplay& display);

// Writes the whole file through a temporary file renamed over it.
Outcome WriteSettings(Settings& settings);
// Writes the fields in which `now` differs from `since` into the file as it is on the disk
// at this moment, so that what another copy of the program wrote meanwhile stays; the whole
// of `now` when there is no file. Writes nothing when no field differs.
Outcome WriteSettingsChanges(const Settings& since, Settings& now);

// The byte image of the file, and its decoding; exposed for tests and fuzzing. Decoding
// returns what it replaced, such as "fingering 77 by 0", one entry per value.
std::vector<unsigned char> EncodeSettings(const Settings& settings);
std::vector<Text> DecodeSettings(const std::vector<unsigned char>& bytes, Settings& settings);

}  // namespace vamplet
