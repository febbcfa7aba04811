#pragma once
// The one clock every reader of time goes through, so tests and replays drive time by hand.
//   Clock::get()->nowSeconds()    the current clock
//   Clock::set(&manualClock)      install another (nullptr restores the system clock)

#include <atomic>
#include <cstdint>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    // Wall-clock time since the Unix epoch (the system clock); readers of durations must expect
    // the odd step backwards when the system time is set.
    virtual double nowSeconds() const { return static_cast<double>(nowMicros()) / 1e6; }
    virtual int64_t nowMicros() const = 0;

    // The installed clock; the system clock unless a test installed another. Any thread.
    static Clock* get();
    // Installs a clock that outlives its installation (not owned); nullptr restores the system clock.
    static void set(Clock* clock);
};

// The system's wall clock, so that times saved in files stay meaningful across runs.
class SystemClock : public Clock {
public:
    int64_t nowMicros() const override;
    static SystemClock* instance();
};

// Stands still until advanced. Reads are safe from any thread.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startMicros = 0) : micros_(startMicros) {}
    int64_t nowMicros() const override { return micros_.load(std::memory_order_relaxed); }
    // Advances by seconds (rounded to the microsecond).
    void advance(double seconds);
    void advanceMicros(int64_t micros) { micros_.fetch_add(micros, std::memory_order_relaxed); }
    void setMicros(int64_t micros) { micros_.store(micros, std::memory_order_relaxed); }

private:
    std::atomic<int64_t> micros_;
};

}  // namespace eng
