/*
 * Connects a node's time on the stage with its registrations for touch and key input. The setters
 * record what is wanted and touch the dispatchers when the layer is running; otherwise onEnter()
 * applies the stored flags later. onExit() undoes what onEnter() did, and cleanup() removes
 * whatever is left.
 */
#include "engine/scene/Layer.h"

#include "engine/input/GLView.h"

namespace eng {

namespace {
TouchDispatcher* touches() {
    return TouchDispatcher::getInstance();
}
KeyDispatcher* keys() {
    return KeyDispatcher::getInstance();
}
}  // namespace

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(GLView::getCurrentDesignSize());
    return true;
}

// ---- Touch input

void Layer::registerWithTouchDispatcher() {
    // The swallow setting is passed for targeted delegates alone, so it has no effect in
    // ALL_AT_ONCE mode.
    if (touchMode_ == TouchMode::ALL_AT_ONCE)
        touches()->addStandardDelegate(this, touchPriority_);
    else
        touches()->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

void Layer::unregisterWithTouchDispatcher() {
    touches()->removeDelegate(this);
}

void Layer::reregister() {
    // Off the stage, or with touches disabled, there is nothing to renew; the new setting is read
    // at the next registration.
    if (!touchEnabled_ || !isRunning()) return;
    // Removal comes first so that the old entry, with its former mode or priority, does not remain
    // beside the new one.
    unregisterWithTouchDispatcher();
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == touchMode_) return;
    touchMode_ = mode;
    reregister();
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    reregister();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == swallowsTouches_) return;
    swallowsTouches_ = swallows;
    reregister();
}

// ---- Key input

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        keys()->addDelegate(this);
    else
        keys()->removeDelegate(this);
}

// ---- Lifecycle

void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) keys()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterWithTouchDispatcher();
    if (keypadEnabled_) keys()->removeDelegate(this);
    Node::onExit();
}

void Layer::cleanup() {
    // A layer removed while suspended (Node::onExit alone) still holds its registrations.
    touches()->removeDelegate(this);
    // Unlike onExit(), this ignores the enabled flags, and it may run after onExit() has already
    // removed both registrations.
    keys()->removeDelegate(this);
    Node::cleanup();
}

}  // namespace eng
