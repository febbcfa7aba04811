#pragma once
// The press feedback shared by the scaling buttons: a constant-speed scale under one action tag,
// so a new press or release finds and stops the previous one, and the scale the button had
// before its first press, taken once and kept.

#include <cstdint>

#include "engine/actions/actions.h"
#include "engine/scene/scene.h"

namespace press {

inline constexpr int kActionTag = static_cast<int>(UINT32_C(0xC0C05002));
inline constexpr float kDuration = 0.1f;

struct SavedScale {
    float x = 0;
    float y = 0;

    bool empty() const { return x == 0 || y == 0; }
    // Keeps the first scale taken; later calls do nothing.
    void takeOnce(const eng::Node* node) {
        if (!empty()) return;
        x = node->getScaleX();
        y = node->getScaleY();
    }
};

// Runs a tagged scale to (sx, sy) in kDuration.
inline void scaleTo(eng::Node* node, float sx, float sy) {
    eng::ScaleTo* action = eng::ScaleTo::create(kDuration, sx, sy);
    action->setTag(kActionTag);
    node->runAction(action);
}

// Pressed: stops a running press animation (the saved scale is taken only at the first press)
// and scales to the saved scale times factor.
inline void press(eng::Node* node, SavedScale& saved, float factor) {
    node->stopActionByTag(kActionTag);
    saved.takeOnce(node);
    scaleTo(node, saved.x * factor, saved.y * factor);
}

// Released: back to the saved scale.
inline void release(eng::Node* node, SavedScale& saved) {
    node->stopActionByTag(kActionTag);
    saved.takeOnce(node);
    scaleTo(node, saved.x, saved.y);
}

// Fired: every animation stops and the saved scale is set at once.
inline void settle(eng::Node* node, SavedScale& saved) {
    node->stopAllActions();
    saved.takeOnce(node);
    node->setScale(saved.x, saved.y);
}

}  // namespace press
