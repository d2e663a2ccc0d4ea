// The current song and the evening around it, as the stage view shows them.
#pragma once

#include "engine/engine.h"
#include "player/stage_model.h"

namespace vamplet {

StageSong DescribeStage(Engine& engine);

// The title of the song Next (+1) or Previous (-1) would go to; empty at either end.
Text StepTitle(Engine& engine, int direction);

}  // namespace vamplet
