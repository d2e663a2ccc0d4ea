// The keyboard's clock of `vamplet-cli events --follow-ticks`, read from its list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "player/clock_input.h"

namespace vamplet {

// "T1,T2,..." gives a Timing Clock at each time in milliseconds; an item "T:start",
// "T:stop", "T:continue" or "T:spp=N" (sixteenths) gives that message instead. Without a
// start or continue first, Start comes at 0 ms. Times must not go back. Fills `messages`, or
// returns the sentence saying what is wrong.
std::optional<std::string> ParseFollowTicks(const std::string& list,
                                            std::vector<ClockMessage>& messages);

}  // namespace vamplet
