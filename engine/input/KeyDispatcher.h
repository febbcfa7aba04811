#pragma once
// Delivers the Back (and Menu) key to registered delegates, in registration order. Registrations
// changed during a delivery take effect after it. Ref delegates are retained while registered.
// Game-loop thread only.

#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class KeyDelegate {
public:
    virtual ~KeyDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeyDispatcher {
public:
    // The dispatcher the view feeds and layers register with (Director::getKeyDispatcher returns
    // it).
    static KeyDispatcher* getInstance();

    KeyDispatcher() = default;
    ~KeyDispatcher();
    KeyDispatcher(const KeyDispatcher&) = delete;
    KeyDispatcher& operator=(const KeyDispatcher&) = delete;

    // Adding a registered delegate again does nothing.
    void addDelegate(KeyDelegate* delegate);
    void removeDelegate(KeyDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeyDelegate* delegate) const;

    void dispatchBackClicked();
    void dispatchMenuClicked();

private:
    struct Entry {
        KeyDelegate* delegate;
        Ref* ref;
        bool removed = false;
    };
    template <class F>
    void dispatch(F call);
    void erase(KeyDelegate* delegate);

    std::vector<Entry> delegates_;
    std::vector<std::pair<bool, KeyDelegate*>> pending_;  // (add?, delegate)
    int dispatching_ = 0;
};

}  // namespace eng
