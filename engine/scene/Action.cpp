/*
 * Turns frame times into progress. Interval actions add up dt and pass the elapsed fraction to
 * update(), instant ones pass 1 on their first step, and RepeatForever restarts an inner interval
 * action whenever it ends. Each new run has to begin with startWithTarget(), which clears the
 * state left by the previous one.
 */
#include "engine/scene/Action.h"

namespace eng {

bool ActionInterval::isDone() const {
    return done_;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    float t;
    // A duration of 0 ends on the first step and never reaches the division below. With duration
    // 2, an elapsed time of 0.5 gives t = 0.25.
    if (duration_ <= 0 || elapsed_ + kEpsilon >= duration_) {
        t = 1;
        done_ = true;
    } else {
        t = static_cast<float>(elapsed_ / duration_);
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    if (done_) return;
    done_ = true;
    update(1);
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever();
    r->inner_ = action;
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() = default;

RepeatForever* RepeatForever::clone() const {
    auto* inner = static_cast<ActionInterval*>(inner_->clone());
    return create(inner);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // The inner step may have stopped this action, which clears target_; restarting would then
    // revive it.
    if (!target_ || !inner_->isDone()) return;
    // Carry the time past the end into the next round, so the rounds keep their rhythm.
    double over = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    if (!target_) return;
    inner_->startWithTarget(target_);
    // With an inner duration of 1 and 1.25 elapsed, the new round starts 0.25 in.
    if (over > 0) inner_->step(static_cast<float>(over));
}

}  // namespace eng
