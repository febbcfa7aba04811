/*
 * Runs the per-frame updates in priority order, then the timers, then the functions queued for
 * this thread. Callbacks may schedule and unschedule during a frame: new entries wait in separate
 * lists, removed ones are marked dead, and sweep applies both when the outermost update ends. The
 * mutex covers only the function queue; everything else must stay on the thread that calls update.
 * Targets serve as identities and are never dereferenced.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace eng {

Scheduler* Scheduler::getInstance() {
    static Scheduler* instance = new Scheduler();  // lives for the whole process
    return instance;
}

namespace {
// Accumulated frame steps (12 x 1/60) must reach a threshold (0.2) despite rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool Scheduler::paused(const void* target) const {
    return pausedTargets_.count(target) != 0;
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback fn, bool paused) {
    unscheduleUpdate(target);
    // Pausing belongs to the target, not to this entry: it holds back the target's timers as well,
    // and passing false does not resume a target that is already paused.
    if (paused) pauseTarget(target);
    UpdateEntry e{target, priority, nextOrder_++, std::move(fn)};
    if (updating_) {
        newUpdates_.push_back(std::move(e));
        return;
    }
    // Lower numbers run first, and upper_bound puts equal priorities in scheduling order: a new 0
    // among 0, 0, 5 goes to index 2.
    auto at =
        std::upper_bound(updates_.begin(), updates_.end(), e,
                         [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    updates_.insert(at, std::move(e));
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto match = [&](const UpdateEntry& e) { return e.target == target; };
    if (updating_) {
        for (auto& e : updates_)
            if (match(e)) e.dead = true;
        // Waiting entries are not being walked, so they can be erased at once.
        std::erase_if(newUpdates_, match);
        return;
    }
    std::erase_if(updates_, match);
}

void Scheduler::schedule(Callback fn, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // The same key and target replace the earlier timer, whose elapsed time and count are lost.
    unschedule(key, target);
    if (paused) pauseTarget(target);
    Timer t{target, key, std::move(fn), std::max(0.0f, interval), std::max(0.0f, delay), 0, repeat};
    (updating_ ? newTimers_ : timers_).push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto match = [&](const Timer& t) { return t.target == target && t.key == key; };
    std::erase_if(newTimers_, match);
    if (updating_) {
        for (auto& t : timers_)
            if (match(t)) t.dead = true;
        return;
    }
    std::erase_if(timers_, match);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto match = [&](const Timer& t) { return t.target == target && t.key == key && !t.dead; };
    return std::any_of(timers_.begin(), timers_.end(), match) ||
           std::any_of(newTimers_.begin(), newTimers_.end(), match);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleUpdate(target);
    auto match = [&](const Timer& t) { return t.target == target; };
    std::erase_if(newTimers_, match);
    if (updating_) {
        for (auto& t : timers_)
            if (match(t)) t.dead = true;
    } else {
        std::erase_if(timers_, match);
    }
    // Otherwise a later object at the same address would start out paused.
    pausedTargets_.erase(target);
}

void Scheduler::unscheduleAll() {
    newUpdates_.clear();
    newTimers_.clear();
    if (updating_) {
        for (auto& e : updates_) e.dead = true;
        for (auto& t : timers_) t.dead = true;
    } else {
        updates_.clear();
        timers_.clear();
    }
    pausedTargets_.clear();
}

void Scheduler::reset() {
    getInstance()->resetState();
}

void Scheduler::resetState() {
    unscheduleAll();
    // Destroyed after the lock is released, since destroying a captured object may run code that
    // queues another function.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        dropped.swap(queue_);
    }
    timeScale_ = 1;
}

void Scheduler::pauseTarget(const void* target) {
    pausedTargets_[target] = true;
}
void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return paused(target);
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Scheduler::runFunctionsFromMainThread() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Taken out under the lock and run without it, so a function may queue another one, which
        // waits for the next call.
        run.swap(queue_);
    }
    for (auto& fn : run) fn();
}

bool Scheduler::advanceTimer(Timer& t, double dt) {
    t.elapsed += dt;
    // The delay replaces the interval for the first firing only: delay 1 and interval 0.2 fire at
    // about 1.0, 1.2 and 1.4.
    double threshold = (t.timesFired == 0 && t.delay > 0) ? t.delay : t.interval;
    if (t.elapsed + kTimeEpsilon < threshold) return true;
    float elapsed = static_cast<float>(t.elapsed);
    // A timer fires at most once per frame and carries the rest over: with interval 0.1, a step of
    // 0.35 fires once, passes 0.35 and leaves 0.25.
    t.elapsed = threshold > 0 ? std::max(0.0, t.elapsed - threshold) : 0.0;
    ++t.timesFired;
    // repeat counts the firings after the first: 0 fires once, 2 fires three times.
    bool last = t.repeat != REPEAT_FOREVER && t.timesFired > t.repeat;
    if (last) t.dead = true;  // before the call, which may reschedule the same key
    t.fn(elapsed);
    return !last;
}

void Scheduler::update(float frameDt) {
    double dt = static_cast<double>(frameDt) * timeScale_;
    // A counter and not a flag, so an update called from a callback does not sweep the lists the
    // outer one is walking.
    ++updating_;
    // While updating_ > 0 the vectors are neither resized nor erased from (changes go to the new
    // lists or mark entries dead), so references to entries stay valid across callbacks.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& e = updates_[i];
        // Tested just before each call, so a removal or pause by an earlier callback counts in the
        // same frame.
        if (!e.dead && !paused(e.target)) e.fn(static_cast<float>(dt));
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        if (!t.dead && !paused(t.target)) advanceTimer(t, dt);
    }
    --updating_;
    if (updating_ == 0) sweep();
    runFunctionsFromMainThread();
}

void Scheduler::sweep() {
    // Dead entries go before the waiting ones are merged in by the same priority rule as in
    // scheduleUpdate; new timers go to the end.
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.dead; });
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    for (auto& e : newUpdates_) {
        auto at = std::upper_bound(
            updates_.begin(), updates_.end(), e,
            [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
        updates_.insert(at, std::move(e));
    }
    newUpdates_.clear();
    for (auto& t : newTimers_) timers_.push_back(std::move(t));
    newTimers_.clear();
}

}  // namespace eng
