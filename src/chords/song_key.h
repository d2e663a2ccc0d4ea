// The key a song is in, as transposed chords spell their black keys from it.
#pragma once

#include <optional>

#include "chords/spelling.h"
#include "core/text.h"

namespace vamplet {

// The key named by a key mark at the start of a song's info line, as imports write it ("Key
// Eb", "Key Am", "key: F# minor"): the tonic in any case, minor when "m", "-" or "min"
// follows it. Nothing when `info` starts with no key mark.
std::optional<Key> KeyMark(const Text& info);

// The song's key: its key mark, else the first chord of its chart as the tonic (minor when
// the chord is), else C major.
Key SongKey(const Text& info, const Text& chart);

}  // namespace vamplet
