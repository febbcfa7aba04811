#include "engine/core/GameThread.h"

#include <atomic>
#include <functional>
#include <thread>

namespace eng {

namespace {
// The hash of the thread's id; 0 while none is known.
std::atomic<size_t> gameThread{0};

size_t currentThread() {
    size_t h = std::hash<std::thread::id>{}(std::this_thread::get_id());
    return h == 0 ? 1 : h;
}
}  // namespace

bool isGameLoopThread() {
    size_t known = gameThread.load(std::memory_order_relaxed);
    return known == 0 || known == currentThread();
}

void setGameLoopThread() {
    gameThread.store(currentThread(), std::memory_order_relaxed);
}

}  // namespace eng
