/*
 * Plays an Animation on a sprite by turning the action's progress t into a frame index. create
 * takes the total duration from the animation, startWithTarget looks up the sprite and remembers
 * its frame if that is to be restored, update switches frames, and stop restores and lets go. On a
 * target that is not a Sprite, sprite_ stays null and update does nothing.
 */
#include "engine/scene/Animate.h"

#include <cmath>

#include "engine/scene/Sprite.h"

namespace eng {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate();
    a->animation_ = animation;
    a->initWithDuration(animation->getDuration());
    a->autorelease();
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    originalFrame_ = nullptr;
    if (sprite_ && animation_->getRestoreOriginalFrame()) originalFrame_ = sprite_->displayFrame();
    // No index equals -1, so the first update after a start sets its frame even if that is frame
    // 0.
    lastFrame_ = -1;
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    unsigned loops = std::max(1u, animation_->getLoops());
    // With 4 frames and 2 loops, t = 0.625 gives progress 1.25, so within is 0.25 and frame 1 of
    // the second pass shows. A loop count of 0 plays as one pass.
    float progress = t * static_cast<float>(loops);
    // Within the current loop; the very end shows the last frame.
    float within = t >= 1.f ? 1.f : progress - std::floor(progress);
    int n = static_cast<int>(frames.size());
    // The tolerance keeps rounding in the frame times from holding a frame back a whole frame.
    int index = std::min(n - 1, static_cast<int>(within * static_cast<float>(n) + 1e-4f));
    if (t >= 1.f) index = n - 1;
    if (index == lastFrame_) return;
    lastFrame_ = index;
    sprite_->setDisplayFrame(frames[static_cast<size_t>(index)].get());
}

void Animate::stop() {
    if (sprite_ && originalFrame_ && animation_->getRestoreOriginalFrame())
        sprite_->setDisplayFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

}  // namespace eng
