/*
 * Switches the shooter between an endless idle loop and a short firing. createView starts the idle
 * loop, runFireAction replaces it, and the callback at the end of the firing starts it again.
 */
#include "game/PlayerView.h"

#include "audio/AudioManager.h"
#include "engine/actions/actions.h"
#include "engine/base/Log.h"
#include "game/AnimalCreateHelper.h"

namespace {

constexpr float kFrameTime = 1.0f / 24;
constexpr const char* kFormat = "npc%04d.png";
constexpr const char* kFirstFrame = "npc0001.png";

}  // namespace

PlayerView* PlayerView::createView() {
    auto* player = new PlayerView();
    // Looked up before the init, so a missing frame ends in a log line and null.
    if (!eng::SpriteFrameCache::getInstance()->findSpriteFrame(kFirstFrame) ||
        !player->initWithSpriteFrameName(kFirstFrame)) {
        eng::log("PLAYER: no frame %s", kFirstFrame);
        delete player;
        return nullptr;
    }
    player->autorelease();
    player->runNormalAnim();
    return player;
}

// Does not stop a running animation, so the caller must make sure that none is left under
// kAnimTag.
void PlayerView::runNormalAnim() {
    eng::Animation* idle =
        AnimalCreateHelper::getInstance()->createAnimation(1, 9, kFrameTime, kFormat, "", true);
    eng::Action* loop = eng::RepeatForever::create(eng::Animate::create(idle));
    loop->setTag(kAnimTag);
    runAction(loop);
}

void PlayerView::runFireAction() {
    AudioManager::getInstance()->addSoundToList("SHOOT.wav");
    eng::Animation* firing =
        AnimalCreateHelper::getInstance()->createAnimation(10, 15, kFrameTime, kFormat, "", true);
    // Stopping an unfinished firing also drops its callback, so no idle loop starts underneath the
    // new one.
    stopActionByTag(kAnimTag);
    eng::Action* sequence =
        eng::Sequence::create(eng::Animate::create(firing),
                              eng::CallFuncN::create([this](eng::Node* sender) { fireCallBack(sender); }));
    // The tag goes on the whole sequence, so animation and callback are stopped together. The six
    // frames last a quarter of a second.
    sequence->setTag(kAnimTag);
    runAction(sequence);
}

void PlayerView::fireCallBack(eng::Node*) {
    runNormalAnim();
}

void PlayerView::fire(eng::Array*) {
    runFireAction();
}
