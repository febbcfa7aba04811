#pragma once
// Interval and instant actions. Each create(...) returns an autoreleased action.
//   MoveTo, MoveBy, ScaleTo, ScaleBy, RotateTo, RotateBy, FadeTo, FadeIn, FadeOut, TintTo,
//   DelayTime, Sequence, Spawn, Repeat, EaseIn, EaseOut, EaseInOut
//   CallFunc, CallFuncN, Show, Hide, Place, RemoveSelf
// Moves set the position absolutely from where the action started (last write wins). Constant
// speed unless wrapped in an easing.

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Action.h"

namespace eng {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);
    MoveTo* clone() const override { return create(duration_, end_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    MoveBy* clone() const override { return create(duration_, delta_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override { return create(duration_, endX_, endY_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale the target has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override { return create(duration_, factorX_, factorY_); }
    void startWithTarget(Node* target) override;

private:
    float factorX_ = 1, factorY_ = 1;
};

// Turns the shorter way to an angle in degrees (clockwise positive).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override { return create(duration_, end_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0, end_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override { return create(duration_, delta_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0, delta_ = 0;
};

// From the opacity the target has when the action starts.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override { return create(duration_, end_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t start_ = 255, end_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override { return create(duration_); }
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override { return create(duration_); }
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    TintTo* clone() const override { return create(duration_, end_.r, end_.g, end_.b); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B start_, end_;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override { return create(duration_); }
};

// Runs its actions one after the other; the duration is their sum.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped, so a trailing nullptr is allowed.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    requires(sizeof...(A) > 0 &&
             (std::is_convertible_v<A, FiniteTimeAction*> && ...)) static Sequence* create(A... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create({a, b}); }
    ~Sequence() override;
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> ends_;  // cumulative end time of each action
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; the duration is the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    requires(sizeof...(A) > 0 &&
             (std::is_convertible_v<A, FiniteTimeAction*> && ...)) static Spawn* create(A... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create({a, b}); }
    ~Spawn() override;
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<char> finished_;
};

// Runs an action `times` times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1, count_ = 0;
};

// Easing: maps the progress of an inner action.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    bool initWithAction(ActionInterval* action, float rate);
    RefPtr<ActionInterval> inner_;
    float rate_ = 2;
};

// t^rate: slow start.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    void update(float t) override;
};

// t^(1/rate): slow end.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    void update(float t) override;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    void update(float t) override;
};

// ---- Instant actions

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override { return create(fn_); }
    void update(float t) override;

private:
    std::function<void()> fn_;
};

// Calls fn with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    CallFuncN* clone() const override { return create(fn_); }
    void update(float t) override;

private:
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override { return create(); }
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override { return create(); }
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    Place* clone() const override { return create(position_); }
    void update(float t) override;

private:
    Vec2 position_;
};

// Removes the target from its parent (with cleanup unless asked otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override { return create(cleanup_); }
    void update(float t) override;

private:
    bool cleanup_ = true;
};

}  // namespace eng
