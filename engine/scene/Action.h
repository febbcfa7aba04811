#pragma once
// Actions change a node over time; the action manager steps them once per frame.
//
// An action is started on a target (runAction), then stepped with each frame's dt until done.
// Interval actions map elapsed time to a fraction t in [0, 1] and apply update(t); they end on
// the frame in which their whole duration has elapsed, with update(1) applied exactly. Write a
// custom action by deriving from ActionInterval and overriding startWithTarget and update.
// An action object runs on one target at a time; clone() gives a fresh copy.

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Called once when the action finishes or is stopped while running.
    virtual void stop() { target_ = nullptr; }
    // One frame of dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t) {}

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    // Time tolerance so that accumulated frame steps reach a duration (12 x 1/60 = 0.2).
    static constexpr double kEpsilon = 1e-6;
    void initWithDuration(float d) { duration_ = d > 0 ? d : 0; }
    double elapsed_ = 0;
    bool done_ = false;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool done_ = false;
};

// Never ends by itself; stepping an inner interval action again and again.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return inner_; }

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace eng
