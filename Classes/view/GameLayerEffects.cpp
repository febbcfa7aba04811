// The small visual effects that monsters, missiles and item effects ask the battle for: shape
// icons, missile trail puffs, explosions, hit flashes and the screen shake.

#include <cstdio>

#include "engine/actions/actions.h"
#include "game/AnimalCreateHelper.h"
#include "game/MonsterView.h"
#include "ui/VisibleRect.h"
#include "view/GameLayer.h"

namespace {

constexpr float kFrameTime = 1.0f / 24;
constexpr int kRemoveSelfTag = 1;
constexpr float kHitFlashScale = 2.0f;
constexpr float kShakeStep = 0.05f;
constexpr float kShakeDistance = 5;

// The three animations share kFrameTime, so length follows from the frame count: 14 trail frames
// last about 0.58 s, 13 explosion frames 0.54 s and 8 hit frames 0.33 s.
eng::Animation* frames(int count, const char* format) {
    return AnimalCreateHelper::getInstance()->createAnimation(count, kFrameTime, format, "", false, true);
}

// Plays the animation on the sprite, then removes it from its parent.
void playThenRemove(eng::Sprite* sprite, eng::Animation* animation, int tag) {
    // CallFuncN hands over the sprite that runs the action, so the lambda needs no capture. The
    // removal has to be the last step, because it takes the sprite off the screen.
    eng::Action* sequence =
        eng::Sequence::create(eng::Animate::create(animation),
                              eng::CallFuncN::create([](eng::Node* node) { node->removeFromParent(); }));
    if (tag != eng::Node::INVALID_TAG) sequence->setTag(tag);
    sprite->runAction(sequence);
}

}  // namespace

// Has to run before the effects are wanted: without their animation, trail puffs and hit flashes
// are skipped and an explosion is reduced to its shake.
void GameLayer::buildAnimations() {
    trailAnimation_ = frames(14, "tx6%04d.png");
    explosionAnimation_ = frames(13, "tx7%04d.png");
    hitAnimation_ = frames(8, "tx400%02d.png");
}

eng::Sprite* GameLayer::addShapeImage(const eng::Point& point, int shape) {
    if (!shapeBatch_) return nullptr;
    // Sixteen bytes fit the longest int exactly: 11 characters for -2147483648, 4 for ".png" and
    // the terminator.
    char name[16];
    std::snprintf(name, sizeof name, "%d.png", shape);
    eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName(name);
    if (!icon) {
        eng::log("GAME: no shape icon %s", name);
        return nullptr;
    }
    shapeBatch_->addChild(icon, kZShapeIcon);
    icon->setPosition(point);
    return icon;
}

void GameLayer::addWeiYan(const eng::Point& point) {
    if (!effectBatch_ || !trailAnimation_) return;
    eng::Sprite* puff = eng::Sprite::createWithSpriteFrameName("tx60001.png");
    if (!puff) return;
    effectBatch_->addChild(puff);
    puff->setPosition(point);
    playThenRemove(puff, trailAnimation_.get(), kRemoveSelfTag);
}

void GameLayer::addDaoDanBomEffect(const eng::Point& point) {
    if (effectBatch_ && explosionAnimation_) {
        if (eng::Sprite* blast = eng::Sprite::createWithSpriteFrameName("tx70001.png")) {
            effectBatch_->addChild(blast);
            blast->setPosition(point);
            playThenRemove(blast, explosionAnimation_.get(), kRemoveSelfTag);
        }
    }
    // Outside the checks above, so the screen shakes even when the blast itself cannot be drawn.
    zdAction();
}

void GameLayer::playMonsterHitEffect(MonsterView* monster) {
    if (!monster || !effectLayer_ || !hitAnimation_) return;
    eng::Sprite* flash = eng::Sprite::createWithSpriteFrameName("tx40001.png");
    if (!flash) return;
    // The position is taken over unconverted, which relies on effectLayer_ and the monster's
    // parent sharing one origin. As the flash is not a child of the monster, it stays on the spot
    // when the monster moves on or is removed.
    flash->setPosition(monster->getPosition());
    flash->setScale(kHitFlashScale);
    effectLayer_->addChild(flash, kZHitFlash);
    playThenRemove(flash, hitAnimation_.get(), eng::Node::INVALID_TAG);
}

// A new shake starts from the centre, so overlapping shakes never drift.
void GameLayer::zdAction() {
    if (!foreground_) return;
    // This ends every action on foreground_, not just an earlier shake.
    foreground_->stopAllActions();
    foreground_->setPosition(VisibleRect::center());
    // Up, down, right and left by 5 cancel out, so after 4 x 0.05 = 0.2 s the foreground is back
    // at the centre.
    foreground_->runAction(
        eng::Sequence::create(eng::MoveBy::create(kShakeStep, eng::Vec2(0, kShakeDistance)),
                              eng::MoveBy::create(kShakeStep, eng::Vec2(0, -kShakeDistance)),
                              eng::MoveBy::create(kShakeStep, eng::Vec2(kShakeDistance, 0)),
                              eng::MoveBy::create(kShakeStep, eng::Vec2(-kShakeDistance, 0))));
}

void GameLayer::actionFinishCallBack(eng::Node* node) {
    if (node) node->removeFromParent();
}
