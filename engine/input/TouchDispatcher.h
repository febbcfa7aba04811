#pragma once
// Hands touches to registered delegates.
//
// Targeted delegates get one touch at a time. They are asked in priority order (lower first, then
// registration order) when a touch begins; one that returns true claims the touch and receives its
// moves, end or cancellation; a claiming delegate that swallows hides the touch from every later
// delegate. Standard delegates then get the touches nobody swallowed, all at once.
//
// Registrations added, removed or re-prioritised while a dispatch runs take effect when it ends,
// except that a removed delegate is not called again even within that dispatch. Delegates that are
// Refs are retained while registered. Game-loop thread only.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace eng {

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // Targeted: return true to claim the touch.
    virtual bool onTouchBegan(Touch* touch, Event* event) { return false; }
    virtual void onTouchMoved(Touch* touch, Event* event) {}
    virtual void onTouchEnded(Touch* touch, Event* event) {}
    virtual void onTouchCancelled(Touch* touch, Event* event) {}
    // Standard.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {}
};

class TouchDispatcher {
public:
    // The dispatcher the view feeds and layers register with (Director::getTouchDispatcher
    // returns it).
    static TouchDispatcher* getInstance();

    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a delegate that is already registered (of the same kind) replaces its
    // priority and swallowing, and moves it to the end of the registration order.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    // Removes the delegate from both kinds; its claims are dropped without a call.
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    // The process's dispatcher: removes every delegate, forgets the touches in progress and
    // switches dispatch on. It stays the same object.
    static void reset();
    // Changes the priority, keeping the registration order.
    void setPriority(int priority, TouchDelegate* delegate);

    bool isRegistered(const TouchDelegate* delegate) const;
    // The priority of a registered delegate; 0 when it is not registered.
    int getPriority(const TouchDelegate* delegate) const;
    // Registered delegates in the order they are asked (targeted first), for inspection.
    std::vector<TouchDelegate*> targetedDelegates() const;

    // Switched off, touches reach nobody (claims of ending touches are dropped silently).
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }
    bool isDispatching() const { return dispatching_ > 0; }

    // ---- Feeding touches
    // By id, in view design coordinates: what GL views call. Returns the touch object.
    Touch* touchBegan(int64_t id, Vec2 locationInView);
    Touch* touchMoved(int64_t id, Vec2 locationInView);
    Touch* touchEnded(int64_t id, Vec2 locationInView);
    Touch* touchCancelled(int64_t id, Vec2 locationInView);
    // Cancels every touch in progress (the window lost focus).
    void cancelAllTouches();

    // With touch objects the caller keeps up to date.
    void touchesBegan(const std::vector<Touch*>& touches, Event* event = nullptr);
    void touchesMoved(const std::vector<Touch*>& touches, Event* event = nullptr);
    void touchesEnded(const std::vector<Touch*>& touches, Event* event = nullptr);
    void touchesCancelled(const std::vector<Touch*>& touches, Event* event = nullptr);

private:
    void resetState();
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        TouchDelegate* delegate;
        Ref* ref;  // the delegate as a Ref, retained; may be null
        int priority;
        bool swallows;
        bool targeted;
        bool removed = false;
        uint64_t order;
        std::vector<RefPtr<Touch>> claimed;
    };
    struct PendingOp {
        enum Kind { AddTargeted, AddStandard, Remove, RemoveAll, SetPriority } kind;
        TouchDelegate* delegate;
        int priority;
        bool swallows;
    };

    void dispatch(const std::vector<Touch*>& touches, Event* event, Phase phase);
    void apply(const PendingOp& op);
    void addHandler(TouchDelegate* delegate, int priority, bool swallows, bool targeted);
    void eraseHandler(std::vector<Handler>& list, TouchDelegate* delegate);
    void markRemoved(TouchDelegate* delegate);
    static void sortHandlers(std::vector<Handler>& list);
    Touch* feed(int64_t id, Vec2 location, Phase phase);

    std::vector<Handler> targeted_;
    std::vector<Handler> standard_;
    std::vector<PendingOp> pending_;
    std::unordered_map<int64_t, RefPtr<Touch>> active_;
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool dispatchEvents_ = true;
};

}  // namespace eng
