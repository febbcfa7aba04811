/*
 * Animates node properties from a progress value t, where 1 means finished. Starting an action
 * records the target's present state, and updates compute from that record, so the start has to
 * come first. Sequence, Spawn and Repeat turn their progress back into time, find which children
 * are due and give them their own share of progress; the easing classes bend t before passing it
 * to one inner action. A child run by those three containers ends with update(1) and then stop,
 * with target_ checked in between because a callback can stop the container.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {

// The new object is handed to the autorelease pool, so a caller that wants to keep it beyond the
// pool's next drain must retain it.
template <class T, class... Args>
T* make(Args&&... args) {
    auto* a = new T(std::forward<Args>(args)...);
    a->autorelease();
    return a;
}

// Returns b itself once t reaches 1, so the end value is exact and free of rounding from a + (b -
// a). There is no lower clamp: a negative t goes past a.
float lerp(float a, float b, float t) {
    return t >= 1 ? b : a + (b - a) * t;
}

// Drops null entries and takes one reference on each remaining action. The owner's destructor must
// give back exactly these references.
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    for (auto* a : in)
        if (a) {
            a->retain();
            out.push_back(a);
        }
    return out;
}

// Takes a list already filtered by retainAll, so it has no null check. The clones are retained
// only when the container's create receives them.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(in.size());
    for (auto* a : in) out.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return out;
}

}  // namespace

// ---- Moves

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* a = make<MoveTo>();
    a->initWithDuration(duration);
    a->end_ = position;
    return a;
}

// The start point is read here and not in create, so inside a Sequence the move begins wherever
// the previous action left the node.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    target_->setPosition(t >= 1 ? end_ : Vec2{lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)});
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* a = make<MoveBy>();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Computed afresh from start_ on each update instead of adding small steps, so rounding errors
    // do not pile up over many frames.
    target_->setPosition(t >= 1 ? start_ + delta_ : start_ + delta_ * t);
}

// ---- Scales

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = make<ScaleTo>();
    a->initWithDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float fx, float fy) {
    auto* a = make<ScaleBy>();
    a->initWithDuration(duration);
    a->factorX_ = fx;
    a->factorY_ = fy;
    return a;
}

// The end scale can be known only now. For example, a node at scale 2 with factor 1.5 gets endX_ =
// 3, and the inherited update then interpolates from 2 to 3. Clones are built from the factors, so
// they work this out again for their own target.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// ---- Rotations

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = make<RotateTo>();
    a->initWithDuration(duration);
    a->end_ = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign and drops whole turns: 730 becomes 10 and -450 becomes -90.
    start_ = std::fmod(target->getRotation(), 360.0f);
    float diff = std::fmod(end_ - start_, 360.0f);
    // Brings the difference into -180 to 180. From 350 to 10 the raw difference is -340, which
    // becomes 20, so the node turns forward and finishes at 370, the same direction as 10. A
    // difference of exactly 180 keeps its sign.
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    diff_ = diff;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(t >= 1 ? start_ + diff_ : start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = make<RotateBy>();
    a->initWithDuration(duration);
    a->delta_ = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// The angle is not wrapped, so a delta of 720 makes two full turns. Progress above 1 is clamped to
// land on start_ + delta_.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * std::min(t, 1.0f));
}

// ---- Opacity and colour

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = make<FadeTo>();
    a->initWithDuration(duration);
    a->end_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounds to the nearest step instead of cutting off: halfway from 255 to 0 is 127.5, which
    // gives 128.
    if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(lerp(start_, end_, t))));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = make<FadeIn>();
    a->initWithDuration(duration);
    // Only the end is fixed. The fade starts from the opacity the node has at that time, so a node
    // already at 255 shows no change.
    a->end_ = 255;
    return a;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = make<FadeOut>();
    a->initWithDuration(duration);
    a->end_ = 0;
    return a;
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = make<TintTo>();
    a->initWithDuration(duration);
    a->end_ = {r, g, b};
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Each channel is interpolated and rounded on its own.
    auto ch = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(lerp(a, b, t))); };
    target_->setColor({ch(start_.r, end_.r), ch(start_.g, end_.g), ch(start_.b, end_.b)});
}

DelayTime* DelayTime::create(float duration) {
    auto* a = make<DelayTime>();
    a->initWithDuration(duration);
    return a;
}

// ---- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = make<Sequence>();
    s->actions_ = retainAll(actions);
    // Summed in double to keep the end times precise; durations 1 and 2 give ends_ 1 and 3.
    // duration_ is a rounded float of the total, which is why update finishes everything at t >= 1
    // without relying on the end times.
    double total = 0;
    for (auto* a : s->actions_) {
        total += a->getDuration();
        s->ends_.push_back(total);
    }
    s->initWithDuration(static_cast<float>(total));
    return s;
}

Sequence::~Sequence() {
    for (auto* a : actions_) a->release();
}

Sequence* Sequence::clone() const {
    return create(cloneAll(actions_));
}

// No child is started yet. update starts each one when its turn comes, so it sees the state left
// by the one before.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the child in progress needs stopping: earlier ones were stopped as they finished and
    // later ones have not started.
    if (target_ && current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double time = t >= 1 ? duration_ : t * static_cast<double>(duration_);
    // One update may finish several children, so a long frame skips none and zero-length actions
    // run in the same pass. The loop leaves at the first child that still has time to run.
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        double end = ends_[current_];
        if (t >= 1 || time + kEpsilon >= end) {
            a->update(1);
            // A callback may have stopped this sequence (target_ is then null).
            if (!target_) return;
            a->stop();
            currentStarted_ = false;
            ++current_;
        } else {
            // Rounding left over from the previous action does not move this one.
            double into = time - (end - a->getDuration());
            // With durations 1 and 2 and t = 0.5, time is 1.5. The first child is finished, the
            // second is 1.5 - (3 - 2) = 0.5 into its run and gets progress 0.25.
            a->update(into < kEpsilon ? 0.0f : static_cast<float>(into / a->getDuration()));
            break;
        }
    }
}

// ---- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = make<Spawn>();
    s->actions_ = retainAll(actions);
    float longest = 0;
    for (auto* a : s->actions_) longest = std::max(longest, a->getDuration());
    s->initWithDuration(longest);
    return s;
}

Spawn::~Spawn() {
    for (auto* a : actions_) a->release();
}

Spawn* Spawn::clone() const {
    return create(cloneAll(actions_));
}

// Unlike in a Sequence, all children start at once and record their start values before any of
// them has been updated.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), 0);
    for (auto* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    if (target_)
        for (size_t i = 0; i < actions_.size(); ++i)
            if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double time = t >= 1 ? duration_ : t * static_cast<double>(duration_);
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        double d = a->getDuration();
        if (t >= 1 || time + kEpsilon >= d) {
            // Marked before update(1), because a callback in it may stop this Spawn, and stop()
            // must then pass over this child.
            finished_[i] = 1;
            a->update(1);
            if (!target_) return;
            a->stop();
        } else {
            // Shorter children finish early: with durations 1 and 4 and t = 0.5, time is 2, so the
            // first is completed and the second gets 0.5.
            a->update(static_cast<float>(time / d));
        }
    }
}

// ---- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* r = make<Repeat>();
    r->inner_ = action;
    r->times_ = times;
    // With times 0 the duration is 0, and the inner action is never started, updated or stopped.
    r->initWithDuration(action->getDuration() * static_cast<float>(times));
    return r;
}

Repeat::~Repeat() = default;

Repeat* Repeat::clone() const {
    return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // While count_ is below times_ a run is in progress. After the last run they are equal, so the
    // inner action is not stopped a second time.
    if (target_ && count_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double d = inner_->getDuration();
    double time = t >= 1 ? duration_ : t * static_cast<double>(duration_);
    while (target_ && count_ < times_) {
        // The end is multiplied out from the count, not accumulated. With an inner duration of
        // 0.5, four times and t = 0.6, time is 1.2: two runs are completed and the third gets (1.2
        // - 1.0) / 0.5 = 0.4.
        double end = (count_ + 1) * d;
        if (t >= 1 || time + kEpsilon >= end) {
            inner_->update(1);
            if (!target_) return;
            inner_->stop();
            // Restarting records the start values again, so a repeated MoveBy continues from where
            // the last run ended: a delta of 10 run three times moves 30.
            if (++count_ < times_) inner_->startWithTarget(target_);
        } else {
            inner_->update(static_cast<float>((time - count_ * d) / d));
            break;
        }
    }
}

// ---- Easing

bool ActionEase::initWithAction(ActionInterval* action, float rate) {
    if (!action) return false;
    inner_ = action;
    rate_ = rate;
    initWithDuration(action->getDuration());
    return true;
}

ActionEase::~ActionEase() = default;

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* e = make<EaseIn>();
    e->initWithAction(action, rate);
    return e;
}
EaseIn* EaseIn::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()), rate_);
}
// With rate 2, half the time gives 0.25 of the inner progress.
void EaseIn::update(float t) {
    inner_->update(t >= 1 ? 1 : std::pow(t, rate_));
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* e = make<EaseOut>();
    e->initWithAction(action, rate);
    return e;
}
EaseOut* EaseOut::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()), rate_);
}
// With rate 2, a quarter of the time already gives half of the inner progress.
void EaseOut::update(float t) {
    inner_->update(t >= 1 ? 1 : std::pow(t, 1 / rate_));
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* e = make<EaseInOut>();
    e->initWithAction(action, rate);
    return e;
}
EaseInOut* EaseInOut::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()), rate_);
}
void EaseInOut::update(float t) {
    if (t >= 1) {
        inner_->update(1);
        return;
    }
    float u = t * 2;
    // Each half covers half of the progress, the second mirroring the first. With rate 2, t = 0.25
    // gives 0.125 and t = 0.75 gives 0.875, and both formulas meet at 0.5.
    inner_->update(u < 1 ? 0.5f * std::pow(u, rate_) : 1.0f - 0.5f * std::pow(2 - u, rate_));
}

// ---- Instant actions

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = make<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}
// Needs no target, and an empty function is skipped.
void CallFunc::update(float) {
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = make<CallFuncN>();
    a->fn_ = std::move(fn);
    return a;
}
void CallFuncN::update(float) {
    if (fn_ && target_) fn_(target_);
}

Show* Show::create() {
    return make<Show>();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return make<Hide>();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(Vec2 position) {
    auto* a = make<Place>();
    a->position_ = position;
    return a;
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = make<RemoveSelf>();
    a->cleanup_ = cleanup;
    return a;
}
// If the removal leads to this action's container being stopped, its target_ is null and the
// children after this one do not run.
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace eng
