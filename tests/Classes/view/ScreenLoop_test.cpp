// The whole loop in the started game with the real screens and battle layer: home -> purchase ->
// battle -> game over -> continue (through the shop for the missing gold) -> game over -> home,
// and the account file written on the way.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/platform/JniHelper.h"
#include "services/JniNatives.h"
#include "view/BuyItemView.h"
#include "view/HomeView.h"
#include "view/OverView.h"
#include "view/ScreenLoaders.h"
#include "view/ShopView.h"

namespace {

using battletest::BattleTest;

class ScreenLoopTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The real pause and game-over screens in place of the battle suites' stand-ins.
        registerScreenLoaders(eng::NodeLoaderLibrary::getInstance());
        useConfig(battletest::configFor(2, 1, 0.5, 600));
    }
    template <class T>
    T* top() const {
        auto open = WindowManager::getInstance()->getWindowLayer()->getChildren();
        return open.empty() ? nullptr : dynamic_cast<T*>(open.back());
    }
    std::vector<eng::Node*> screens() const {
        return WindowManager::getInstance()->getWindowLayer()->getChildren();
    }
    static eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    static eng::MenuItem* findItem(eng::Node* node, int tag) {
        if (auto* item = dynamic_cast<eng::MenuItem*>(node); item && item->getTag() == tag) return item;
        for (eng::Node* child : node->getChildren()) {
            if (eng::MenuItem* found = findItem(child, tag)) return found;
        }
        return nullptr;
    }
    // Taps a screen's button with the finger once its opening slide is over.
    void press(eng::Node* screen, int tag) {
        advanceSeconds(0.5);
        eng::MenuItem* item = findItem(screen, tag);
        ASSERT_NE(item, nullptr) << "no button " << tag;
        tap(centreOf(item));
    }
    // Runs the battle until it is over and the game-over screen is up.
    OverView* loseBattle(GameLayer* battle) {
        EXPECT_TRUE(runUntil([&] { return battle->isOver(); }, 30));
        return top<OverView>();
    }
};

TEST_F(ScreenLoopTest, HomePurchaseBattleGameOverContinueGameOverHome) {
    PlayerInfo* player = PlayerInfo::getInstance();
    ASSERT_EQ(player->curMoney, 30);
    HomeView* home = top<HomeView>();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(screens().size(), 1u);

    // Home -> purchase: three black holes for 20 gold.
    press(home, HomeView::kTagPlay);
    BuyItemView* purchase = top<BuyItemView>();
    ASSERT_NE(purchase, nullptr);
    ASSERT_EQ(screens().size(), 1u);
    EXPECT_EQ(purchase->getContinueMode(), 0);
    advanceSeconds(0.5);
    tap(centreOf(purchase->getItemNode(1)->getChildByTag(BuyItemView::kTagButton)));
    EXPECT_EQ(player->curMoney, 10);
    EXPECT_EQ(player->itemNumMap[1], 3);

    // Purchase -> battle.
    press(purchase, BuyItemView::kTagStart);
    GameLayer* battle = top<GameLayer>();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(screens().size(), 1u);
    EXPECT_EQ(Battle::running(), battle);

    // Game over; the continue with 10 gold opens the shop above the game-over screen.
    OverView* over = loseBattle(battle);
    ASSERT_NE(over, nullptr);
    press(over, OverView::kTagContinue);
    ShopView* shop = top<ShopView>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getReturnTarget(), ShopView::kReturnGameOver);
    EXPECT_EQ(player->curMoney, 10);

    // Gold from the offer wall arrives through the native; the shop shows it.
    java_.takeCalls();
    press(shop, ShopView::kTagFreeGold);
    EXPECT_EQ(callsWith("thirdpartOpt 200"), std::vector<std::string>{"thirdpartOpt 200 \"\""});
    JNIEnv* env = gftest::jniEnv();
    jstring info = eng::JniHelper::newStringUTF(env, "offer");
    Java_com_quorvane_QuorvaneJniHelper_nativeGetFreeGoldSucc(env, nullptr, 20, info);
    env->DeleteLocalRef(info);
    advanceFrames(2);
    EXPECT_EQ(player->curMoney, 30);
    EXPECT_EQ(shop->getOwnLabel()->getString(), "030");

    // Closing the shop leaves the game-over screen; the continue now takes 15 gold.
    press(shop, ShopView::kTagClose);
    advanceSeconds(0.5);
    EXPECT_EQ(top<OverView>(), over);
    press(over, OverView::kTagContinue);
    BuyItemView* again = top<BuyItemView>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getContinueMode(), 1);
    EXPECT_EQ(player->curMoney, 15);
    EXPECT_EQ(again->getOwnLabel()->getString(), "15");

    // Continue: the same battle goes on.
    press(again, BuyItemView::kTagStart);
    EXPECT_EQ(top<GameLayer>(), battle);
    EXPECT_EQ(Battle::running(), battle);
    EXPECT_FALSE(battle->isOver());
    EXPECT_EQ(battle->getLives(), GameLayer::kLives);
    advanceFrames(1);

    // Game over again; home.
    over = loseBattle(battle);
    ASSERT_NE(over, nullptr);
    press(over, OverView::kTagHome);
    advanceSeconds(0.5);
    ASSERT_EQ(screens().size(), 1u);
    EXPECT_NE(top<HomeView>(), nullptr);
    EXPECT_EQ(Battle::running(), nullptr);

    // The account file holds the gold, the items and the best score.
    const int best = player->maxScore;
    advanceFrames(1);
    PlayerInfo::reset();
    eng::FileUtils::getInstance()->purgeCachedEntries();
    PlayerInfo* saved = PlayerInfo::getInstance();
    EXPECT_EQ(saved->curMoney, 15);
    EXPECT_EQ(saved->itemNumMap[1], 3);
    EXPECT_EQ(saved->maxScore, best);
}

// The Back key as the player presses it, through the main layer and the game controller.
TEST_F(ScreenLoopTest, BackClosesTheShopAndDoesNothingOnThePurchaseScreen) {
    HomeView* home = top<HomeView>();
    ASSERT_NE(home, nullptr);
    press(home, HomeView::kTagShop);
    ShopView* shop = top<ShopView>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getReturnTarget(), ShopView::kReturnHome);
    advanceSeconds(0.5);
    pressBack();
    advanceSeconds(0.5);
    ASSERT_EQ(screens().size(), 1u);
    ASSERT_NE(top<HomeView>(), nullptr);

    press(top<HomeView>(), HomeView::kTagPlay);
    BuyItemView* purchase = top<BuyItemView>();
    ASSERT_NE(purchase, nullptr);
    advanceSeconds(0.5);
    pressBack();
    advanceSeconds(0.5);
    EXPECT_EQ(screens(), std::vector<eng::Node*>{purchase});
    EXPECT_EQ(purchase->getPosition(), eng::Vec2(0, 0));
}

}  // namespace
