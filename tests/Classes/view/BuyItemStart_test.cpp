// The purchase screen's start button in the started game, with the real battle layer: a new
// battle, the continue of a lost one, a continue with no battle left, and a battle that does not
// open.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "storage/BteaFile.h"
#include "support/BattleStandIn.h"
#include "view/BuyItemView.h"

namespace {

using battletest::BattleTest;
using Strings = std::vector<std::string>;

class BuyItemStartTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        useConfig(battletest::configFor(0, 1, 100));
    }
    BuyItemView* openPurchase(bool continueMode) {
        BuyItemView* view = BuyItemView::open(continueMode);
        EXPECT_NE(view, nullptr);
        advanceSeconds(0.5);
        return view;
    }
    void pressStart(BuyItemView* view) {
        eng::MenuItem* start = nullptr;
        for (eng::Node* child : view->getChildren()) {
            if (!dynamic_cast<eng::Menu*>(child)) continue;
            for (eng::Node* item : child->getChildren())
                if (item->getTag() == BuyItemView::kTagStart) start = dynamic_cast<eng::MenuItem*>(item);
        }
        ASSERT_NE(start, nullptr);
        const eng::Size size = start->getContentSize();
        tap(start->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    }
    // Ends the battle and takes its game-over screen away, as the game-over screen's continue does.
    void loseBattle(GameLayer* battle) {
        battle->gameOver();
        ASSERT_TRUE(battle->isOver());
        for (auto* screen : screensOf<battletest::StandInScreen>()) screen->removeFromParent();
    }
};

TEST_F(BuyItemStartTest, StartOpensAndStartsANewBattleInPlaceOfThePurchaseScreen) {
    // A battle left over from before goes.
    eng::RefPtr<GameLayer> old(startBattle());
    ASSERT_TRUE(old);
    eng::RefPtr<BuyItemView> view(openPurchase(false));
    pressStart(view.get());
    EXPECT_EQ(AudioManager::getInstance()->getPendingSounds().back(), "TAP.wav");
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(old->getParent(), nullptr);
    ASSERT_EQ(screensOf<GameLayer>().size(), 1u);
    GameLayer* battle = screensOf<GameLayer>()[0];
    EXPECT_NE(battle, old.get());
    EXPECT_EQ(Battle::running(), battle);
    EXPECT_EQ(screensOf<BuyItemView>().size(), 0u);
    // Started: the first wave comes on the first frame.
    advanceFrames(1);
    EXPECT_FLOAT_EQ(battle->getSpawnTimer(), 100);
    EXPECT_EQ(battle->getLives(), GameLayer::kLives);
}

TEST_F(BuyItemStartTest, InContinueModeStartContinuesTheLostBattle) {
    GameLayer* battle = startBattle();
    ASSERT_NE(battle, nullptr);
    advanceFrames(2);
    loseBattle(battle);
    eng::RefPtr<BuyItemView> view(openPurchase(true));
    java_.takeCalls();
    pressStart(view.get());
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(screensOf<GameLayer>(), std::vector<GameLayer*>{battle});
    EXPECT_EQ(Battle::running(), battle);
    EXPECT_FALSE(battle->isOver());
    EXPECT_EQ(battle->getLives(), GameLayer::kLives);
    EXPECT_EQ(java_.takeCalls(), Strings{"quorvaneLogEvent \"PLAYER_USE_CONTINUE\" \"\""});
}

TEST_F(BuyItemStartTest, AContinueWithNoBattleLayerStartsANewBattle) {
    // No battle at all, and a running battle that is not a battle layer.
    for (bool standIn : {false, true}) {
        SCOPED_TRACE(standIn);
        eng::RefPtr<gftest::BattleStandIn> other;
        if (standIn) {
            other = gftest::BattleStandIn::create();
            main_->addChild(other.get());
        }
        eng::RefPtr<BuyItemView> view(openPurchase(true));
        pressStart(view.get());
        EXPECT_EQ(view->getParent(), nullptr);
        ASSERT_EQ(screensOf<GameLayer>().size(), 1u);
        GameLayer* battle = screensOf<GameLayer>()[0];
        EXPECT_EQ(Battle::running(), battle);
        EXPECT_FALSE(battle->isOver());
        if (other) {
            EXPECT_EQ(other->getParent(), nullptr);
        }
        battle->removeFromParent();
        Battle::setRunning(nullptr);
    }
}

TEST_F(BuyItemStartTest, WhenTheBattleDoesNotOpenThePurchaseScreenStays) {
    const std::string junk = "{}";
    ASSERT_TRUE(quorvane_SaveFile("ccbi/GameLayer.ccbi", junk.data(), junk.size()));
    eng::FileUtils::getInstance()->purgeCachedEntries();
    eng::RefPtr<BuyItemView> view(openPurchase(false));
    pressStart(view.get());
    EXPECT_EQ(screensOf<BuyItemView>(), std::vector<BuyItemView*>{view.get()});
    EXPECT_TRUE(screensOf<GameLayer>().empty());
    EXPECT_TRUE(logContains("the battle does not open; the purchase screen stays"));
}

}  // namespace
