#pragma once
// The engine's core: the process-wide services below the game loop.
//   Application          the application base: launch, background, foreground        (Application.h)
//   Scheduler            updates, timers, performFunctionInMainThread                 (Scheduler.h)
//   NotificationCenter   observers and posts                                          (NotificationCenter.h)
//   UserDefault          the settings store                                           (UserDefault.h)
//   FileUtils            search paths, the writable folder, reading and writing files (FileUtils.h)
//   isGameLoopThread     whether the caller is on the game-loop thread                 (GameThread.h)
// Tests reset each singleton between cases: Director::reset (which resets the scheduler),
// NotificationCenter::reset, UserDefault::reset, FileUtils::reset (the fixture in tests/support
// does it).

#include "engine/base/base.h"
#include "engine/core/Application.h"
#include "engine/core/FileUtils.h"
#include "engine/core/GameThread.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
