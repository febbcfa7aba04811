#pragma once
// The fixture of the battle objects' suites: the generated sprite sheets and configuration and a
// recording battle in the running scene. What the battle layer's own frame does with monsters and
// lasting effects (their ticks, holds and removal) is checked on the real battle layer in the
// view suite (tests/Classes/view/BattleEffects_test.cpp).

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

    // An effect dropped at `at`, added to the effect layer and started (nothing ticks it).
    ItemEffectView* drop(itemEffectType kind, eng::Vec2 at) {
        ItemEffectView* effect = ItemEffectView::createView(kind, at);
        EXPECT_NE(effect, nullptr);
        if (!effect) return nullptr;
        effectLayer()->addChild(effect);
        effect->start();
        return effect;
    }

    BattleStandIn* battle_ = nullptr;
};

}  // namespace gftest
