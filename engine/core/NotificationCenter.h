#pragma once
// The process-wide event bus: observers by target, callback, name and object filter.
//
// Posting walks a snapshot of the observers taken when the post starts: observers added by a
// handler wait for the next post, and an observer removed by a handler is not called afterwards.
// Targets are not retained: remove a target's observers before it goes away. Callbacks run on the
// posting thread (the game-loop thread in this engine).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    // Adds an observer; with a sender, only posts of that object reach it. The same target and
    // name twice keeps the first registration.
    void addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    // Returns the number of observers removed.
    int removeAllObservers(Ref* target);
    bool hasObserver(Ref* target, const std::string& name) const;
    size_t observerCount() const;

    void postNotification(const std::string& name, Ref* object = nullptr);

    // Removes every observer (tests, between cases); the centre stays the same object.
    static void reset();

private:
    void resetState();
    NotificationCenter() = default;
    struct Observer {
        Ref* target;
        Callback callback;
        std::string name;
        Ref* sender;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace eng
