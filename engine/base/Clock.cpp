/*
 * Keeps the process-wide clock pointer, where null stands for the system clock. The release store
 * in set pairs with the acquire load in get, so a thread that sees a new clock also sees its
 * construction finished.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace eng {

namespace {
std::atomic<Clock*> installed{nullptr};
}

Clock* Clock::get() {
    Clock* c = installed.load(std::memory_order_acquire);
    return c ? c : SystemClock::instance();
}

void Clock::set(Clock* clock) {
    installed.store(clock, std::memory_order_release);
}

int64_t SystemClock::nowMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

SystemClock* SystemClock::instance() {
    static SystemClock clock;
    return &clock;
}

void ManualClock::advance(double seconds) {
    advanceMicros(std::llround(seconds * 1e6));
}

}  // namespace eng
