// The scrambled progression of iReal Pro's shared links (irealb://), made readable again.
#pragma once

#include "core/text.h"

namespace vamplet {

// The marker at the start of every scrambled progression.
inline constexpr std::u32string_view kScrambledMusicMark = U"1r34LbKcu7";

// The progression after kScrambledMusicMark, unscrambled: whole blocks of 50 characters
// have characters swapped end for end, and three short codes stand for common runs.
Text UnscrambleIRealMusic(const Text& scrambled);

}  // namespace vamplet
