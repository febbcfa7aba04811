#pragma once
// Which thread is the game-loop thread: the one that last ran a director frame (Director::mainLoop
// records it), or the one set here. Code that may be called from another thread (JNI natives)
// checks it and hands its work to Scheduler::performFunctionInMainThread. Any thread.

namespace eng {

// True on the game-loop thread, and on every thread while none is known yet (before the first frame).
bool isGameLoopThread();
// Records the calling thread as the game-loop thread.
void setGameLoopThread();

}  // namespace eng
