/*
 * Steers a sprite at a retained monster, one tick at a time. Each tick drops the target if it is
 * no longer alive, then handles the trail, the turn, the move and the hit test. A hit clears the
 * target before it deals damage, so later ticks return at once. The running battle is looked up on
 * each use and may be null.
 */
#include "game/DaoDanView.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/actions.h"
#include "engine/base/Log.h"
#include "game/AnimalCreateHelper.h"
#include "game/Battle.h"
#include "game/MonsterView.h"

namespace {

constexpr float kFrameTime = 1.0f / 24;
constexpr const char* kFirstFrame = "tx50001.png";
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

// Truncated towards zero; angles far outside any rotation a missile reaches are folded first, so
// the conversion to int is always defined.
int wholeDegrees(float a) {
    // The check comes first because fmod of an infinity is NaN, which has no defined conversion to
    // int.
    if (!std::isfinite(a)) return 0;
    return int(std::fmod(a, 360.0f));
}

}  // namespace

DaoDanView* DaoDanView::createView(MonsterView* target, int kind) {
    auto* missile = new DaoDanView();
    // On failure the missile is not yet in the autorelease pool, so a plain delete is right.
    if (!eng::SpriteFrameCache::getInstance()->findSpriteFrame(kFirstFrame) ||
        !missile->initWithSpriteFrameName(kFirstFrame)) {
        eng::log("MISSILE: no frame %s", kFirstFrame);
        delete missile;
        return nullptr;
    }
    missile->autorelease();
    missile->kind_ = kind;
    missile->setTarget(target);
    missile->runNormalAnim();
    return missile;
}

DaoDanView::~DaoDanView() {
    setTarget(nullptr);
}

void DaoDanView::runNormalAnim() {
    eng::Animation* flight =
        AnimalCreateHelper::getInstance()->createAnimation(1, 2, kFrameTime, "tx5%04d.png", "", true);
    eng::Action* loop = eng::RepeatForever::create(eng::Animate::create(flight));
    loop->setTag(kAnimTag);
    runAction(loop);
}

float DaoDanView::to360Angle(float a) {
    // The remainder keeps the sign of the angle: -90.7 gives -90, then 270.
    int r = wholeDegrees(a) % 360;
    return float(r < 0 ? r + 360 : r);
}

float DaoDanView::toZeroAngle(float a) {
    int r = wholeDegrees(a) % 360;
    return float(r > 0 ? r - 360 : r);
}

MonsterView* DaoDanView::getTarget() const {
    return target_;
}

void DaoDanView::setTarget(MonsterView* target) {
    if (target == target_) return;
    // The new target is retained and stored before the old one is released, so code run by that
    // release already sees the new state.
    if (target) target->retain();
    MonsterView* old = target_;
    target_ = target;
    if (old) old->release();
}

void DaoDanView::tick(float dt) {
    if (!target_) return;
    // A target that died or escaped without telling us is dropped as the battle would drop it.
    if (target_->getState() != MonsterView::kAlive) {
        setTarget(nullptr);
        return;
    }
    const eng::Vec2 p = getPosition();
    eng::Vec2 t = target_->getPosition();

    trailTime_ -= dt;
    Battle* battle = Battle::running();
    if (trailTime_ <= 0) {
        // Restarts at the full interval however far below zero the time fell, so a long frame
        // leaves one puff.
        trailTime_ = kTrailInterval;
        if (battle) battle->addWeiYan(p);
    }

    float maxTurn = dt * turnRate_;
    float desired = to360Angle(-std::atan2(t.y - p.y, t.x - p.x) * kDegreesPerRadian);
    float base = toZeroAngle(getRotation()) - 90;
    float current = to360Angle(base);
    // At rotation 0 with the target due right, current is 270 and desired 0, so d is 270 and step
    // starts negative. The way round is only 90, so step turns positive; at 6 degrees a frame,
    // rotation becomes 6.
    float d = std::fabs(desired - current);
    float step = 0;
    if (current < desired)
        step = std::min(maxTurn, d);
    else if (current > desired)
        step = -std::min(maxTurn, d);
    // The short way round.
    if (360.0 - double(d) < double(d)) step = -step;
    float heading = base + step;
    setRotation(toZeroAngle(heading) + 90);

    float h = heading * kRadiansPerDegree;
    // Sine is subtracted because headings run clockwise while y grows upwards.
    setPosition(p.x + std::cos(h) * speed_ * dt, p.y - std::sin(h) * speed_ * dt);

    t = target_->getPosition();
    if (std::fabs(t.x - p.x) < kHitDistance && std::fabs(t.y - p.y) < kHitDistance) {
        // Keeps the monster alive through descHp once the missile's own reference is gone.
        eng::RefPtr<MonsterView> target(target_);
        setTarget(nullptr);
        exploded_ = true;
        target->descHp(1, MonsterView::kHitShape, kind_);
        if (Battle* now = Battle::running()) now->addDaoDanBomEffect(p);
    }
}
