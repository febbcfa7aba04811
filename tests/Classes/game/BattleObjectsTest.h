#pragma once
// The fixture of the battle objects' suites: the generated sprite sheets and configuration, a
// recording battle in the running scene, and a frame driver that ticks monsters and lasting item
// effects in the battle layer's order.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "assets/AssetNames.h"
#include "audio/AudioManager.h"
#include "engine/media/RecordingAudioBackend.h"
#include "engine/media/audio.h"
#include "engine/scene/scene.h"
#include "game/GameConfig.h"
#include "game/ItemEffectView.h"
#include "game/MonsterView.h"
#include "support/BattleStandIn.h"
#include "support/GLTest.h"
#include "ui/VisibleRect.h"

namespace gftest {

class BattleObjectsTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        VisibleRect::reset();
        AudioManager::reset();
        eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::RecordingAudioBackend>());
        GameConfig::reset();
        ASSERT_EQ(GameConfig::getInstance()->loadConfig(), 1);
        for (const std::string& sheet : gfassets::kSheets)
            ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        battle_ = BattleStandIn::create();
        scene()->addChild(battle_);
    }
    void TearDown() override {
        effects_.clear();
        GLTest::TearDown();
        AudioManager::reset();
        GameConfig::reset();
        VisibleRect::reset();
    }

    eng::Node* objLayer() const { return battle_->getObjLayer(); }
    eng::Node* effectLayer() const { return battle_->getEffectLayer(); }
    const std::vector<std::string>& pendingSounds() const {
        return AudioManager::getInstance()->getPendingSounds();
    }

    // A monster at `at` in the object layer, walking down with its icons shown.
    MonsterView* walker(int type, const std::vector<int>& shapes, eng::Vec2 at, float speed = 0) {
        MonsterView* m = MonsterView::createView(type, shapes);
        EXPECT_NE(m, nullptr);
        if (!m) return nullptr;
        m->setPosition(at);
        m->setSpeed(speed);
        objLayer()->addChild(m);
        m->startRunDown();
        return m;
    }

    // An effect dropped at `at`, added to the effect layer and started; lasting ones are ticked by
    // battleFrames.
    ItemEffectView* drop(itemEffectType kind, eng::Vec2 at) {
        ItemEffectView* effect = ItemEffectView::createView(kind, at);
        EXPECT_NE(effect, nullptr);
        if (!effect) return nullptr;
        effectLayer()->addChild(effect);
        effect->start();
        if (effect->getRemaining() > 0) effects_.emplace_back(effect);
        return effect;
    }

    // n frames of dt: the engine's frame (actions), then monsters, then lasting effects, each
    // removed when done, as the battle layer does.
    void battleFrames(int n, float dt = float(kFrame)) {
        for (int i = 0; i < n; ++i) {
            advanceFrames(1, dt);
            std::vector<eng::RefPtr<eng::Node>> children(objLayer()->getChildren().begin(),
                                                         objLayer()->getChildren().end());
            for (auto& child : children) {
                auto* m = static_cast<MonsterView*>(child.get());
                m->tick(dt);
                if (m->needRemove()) m->removeFromParent();
            }
            for (auto it = effects_.begin(); it != effects_.end();) {
                (*it)->tick(dt);
                if ((*it)->getRemaining() <= 0) {
                    (*it)->removeFromParent();
                    it = effects_.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    BattleStandIn* battle_ = nullptr;
    std::vector<eng::RefPtr<ItemEffectView>> effects_;
};

}  // namespace gftest
