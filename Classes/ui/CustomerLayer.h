#pragma once
// The base of every screen: a layer that registers for touches at its own priority, swallows every
// touch while it and all its ancestors are visible, pushes its priority down to the menus and
// touch layers inside it, and slides in (optionally over a dimmed backdrop) and out.
// Game-loop thread only.

#include "engine/core/core.h"
#include "engine/scene/scene.h"

class CustomerLayer : public eng::Layer {
public:
    static CustomerLayer* create();
    ~CustomerLayer() override;

    bool init() override;

    // Stores the priority, re-registers with it, and gives every touch-enabled layer below
    // (menus included) the priority p - |its priority|, so that it is asked before this screen.
    // A nested CustomerLayer re-prioritises its own subtree from its new priority.
    void setTouchPriority(int priority) override;

    // Called after the priority is set and before the screen joins its container.
    virtual void initSucc() {}
    // Adds the world boxes of what the screen lets the player press besides its menu items (cards,
    // packs), so that notices keep clear of them.
    virtual void addPressableBoxes(std::vector<eng::Rect>&) const {}
    // Slides the screen down out of view, then showDownAniFinish. Callers pass 0. Observers
    // targeting the screen are removed and touch dispatch is off until the slide ends.
    virtual void showDownAni(int mode);
    // Switches touch dispatch back on and removes the screen from its parent.
    virtual void showDownAniFinish();
    // Slides the screen up from below the visible area, over a black backdrop at opacity 127
    // when dim, then showWindowAniFinish.
    virtual void showWindowAni(bool dim);
    virtual void showWindowAniFinish(eng::Node* node);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyBackClicked() override {}
    void cleanup() override;

    // The backdrop of the opening transition; null until a dimmed opening. Owned by this screen.
    eng::LayerColor* getDimLayer() const { return dimLayer_; }
    // True while some screen's closing transition holds touch dispatch off.
    static bool isAnyScreenClosing() { return s_closingScreens > 0; }

    // True when the node and all its ancestors are visible.
    static bool isVisibleOnStage(const eng::Node* node);

protected:
    CustomerLayer() = default;

    // The containers' create(priority): stores the priority for init() to apply, then
    // initialises and autoreleases; null (the layer destroyed) when init() fails.
    template <class T>
    static T* initWithPriority(T* layer, int priority) {
        layer->touchPriority_ = priority;
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    // Subclass factories may store a priority here before init(), which applies it.
    int touchPriority_ = 0;
    eng::LayerColor* dimLayer_ = nullptr;

    // Ends this screen's closing transition without removing it: touch dispatch comes back on
    // (once no other screen is closing). For a screen that stays after all.
    void endClosing();

private:
    static void propagateTouchPriority(eng::Node* node, int priority);

    bool closing_ = false;
    static int s_closingScreens;
};
