#include <cmath>

#include "AppTest.h"
#include "engine/scene/scene.h"
#include "game/AchievementConfig.h"
#include "services/ZEBThirdPartyManager.h"
#include "support/BattleStandIn.h"

namespace {

using apptest::AppTest;

// Stands in for the battle layer: claims the finger ahead of the main layer and forwards it to the
// touch manager, and records what the main layer routes to the battle.
class RoutingBattle : public gftest::BattleStandIn {
public:
    static RoutingBattle* create(CTouchManager* touches) {
        auto* layer = new RoutingBattle();
        layer->init();
        // Set before touches are enabled, because the three handlers use the pointer without a
        // check.
        layer->touches_ = touches;
        // Lower priorities get the finger first, so -2 comes before the main layer's -1.
        layer->setTouchPriority(-2);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(eng::Touch* t, eng::Event* e) override { return touches_->onTouchBegan(t, e); }
    void onTouchMoved(eng::Touch* t, eng::Event* e) override { touches_->onTouchMoved(t, e); }
    void onTouchEnded(eng::Touch* t, eng::Event* e) override { touches_->onTouchEnded(t, e); }

private:
    CTouchManager* touches_ = nullptr;
};

class MainLayerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        main_ = startGame();
        // A fatal failure in SetUp skips the test body, so the tests use main_ without checking
        // it.
        ASSERT_NE(main_, nullptr);
        advanceFrames(1);
        // Takes away the platform calls made during the start, so that a test counts only those it
        // causes itself.
        java().takeCalls();
    }
    RoutingBattle* startBattle() {
        auto* battle = RoutingBattle::create(main_->getTouchManager());
        // The main layer holds the battle from here on; without a parent it would go with the
        // autorelease pool.
        main_->addChild(battle, 1);
        return battle;
    }
    HelloWorld* main_ = nullptr;
};

TEST_F(MainLayerTest, GesturesFromTwoOnReachTheBattleAndClicksGoThereToo) {
    RoutingBattle* battle = startBattle();
    for (int kind : {0, 1, 2, 13, 22, 23}) main_->GestureCallBack(kind, 0.9f);
    // Kinds 0 and 1 only show up in the log, so six calls leave four entries, in the order they
    // were sent.
    EXPECT_EQ(battle->gestures, (std::vector<int>{2, 13, 22, 23}));
    EXPECT_TRUE(logContains("=====0"));
    EXPECT_TRUE(logContains("=====1"));

    eng::Point at(10, 20);
    main_->ClickCallBack(0, &at);
    main_->ClickCallBack(1, &at);
    EXPECT_EQ(battle->clicks, (std::vector<int>{0, 1}));
}

TEST_F(MainLayerTest, WithoutABattleClicksAndGesturesAreDropped) {
    eng::Point at(10, 20);
    main_->ClickCallBack(0, &at);
    main_->GestureCallBack(5, 0.9f);
    EXPECT_TRUE(logContains("=====5"));
    // A battle that is destroyed takes its registration with it: nothing is routed to freed memory.
    {
        eng::RefPtr<gftest::BattleStandIn> gone(gftest::BattleStandIn::create());
        // Creating the layer is enough to register it: it has not been added to a parent here.
        EXPECT_EQ(controller()->getGameLayer(), gone.get());
    }
    advanceFrames(1);  // the autorelease pool lets go of it
    EXPECT_EQ(controller()->getGameLayer(), nullptr);
    main_->ClickCallBack(0, &at);
    main_->GestureCallBack(5, 0.9f);
}

TEST_F(MainLayerTest, AStrokeDrawnOnTheBattleIsRecognisedAndReachesTheBattle) {
    RoutingBattle* battle = startBattle();
    touchBegin({200, 400});
    for (int i = 1; i <= 20; ++i) {
        advanceFrames(1);
        // A nearly flat wave from left to right: step 20 is at x = 200 + 15 * 20 = 500 and y = 400
        // + 10 * sin(6), about 397.
        touchMove({200.0f + 15.0f * i, 400.0f + 10.0f * std::sin(i * 0.3f)});
    }
    EXPECT_FALSE(main_->getTouchManager()->getStrokePoints().empty());
    touchEnd({500, 400});
    ASSERT_EQ(battle->gestures.size(), 1u);
    // The exact shape is left open; what counts is that it lies in the range that is passed on to
    // the battle.
    EXPECT_GE(battle->gestures[0], 2);
    EXPECT_TRUE(logContains("=====" + std::to_string(battle->gestures[0])));
}

TEST_F(MainLayerTest, UntouchedTouchesEndAtTheMainLayer) {
    // No screen and no battle: the main layer claims the touch and nothing else happens.
    touchBegin({360, 640});
    touchEnd({360, 640});
    EXPECT_TRUE(main_->getTouchManager()->getStrokePoints().empty());
}

TEST_F(MainLayerTest, EveryGameServiceLoginReReportsTheUnlockedAchievements) {
    eng::Array* achievements = GameConfig::getInstance()->getAchievements();
    ASSERT_NE(achievements, nullptr);
    // At least one achievement besides the first has to exist and stay locked, so that the exact
    // comparison at the end shows that only unlocked ones are reported.
    ASSERT_GE(achievements->count(), 2u);
    auto* first = dynamic_cast<AchievementConfig*>(achievements->objectAtIndex(0));
    ASSERT_NE(first, nullptr);
    PlayerInfo::getInstance()->addAchievement(first->getGid());
    const std::string report =
        "thirdpartOpt " + std::to_string(OPT_UNLOCK_ACHIEVEMENT) + " \"" + first->getGoogleArchIds() + "\"";

    // With this answer the login event alone is not enough, and nothing is reported.
    java().setAnswer(OPT_GAME_SERVICE_LOGGED_IN, "0");
    post("GOOGLE_PLAY_SERVER_LOGIN_SUCC");
    EXPECT_TRUE(callsWith("thirdpartOpt " + std::to_string(OPT_UNLOCK_ACHIEVEMENT)).empty());

    java().setAnswer(OPT_GAME_SERVICE_LOGGED_IN, "1");
    post("GOOGLE_PLAY_SERVER_LOGIN_SUCC");
    post("GOOGLE_PLAY_SERVER_LOGIN_SUCC");
    std::vector<std::string> reports = callsWith("thirdpartOpt " + std::to_string(OPT_UNLOCK_ACHIEVEMENT));
    // Two events give two equal reports: an achievement reported once is not left out the next
    // time.
    EXPECT_EQ(reports, (std::vector<std::string>{report, report}));
}

}  // namespace
