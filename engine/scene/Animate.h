#pragma once
// The action that plays a frame animation on a sprite: frame i shows from i x delay on; when
// the action stops (finished or stopped) and the animation asks for it, the sprite gets back
// the frame it showed when the action started. Runs on sprites only (on other nodes it does
// nothing).

#include "engine/scene/Action.h"
#include "engine/scene/Animation.h"

namespace eng {

class Sprite;

class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    Animate* clone() const override { return create(animation_.get()); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    Animation* getAnimation() const { return animation_.get(); }

private:
    Animate() = default;

    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    Sprite* sprite_ = nullptr;
    int lastFrame_ = -1;
};

}  // namespace eng
