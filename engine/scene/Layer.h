#pragma once
// A full-screen node that takes touch and key input.
//
// With touch input enabled, the layer registers while it is on the stage: registerWithTouchDispatcher
// (virtual) by default adds a targeted delegate at the layer's touch priority that swallows the
// touches it claims (setTouchMode(ALL_AT_ONCE) makes it a standard delegate instead). onExit and
// cleanup remove the registration; Node::onExit called on its own does not, so a suspended layer
// keeps its touches. Changing the priority of a registered layer registers it again.
// With key input enabled the layer receives the Back key while it is on the stage.

#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node, public TouchDelegate, public KeyDelegate {
public:
    enum class TouchMode { ONE_BY_ONE, ALL_AT_ONCE };

    ENG_CREATE_FUNC(Layer)
    bool init() override;

    // ---- Touch input
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Called when the layer goes on the stage with touch input enabled (and when it re-registers).
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    // ---- Key input
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // TouchDelegate (claims nothing by default) and KeyDelegate (does nothing) stay overridable.
    bool onTouchBegan(Touch* touch, Event* event) override { return false; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    Layer() = default;

private:
    void reregister();

    int touchPriority_ = 0;
    TouchMode touchMode_ = TouchMode::ONE_BY_ONE;
    bool touchEnabled_ = false;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
};

}  // namespace eng
