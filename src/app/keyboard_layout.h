// The on-screen keyboard's keys: which notes it shows, its chord key markers, each key's colour.
#pragma once

#include <cstdint>

namespace vamplet {

constexpr int kFirstKey = 36;
constexpr int kLastKey = 59;
constexpr int kMarkerCount = 5;

// White (0xFFFFFF) for the white keys, 0 for the black ones.
int32_t KeyColour(int16_t note);

}  // namespace vamplet
