// The chord type that keeps the function of a chord name no alias names.
#pragma once

#include <string>

namespace vamplet {

// The type (an index into the chord type table) for a suffix in the canonical spelling of
// chord_names.cpp ("m7b5", "13b9", "maj7#11"): the one keeping the third and the seventh first,
// then the alterations written out, then the fifth, then the extensions a number implies.
int NearestChordType(const std::string& canonicalSuffix);

}  // namespace vamplet
