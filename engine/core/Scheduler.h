#pragma once
// Per-frame updates and timers, keyed by target (any pointer, usually a node).
//
// Each frame runs, in this order: updates with priority < 0, = 0, > 0 (lower first, then in the
// order they were scheduled), then timers in the order they were scheduled, then the functions
// queued by performFunctionInMainThread. Everything may be scheduled, unscheduled, paused or resumed
// from inside a callback: a new entry first runs in the next frame, an unscheduled one never runs
// again. The scheduler does not retain targets: unschedule a target before it goes away.
// Game-loop thread only, except performFunctionInMainThread.

#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();

    // The loop's scheduler, which the director steps (Director::getScheduler returns it).
    static Scheduler* getInstance();

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls fn(dt) every frame. Scheduling a target's update again replaces it.
    void scheduleUpdate(const void* target, int priority, Callback fn, bool paused = false);
    void unscheduleUpdate(const void* target);

    // A timer: after `delay` (or `interval` when delay is 0) fires fn(elapsed), then every
    // `interval` seconds (every frame when 0), 1 + repeat times in all. Scheduling the same key
    // for the same target again replaces the timer.
    void schedule(Callback fn, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback fn, const void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(fn), target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    // Fires once after delay seconds.
    void scheduleOnce(Callback fn, const void* target, float delay, const std::string& key,
                      bool paused = false) {
        schedule(std::move(fn), target, 0, 0, delay, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Removes the target's update and all its timers.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    // The loop's scheduler: unscheduleAll, drops the queued main-thread functions and restores
    // the time scale. It stays the same object.
    static void reset();

    // A paused target's update and timers are skipped (their time does not run).
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Queues fn to run on the game-loop thread during the next frame. Any thread.
    void performFunctionInMainThread(std::function<void()> fn);
    // Runs the queued functions now (the director calls this every frame, even while paused).
    void runFunctionsFromMainThread();

    // One frame: updates, timers, then queued functions.
    void update(float dt);

    // Scales dt for updates and timers; 1 by default.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

private:
    void resetState();
    struct UpdateEntry {
        const void* target;
        int priority;
        uint64_t order;
        Callback fn;
        bool dead = false;
    };
    struct Timer {
        const void* target;
        std::string key;
        Callback fn;
        double interval, delay, elapsed = 0;
        unsigned repeat;
        unsigned timesFired = 0;
        bool dead = false;
    };
    bool paused(const void* target) const;
    void sweep();
    // Advances one timer, firing it when due; false once it has fired for the last time.
    bool advanceTimer(Timer& t, double dt);

    std::vector<UpdateEntry> updates_;  // sorted by (priority, order)
    std::vector<UpdateEntry> newUpdates_;
    std::vector<Timer> timers_;
    std::vector<Timer> newTimers_;
    std::unordered_map<const void*, bool> pausedTargets_;  // present = paused
    uint64_t nextOrder_ = 0;
    int updating_ = 0;
    float timeScale_ = 1;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace eng
