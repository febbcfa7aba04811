#pragma once
// What an item does on the battlefield: a black hole that pulls the nearest three monsters above
// it and holds them for 3 s, a lightning band that holds every monster at its height and strikes
// it every 0.5 s for 3 s, or a bomb that kills every living monster on screen and removes itself
// when its animation has played. The targets are the monsters in the running battle's object
// layer. Game-loop thread only.
//
//   createView / start     make the effect, add it to the effect layer, then start() it once
//   tick                   the black hole and the lightning, every frame until getRemaining() is 0

#include "engine/scene/scene.h"
#include "game/itemEffectType.h"

class MonsterView;

class ItemEffectView : public eng::Sprite {
public:
    // Seconds a black hole and a lightning last; a bomb acts once.
    static constexpr float kHoldTime = 3.0f;
    static constexpr float kStrikeInterval = 0.5f;
    // Half the monster size: the lightning band's half height.
    static constexpr float kBandHalfHeight = 50.0f;

    // A new autoreleased effect of `kind` for a drop at `p`; null for a kind outside 1 .. 3 or a
    // missing frame (then the item must not be used up).
    static ItemEffectView* createView(itemEffectType kind, const eng::Vec2& p);
    // First frame, duration, animation, place and scale 2.
    bool initView(const eng::Vec2& p);

    // Called once, right after the effect was added to the effect layer: sound and first action.
    void start();
    // One frame of a lasting effect.
    void tick(float dt);

    // The monsters the effect acts on now (retained array, autoreleased), or null when the object
    // layer holds no monster.
    eng::Array* getTargetList() const;
    // The monster of `monsters` farthest from the effect, in whole points; `length` gets the distance.
    MonsterView* getMaxLength(eng::Array* monsters, float& length) const;
    // Holds the lightning's targets for the time left.
    void stopTargets();
    // One lightning strike.
    void fire();
    // Removes the effect from its parent (the end of the bomb's animation).
    void actionFinishCallBack(eng::Node* node);

    itemEffectType getKind() const { return kind_; }
    // Seconds left; the battle removes a lasting effect once this is 0.
    float getRemaining() const { return remaining_; }
    // Seconds to the lightning's next strike.
    float getStrikeTime() const { return strikeTime_; }

    // Duration in seconds of each kind: 3, 3, 0; 0 for any other.
    static float durationOf(itemEffectType kind);

private:
    ItemEffectView() = default;

    itemEffectType kind_ = ITEM_EFFECT_NONE;
    float remaining_ = 0;
    float strikeTime_ = 0;
};
