// vamplet-cli play --follow: the song played on the clock of a keyboard at an input port.
#pragma once

#include <functional>

#include "cli_performance.h"

namespace vamplet {

// Opens input port `inputPort` (1-based, as 'ports --inputs' lists them) and plays the song
// each time the keyboard starts or continues, until it ends by itself or `interrupted`.
// Returns the exit status.
int FollowKeyboard(CliPerformance& performance, PlayClock& clock, int inputPort,
                   const std::function<bool()>& interrupted);

}  // namespace vamplet
