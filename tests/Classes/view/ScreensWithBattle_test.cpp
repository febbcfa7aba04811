// The screens around a real battle layer: home -> purchase -> battle -> pause -> home or resume,
// and game over -> retry.
#include <gtest/gtest.h>

#include "ScreensTest.h"
#include "game/GameConfig.h"
#include "game/GameData.h"
#include "game/PlayerInfo.h"

namespace {

class ScreensWithBattleTest : public screenstest::ScreensTest {
protected:
    // From the home screen through the purchase screen's start button into a battle whose waves
    // are one monster of type 2 (20 points) every 60 s.
    GameLayer* playFromHome() {
        HomeView* home = startAtHome();
        if (GameConfig::getInstance()->loadFromText(
                R"({"MAX_LEVEL":1,"SCORE":[],"MIN_NUM":[1],"MAX_NUM":[1],"COOL_TIME":[60],
                    "SPEED":[600],"RANDOM_TYPE":[[0,0,100,0,0]],"MOVE_TYPE":[[100,0]],
                    "MONSTER_SCORE_LIST":[10,15,20,40,70]})",
                "test") != 1)
            return nullptr;
        if (!home || !press(home, HomeView::kTagPlay)) return nullptr;
        BuyItemView* buy = top<BuyItemView>();
        if (!buy || !press(buy, BuyItemView::kTagStart)) return nullptr;
        advanceFrames(2);
        return dynamic_cast<GameLayer*>(Battle::running());
    }
    // Once the wave's monster has walked onto the screen, a bomb dragged from the item bar with
    // the finger kills it: 20 points.
    void scoreTwenty(GameLayer* battle) {
        PlayerInfo::getInstance()->itemNumMap[3] = 1;
        auto onScreen = [&] {
            for (eng::Node* m : battle->getObjLayer()->getChildren())
                if (m->getPositionY() < 1200) return true;
            return false;
        };
        for (int i = 0; i < 600 && !onScreen(); ++i) advanceFrames(1);
        ASSERT_TRUE(onScreen());
        eng::Node* slot = battle->getUiLayer()->getChildByTag(13);
        const eng::Rect box = slot->getBoundingBox();
        touchBegin(slot->getParent()->convertToWorldSpace(
            eng::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2)));
        touchMove({360, 640});
        touchEnd({360, 640});
        advanceFrames(1);
        ASSERT_EQ(battle->getScore(), 20);
    }
    void settle() { advanceSeconds(1.0); }
};

}  // namespace

TEST_F(ScreensWithBattleTest, PauseHomeLeavesTheBattleUnsavedAndPauseResumeGoesOn) {
    eng::RefPtr<GameLayer> battle(playFromHome());
    ASSERT_NE(battle.get(), nullptr);
    EXPECT_EQ(screenNames(), std::vector<std::string>{"GameLayer"});
    PlayerInfo::getInstance()->maxScore = 5;
    GameData::getInstance()->saveCurPlayerInfo();
    scoreTwenty(battle.get());

    // Pause, then resume.
    battle->pauseGameAll(true);
    ASSERT_NE(top<PauseView>(), nullptr);
    EXPECT_TRUE(battle->isPaused());
    ASSERT_TRUE(press(top<PauseView>(), PauseView::kTagResume));
    EXPECT_FALSE(battle->isPaused());
    settle();
    EXPECT_EQ(screenNames(), std::vector<std::string>{"GameLayer"});
    EXPECT_EQ(Battle::running(), battle.get());

    // Pause, then home: the battle is left, nothing saved, the best score as it was, also in the
    // account file read again.
    battle->pauseGameAll(true);
    GameData::getInstance()->saveRequested = false;
    ASSERT_TRUE(press(top<PauseView>(), PauseView::kTagHome));
    EXPECT_FALSE(battle->isPaused()) << "resumed before it goes";
    EXPECT_EQ(battle->getParent(), nullptr);
    EXPECT_EQ(Battle::running(), nullptr);
    EXPECT_EQ(screenNames(), std::vector<std::string>{"HomeView"});
    EXPECT_FALSE(GameData::getInstance()->saveRequested);
    EXPECT_EQ(PlayerInfo::getInstance()->maxScore, 5);
    settle();
    PlayerInfo::reset();
    EXPECT_EQ(PlayerInfo::getInstance()->maxScore, 5);
    EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[3], 0) << "the file is the one saved after the bomb";
}

TEST_F(ScreensWithBattleTest, GameOverHandsOverTheScoreAndRetryStartsAfresh) {
    eng::RefPtr<GameLayer> battle(playFromHome());
    ASSERT_NE(battle.get(), nullptr);
    scoreTwenty(battle.get());
    battle->gameOver();
    OverView* over = top<OverView>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getScoreLabel()->getString(), "20");

    ASSERT_TRUE(press(over, OverView::kTagRetry));
    settle();
    EXPECT_EQ(screenNames(), std::vector<std::string>{"BuyItemView:0"});
    EXPECT_EQ(battle->getParent(), nullptr);
    EXPECT_EQ(Battle::running(), nullptr);
}
