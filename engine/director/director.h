#pragma once
// The game loop.
//   Director   frames, scenes, pause, sizes; steps the scheduler and the action manager, feeds the
//              draw hook                                                           (Director.h)
// It drives the parts below it: the scheduler (core), the dispatchers and the view (input), the
// running scene, the action manager and the scene renderer (scene).

#include "engine/core/core.h"
#include "engine/director/Director.h"
