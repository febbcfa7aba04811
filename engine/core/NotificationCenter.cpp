/*
 * Delivers named events to registered callbacks in the order of registration. The list and the
 * snapshot of a running post share each observer, so an entry and its callback stay alive even
 * when a handler removes them. Removal also sets the removed flag, which tells the running post to
 * skip that entry. Nothing here locks, so calls belong on one thread.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender) {
    // The sender is not compared: a second registration that differs only in its sender is ignored
    // too.
    if (hasObserver(target, name)) return;
    observers_.push_back(std::make_shared<Observer>(Observer{target, std::move(callback), name, sender}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target || o->name != name) return false;
        o->removed = true;
        return true;
    });
}

int NotificationCenter::removeAllObservers(Ref* target) {
    size_t before = observers_.size();
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->removed = true;
        return true;
    });
    return static_cast<int>(before - observers_.size());
}

bool NotificationCenter::hasObserver(Ref* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
        return o->target == target && o->name == name;
    });
}

size_t NotificationCenter::observerCount() const {
    return observers_.size();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    std::vector<std::shared_ptr<Observer>> snapshot;
    // An observer without a sender gets every post of the name; one with a sender is not reached
    // by a post without an object.
    for (const auto& o : observers_)
        if (o->name == name && (!o->sender || o->sender == object)) snapshot.push_back(o);
    // The object outlives the walk even if a handler releases its last other owner.
    RefPtr<Ref> keep(object);
    for (const auto& o : snapshot)
        if (!o->removed) o->callback(object);
}

void NotificationCenter::reset() {
    getInstance()->resetState();
}

void NotificationCenter::resetState() {
    // Stops the rest of a post when a handler calls reset.
    for (auto& o : observers_) o->removed = true;
    observers_.clear();
}

}  // namespace eng
