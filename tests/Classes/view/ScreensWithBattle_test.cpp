// The screens around a real battle layer: home -> purchase -> battle -> pause -> home or resume,
// and game over -> retry.
#include <gtest/gtest.h>

#include "ScreensTest.h"
#include "game/GameData.h"
#include "game/PlayerInfo.h"

namespace {

class ScreensWithBattleTest : public screenstest::ScreensTest {
protected:
    // From the home screen through the purchase screen's start button into a battle.
    GameLayer* playFromHome() {
        HomeView* home = startAtHome();
        if (!home || !press(home, HomeView::kTagPlay)) return nullptr;
        BuyItemView* buy = top<BuyItemView>();
        if (!buy || !press(buy, BuyItemView::kTagStart)) return nullptr;
        advanceFrames(2);
        return dynamic_cast<GameLayer*>(Battle::running());
    }
    void settle() { advanceSeconds(1.0); }
};

}  // namespace

TEST_F(ScreensWithBattleTest, PauseHomeLeavesTheBattleUnsavedAndPauseResumeGoesOn) {
    PlayerInfo::getInstance()->maxScore = 5;
    eng::RefPtr<GameLayer> battle(playFromHome());
    ASSERT_NE(battle.get(), nullptr);
    EXPECT_EQ(screenNames(), std::vector<std::string>{"GameLayer"});

    // Pause, then resume.
    battle->pauseGameAll(true);
    ASSERT_NE(top<PauseView>(), nullptr);
    EXPECT_TRUE(battle->isPaused());
    ASSERT_TRUE(press(top<PauseView>(), PauseView::kTagResume));
    EXPECT_FALSE(battle->isPaused());
    settle();
    EXPECT_EQ(screenNames(), std::vector<std::string>{"GameLayer"});
    EXPECT_EQ(Battle::running(), battle.get());

    // Pause, then home: the battle is left, nothing saved, the best score as it was.
    battle->pauseGameAll(true);
    GameData::getInstance()->saveRequested = false;
    ASSERT_TRUE(press(top<PauseView>(), PauseView::kTagHome));
    EXPECT_FALSE(battle->isPaused()) << "resumed before it goes";
    EXPECT_EQ(battle->getParent(), nullptr);
    EXPECT_EQ(Battle::running(), nullptr);
    EXPECT_EQ(screenNames(), std::vector<std::string>{"HomeView"});
    EXPECT_FALSE(GameData::getInstance()->saveRequested);
    EXPECT_EQ(PlayerInfo::getInstance()->maxScore, 5);
}

TEST_F(ScreensWithBattleTest, GameOverHandsOverTheScoreAndRetryStartsAfresh) {
    eng::RefPtr<GameLayer> battle(playFromHome());
    ASSERT_NE(battle.get(), nullptr);
    battle->gameOver();
    OverView* over = top<OverView>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->getScoreLabel()->getString(), std::to_string(battle->getScore()));

    ASSERT_TRUE(press(over, OverView::kTagRetry));
    settle();
    EXPECT_EQ(screenNames(), std::vector<std::string>{"BuyItemView:0"});
    EXPECT_EQ(battle->getParent(), nullptr);
    EXPECT_EQ(Battle::running(), nullptr);
}
