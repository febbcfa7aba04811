/*
 * Each key press walks one list by index, with a counter above zero while callbacks run. Meanwhile
 * adds and removals go into a queue, which the outermost dispatch applies in call order once the
 * counter is back at zero. A removal also marks its entry, so the walk skips it at once.
 */
#include "engine/input/KeyDispatcher.h"

#include <algorithm>

namespace eng {

KeyDispatcher* KeyDispatcher::getInstance() {
    static KeyDispatcher* instance = new KeyDispatcher();  // lives for the whole process
    return instance;
}

KeyDispatcher::~KeyDispatcher() {
    removeAllDelegates();
}

void KeyDispatcher::addDelegate(KeyDelegate* delegate) {
    if (!delegate) return;
    if (dispatching_) {
        pending_.emplace_back(true, delegate);
        return;
    }
    for (auto& e : delegates_)
        if (e.delegate == delegate) return;
    // A delegate that is not a Ref gives null here and is held by raw pointer alone, so it must be
    // removed before it is destroyed.
    Ref* ref = dynamic_cast<Ref*>(delegate);
    if (ref) ref->retain();
    delegates_.push_back({delegate, ref});
}

void KeyDispatcher::removeDelegate(KeyDelegate* delegate) {
    if (dispatching_) {
        for (auto& e : delegates_)
            if (e.delegate == delegate) e.removed = true;
        pending_.emplace_back(false, delegate);
        return;
    }
    erase(delegate);
}

void KeyDispatcher::erase(KeyDelegate* delegate) {
    auto it = std::find_if(delegates_.begin(), delegates_.end(),
                           [&](const Entry& e) { return e.delegate == delegate; });
    if (it == delegates_.end()) return;
    // Copied out because erase invalidates the iterator; the release comes last since it may
    // destroy the delegate.
    Ref* ref = it->ref;
    delegates_.erase(it);
    if (ref) ref->release();
}

void KeyDispatcher::removeAllDelegates() {
    if (dispatching_) {
        for (auto& e : delegates_) {
            e.removed = true;
            pending_.emplace_back(false, e.delegate);
        }
        return;
    }
    std::vector<Entry> old;
    // The list is emptied before any release, so a destructor that calls removeDelegate finds
    // nothing left to erase.
    old.swap(delegates_);
    for (auto& e : old)
        if (e.ref) e.ref->release();
}

bool KeyDispatcher::isRegistered(const KeyDelegate* delegate) const {
    return std::any_of(delegates_.begin(), delegates_.end(),
                       [&](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

template <class F>
void KeyDispatcher::dispatch(F call) {
    ++dispatching_;
    for (size_t i = 0; i < delegates_.size(); ++i)
        if (!delegates_[i].removed) call(delegates_[i].delegate);
    if (--dispatching_ == 0) {
        auto ops = std::move(pending_);
        pending_.clear();
        // The counter is already zero, so these calls change the list directly.
        for (auto& [add, delegate] : ops) add ? addDelegate(delegate) : erase(delegate);
    }
}

void KeyDispatcher::dispatchBackClicked() {
    dispatch([](KeyDelegate* d) { d->keyBackClicked(); });
}
void KeyDispatcher::dispatchMenuClicked() {
    dispatch([](KeyDelegate* d) { d->keyMenuClicked(); });
}

}  // namespace eng
