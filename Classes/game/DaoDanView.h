#pragma once
// A homing missile: flies at 800 points per second, turns towards its monster by at most 360
// degrees per second the short way round, leaves a trail puff every 0.05 s and, within 50 points of
// the monster, removes the icon of its shape and one hit point and explodes. A missile without a
// target does nothing; the battle removes it.
//
// Headings are degrees clockwise from +x (the engine's rotation direction); the art points up at
// rotation 0, so heading = rotation - 90. Game-loop thread only.

#include "engine/scene/scene.h"

class MonsterView;

class DaoDanView : public eng::Sprite {
public:
    static constexpr int kAnimTag = 1;
    static constexpr float kTurnRate = 360.0f;
    static constexpr float kSpeed = 800.0f;
    // A hit is closer than this on both axes.
    static constexpr float kHitDistance = 50.0f;
    static constexpr float kTrailInterval = 0.05f;

    // A new autoreleased missile at `target` for the shape `kind`; null when its frames are missing.
    static DaoDanView* createView(MonsterView* target, int kind);

    // Frames 1 .. 2 of "tx5%04d.png", forever.
    void runNormalAnim();

    // Whole degrees in 0 .. 359 (truncated first).
    static float to360Angle(float a);
    // Whole degrees in -359 .. 0 (truncated first).
    static float toZeroAngle(float a);

    // One frame: trail, turn, move, hit test.
    void tick(float dt);

    // The monster flown at; null once it was hit, died or escaped. Kept alive while targeted.
    MonsterView* getTarget() const;
    // Null drops the target (the monster died or escaped): no damage, no explosion.
    void setTarget(MonsterView* target);
    int getKind() const { return kind_; }
    bool isExploded() const { return exploded_; }
    float getTrailTime() const { return trailTime_; }

private:
    DaoDanView() = default;
    ~DaoDanView() override;

    MonsterView* target_ = nullptr;  // retained while set
    float trailTime_ = kTrailInterval;
    int kind_ = 0;
    float turnRate_ = kTurnRate;
    float speed_ = kSpeed;
    bool exploded_ = false;
};
