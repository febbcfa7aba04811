/*
 * Touches enter by id through feed, which keeps the Touch object of each finger in active_, or as
 * ready objects through touchesBegan and its siblings; both paths end in dispatch. There the
 * targeted handlers are walked for one touch after another, and what is left goes to the standard
 * handlers as a batch. Claims are matched by object, so a touch must be the same Touch object from
 * its begin to its end. While dispatching_ is above zero both lists keep their size, and changes
 * wait in pending_ for apply.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace eng {

TouchDispatcher* TouchDispatcher::getInstance() {
    static TouchDispatcher* instance = new TouchDispatcher();  // lives for the whole process
    return instance;
}

TouchDispatcher::~TouchDispatcher() {
    removeAllDelegates();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    if (dispatching_) {
        pending_.push_back({PendingOp::AddTargeted, delegate, priority, swallowsTouches});
        return;
    }
    addHandler(delegate, priority, swallowsTouches, true);
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) return;
    if (dispatching_) {
        pending_.push_back({PendingOp::AddStandard, delegate, priority, false});
        return;
    }
    addHandler(delegate, priority, false, false);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    if (dispatching_) {
        // The mark stops further calls at once, but the entry stays: the loops in dispatch hold
        // indices and references into the lists, and the retained Ref keeps a delegate alive that
        // removes itself inside its own callback.
        markRemoved(delegate);
        pending_.push_back({PendingOp::Remove, delegate, 0, false});
        return;
    }
    eraseHandler(targeted_, delegate);
    eraseHandler(standard_, delegate);
}

void TouchDispatcher::removeAllDelegates() {
    if (dispatching_) {
        for (auto& h : targeted_) h.removed = true;
        for (auto& h : standard_) h.removed = true;
        // Queued in order with the other changes: a delegate added earlier in the same dispatch is
        // dropped too, one added after this stays.
        pending_.push_back({PendingOp::RemoveAll, nullptr, 0, false});
        return;
    }
    std::vector<Handler> old;
    old.swap(targeted_);
    old.insert(old.end(), std::make_move_iterator(standard_.begin()),
               std::make_move_iterator(standard_.end()));
    standard_.clear();
    for (auto& h : old)
        if (h.ref) h.ref->release();
}

void TouchDispatcher::reset() {
    getInstance()->resetState();
}

void TouchDispatcher::resetState() {
    removeAllDelegates();
    // The touches are forgotten without a cancel call; later moves or ends for their ids find
    // nothing in feed and are ignored.
    active_.clear();
    dispatchEvents_ = true;
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    if (dispatching_) {
        pending_.push_back({PendingOp::SetPriority, delegate, priority, false});
        return;
    }
    for (auto* list : {&targeted_, &standard_})
        for (auto& h : *list)
            if (h.delegate == delegate) h.priority = priority;
    // The order numbers are untouched, so a delegate that gets back its old priority also returns
    // to its old place among equals.
    sortHandlers(targeted_);
    sortHandlers(standard_);
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    for (auto* list : {&targeted_, &standard_})
        for (auto& h : *list)
            if (h.delegate == delegate && !h.removed) return true;
    return false;
}

int TouchDispatcher::getPriority(const TouchDelegate* delegate) const {
    for (auto* list : {&targeted_, &standard_})
        for (auto& h : *list)
            if (h.delegate == delegate && !h.removed) return h.priority;
    return 0;
}

std::vector<TouchDelegate*> TouchDispatcher::targetedDelegates() const {
    std::vector<TouchDelegate*> out;
    for (auto& h : targeted_)
        if (!h.removed) out.push_back(h.delegate);
    return out;
}

// ---- Registration bookkeeping

void TouchDispatcher::addHandler(TouchDelegate* delegate, int priority, bool swallows, bool targeted) {
    auto& list = targeted ? targeted_ : standard_;
    std::vector<RefPtr<Touch>> claims;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Handler& h) { return h.delegate == delegate; });
    Ref* ref = dynamic_cast<Ref*>(delegate);
    // Retained before the old entry is released below, so adding a delegate again does not destroy
    // it when the list holds the last reference.
    if (ref) ref->retain();
    if (it != list.end()) {
        // The claims move to the new entry, so the delegate goes on receiving the moves and the
        // end of touches it already holds.
        claims = std::move(it->claimed);
        Ref* old = it->ref;
        list.erase(it);
        if (old) old->release();
    }
    list.push_back({delegate, ref, priority, swallows, targeted, false, nextOrder_++, std::move(claims)});
    sortHandlers(list);
}

void TouchDispatcher::eraseHandler(std::vector<Handler>& list, TouchDelegate* delegate) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Handler& h) { return h.delegate == delegate; });
    if (it == list.end()) return;
    Ref* ref = it->ref;
    list.erase(it);
    // Last: releasing may destroy the delegate, whose destructor may call back into us.
    if (ref) ref->release();
}

void TouchDispatcher::markRemoved(TouchDelegate* delegate) {
    for (auto* list : {&targeted_, &standard_})
        for (auto& h : *list)
            if (h.delegate == delegate) h.removed = true;
}

void TouchDispatcher::sortHandlers(std::vector<Handler>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Handler& a, const Handler& b) {
        // Example: handlers with priorities 0, -1 and 0, added in that order, are asked second,
        // first and third.
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
}

// Runs after the counter is back at zero, so removeAllDelegates and setPriority act directly
// instead of queuing themselves again.
void TouchDispatcher::apply(const PendingOp& op) {
    switch (op.kind) {
        case PendingOp::AddTargeted:
            addHandler(op.delegate, op.priority, op.swallows, true);
            break;
        case PendingOp::AddStandard:
            addHandler(op.delegate, op.priority, false, false);
            break;
        case PendingOp::Remove:
            eraseHandler(targeted_, op.delegate);
            eraseHandler(standard_, op.delegate);
            break;
        case PendingOp::RemoveAll:
            removeAllDelegates();
            break;
        case PendingOp::SetPriority:
            setPriority(op.priority, op.delegate);
            break;
    }
}

// ---- Dispatch

void TouchDispatcher::dispatch(const std::vector<Touch*>& touches, Event* event, Phase phase) {
    if (touches.empty()) return;
    if (!dispatchEvents_) {
        // With dispatch off, an ending touch must still lose its claims, since no later event
        // would clear them. Claims of moving touches stay, so those touches carry on if dispatch
        // is switched on again before they end.
        if (phase == Phase::Ended || phase == Phase::Cancelled) {
            for (auto& h : targeted_)
                std::erase_if(h.claimed, [&](const RefPtr<Touch>& t) {
                    return std::find(touches.begin(), touches.end(), t.get()) != touches.end();
                });
        }
        return;
    }
    // Keep the touches alive whatever the delegates do.
    std::vector<RefPtr<Touch>> keep(touches.begin(), touches.end());
    ++dispatching_;
    std::vector<Touch*> remaining = touches;

    for (Touch* touch : touches) {
        // The list is not resized while dispatching_ > 0, so indices stay valid.
        for (size_t i = 0; i < targeted_.size(); ++i) {
            Handler& h = targeted_[i];
            if (h.removed) continue;
            bool swallow = false;
            if (phase == Phase::Began) {
                if (h.delegate->onTouchBegan(touch, event)) {
                    // onTouchBegan may have removed its own delegate; it then gets no claim, yet a
                    // true result from a swallowing handler still hides this begin from the
                    // others.
                    if (!h.removed) h.claimed.emplace_back(touch);
                    swallow = h.swallows;
                }
            } else {
                auto claim = std::find_if(h.claimed.begin(), h.claimed.end(),
                                          [&](const RefPtr<Touch>& t) { return t.get() == touch; });
                if (claim == h.claimed.end()) continue;
                if (phase == Phase::Ended || phase == Phase::Cancelled) h.claimed.erase(claim);
                switch (phase) {
                    case Phase::Moved:
                        h.delegate->onTouchMoved(touch, event);
                        break;
                    case Phase::Ended:
                        h.delegate->onTouchEnded(touch, event);
                        break;
                    // Began took the other branch, so what is left here is Cancelled.
                    default:
                        h.delegate->onTouchCancelled(touch, event);
                        break;
                }
                swallow = h.swallows;
            }
            if (swallow) {
                // Example: touches A and B begin and a swallowing handler claims A. The targeted
                // handlers after it are asked about B alone, and the standard ones get a list
                // holding just B. The same happens on A's moves and end, as long as the claim
                // lasts.
                std::erase(remaining, touch);
                break;
            }
        }
    }

    // Standard handlers keep no claims; a touch claimed by a handler that does not swallow reaches
    // them as well.
    if (!remaining.empty()) {
        for (size_t i = 0; i < standard_.size(); ++i) {
            Handler& h = standard_[i];
            if (h.removed) continue;
            switch (phase) {
                case Phase::Began:
                    h.delegate->onTouchesBegan(remaining, event);
                    break;
                case Phase::Moved:
                    h.delegate->onTouchesMoved(remaining, event);
                    break;
                case Phase::Ended:
                    h.delegate->onTouchesEnded(remaining, event);
                    break;
                case Phase::Cancelled:
                    h.delegate->onTouchesCancelled(remaining, event);
                    break;
            }
        }
    }

    // A dispatch started inside a callback leaves the queue to the outer one, whose loops are
    // still walking the lists.
    if (--dispatching_ == 0) {
        std::vector<PendingOp> ops;
        ops.swap(pending_);
        for (const PendingOp& op : ops) apply(op);
    }
}

void TouchDispatcher::touchesBegan(const std::vector<Touch*>& touches, Event* event) {
    dispatch(touches, event, Phase::Began);
}
void TouchDispatcher::touchesMoved(const std::vector<Touch*>& touches, Event* event) {
    dispatch(touches, event, Phase::Moved);
}
void TouchDispatcher::touchesEnded(const std::vector<Touch*>& touches, Event* event) {
    dispatch(touches, event, Phase::Ended);
}
void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& touches, Event* event) {
    dispatch(touches, event, Phase::Cancelled);
}

// ---- Feeding by id

Touch* TouchDispatcher::feed(int64_t id, Vec2 location, Phase phase) {
    RefPtr<Touch> touch;
    if (phase == Phase::Began) {
        touch = Touch::create(id, location);
        active_[id] = touch;
    } else {
        auto it = active_.find(id);
        // An id with no touch in progress is ignored, such as a late move after cancelAllTouches.
        if (it == active_.end()) return nullptr;
        touch = it->second;
        touch->setTouchInfo(location);
        // An ended or cancelled touch leaves active_ before the callbacks run, so a
        // cancelAllTouches made from one of them does not cancel it a second time. The local
        // RefPtr keeps the object alive meanwhile.
        if (phase != Phase::Moved) active_.erase(it);
    }
    Event event;
    dispatch({touch.get()}, &event, phase);
    return touch.get();
}

Touch* TouchDispatcher::touchBegan(int64_t id, Vec2 p) {
    return feed(id, p, Phase::Began);
}
Touch* TouchDispatcher::touchMoved(int64_t id, Vec2 p) {
    return feed(id, p, Phase::Moved);
}
Touch* TouchDispatcher::touchEnded(int64_t id, Vec2 p) {
    return feed(id, p, Phase::Ended);
}
Touch* TouchDispatcher::touchCancelled(int64_t id, Vec2 p) {
    return feed(id, p, Phase::Cancelled);
}

void TouchDispatcher::cancelAllTouches() {
    std::vector<int64_t> ids;
    // The ids are copied first because feed erases from active_, and each is looked up again
    // because a callback may have ended another touch.
    for (auto& [id, touch] : active_) ids.push_back(id);
    for (int64_t id : ids) {
        auto it = active_.find(id);
        // Feeding the touch its own location makes the previous point equal to the current one, so
        // a finger last seen at (50, 80) is cancelled there with a zero delta.
        if (it != active_.end()) feed(id, it->second->getLocationInView(), Phase::Cancelled);
    }
}

}  // namespace eng
