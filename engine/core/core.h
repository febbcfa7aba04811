#pragma once
// The engine's core: the game loop and the process-wide services.
//   Director             frames, scenes, pause, sizes, the owner of the loop's parts  (Director.h)
//   Scheduler            updates, timers, performFunctionInMainThread                 (Scheduler.h)
//   NotificationCenter   observers and posts                                          (NotificationCenter.h)
//   UserDefault          the settings store                                           (UserDefault.h)
//   FileUtils            search paths, the writable folder, reading and writing files (FileUtils.h)
//   isGameLoopThread     whether the caller is on the game-loop thread                 (GameThread.h)
// Tests reset each singleton between cases: Director::reset, NotificationCenter::reset,
// UserDefault::reset, FileUtils::reset (the fixture in tests/support does it).

#include "engine/base/base.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/GameThread.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
