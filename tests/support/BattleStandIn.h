#pragma once
// A battle that records what is asked of it: for tests of the things in a battle (monsters,
// missiles, item effects) and of the code that routes input to it. It is a plain layer with an
// object layer and an effect layer as children, and registers itself as the running battle.

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "game/Battle.h"

namespace gftest {

class BattleStandIn : public eng::Layer, public Battle {
public:
    static BattleStandIn* create() {
        auto* battle = new BattleStandIn();
        if (!battle->init()) {
            delete battle;
            return nullptr;
        }
        battle->autorelease();
        return battle;
    }
    bool init() override {
        if (!eng::Layer::init()) return false;
        objLayer_ = eng::Layer::create();
        effectLayer_ = eng::Layer::create();
        addChild(objLayer_, 1);
        addChild(effectLayer_, 2);
        Battle::setRunning(this);
        return true;
    }

    eng::Layer* getLayer() override { return this; }
    void ClickCallBack(int kind, eng::Point*) override { clicks.push_back(kind); }
    void GestureCallBack(int kind, float) override { gestures.push_back(kind); }
    void monsterStart(MonsterView* m) override { started.push_back(m); }
    void monsterKill(MonsterView* m) override { killed.push_back(m); }
    void monsterLeave(MonsterView* m) override { left.push_back(m); }
    void resetDaoDanTarget(MonsterView* m) override { retargeted.push_back(m); }
    eng::Sprite* addShapeImage(const eng::Point& point, int shape) override {
        eng::Sprite* icon = eng::Sprite::create();
        icon->setPosition(point);
        icon->setTag(shape);
        effectLayer_->addChild(icon, 100);
        shapes.push_back(shape);
        return icon;
    }
    void addWeiYan(const eng::Point& point) override { trails.push_back(point); }
    void addDaoDanBomEffect(const eng::Point& point) override { explosions.push_back(point); }
    void zdAction() override { ++shakes; }
    void playMonsterHitEffect(MonsterView* m) override { flashes.push_back(m); }
    void actionFinishCallBack(eng::Node* node) override {
        if (node) node->removeFromParent();
    }
    eng::Node* getObjLayer() override { return objLayer_; }
    eng::Node* getEffectLayer() override { return effectLayer_; }

    std::vector<int> clicks, gestures, shapes;
    std::vector<MonsterView*> started, killed, left, retargeted, flashes;
    std::vector<eng::Point> trails, explosions;
    int shakes = 0;

protected:
    BattleStandIn() = default;

private:
    eng::Layer* objLayer_ = nullptr;
    eng::Layer* effectLayer_ = nullptr;
};

}  // namespace gftest
