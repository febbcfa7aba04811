// The gold shop: its scene file and labels, pack purchases and their half-second guard, the
// buttons and Back, what follows it when it closes, and its observer.
#include "view/ShopView.h"

#include <gtest/gtest.h>

#include "ShopTest.h"
#include "engine/director/director.h"
#include "i18n/I18nManager.h"
#include "services/ZEBConfig.h"

namespace {

using Strings = std::vector<std::string>;
using shoptest::buyGold;
using shoptest::kCurAdPlatform;
using shoptest::kShowOfferWall;
using shoptest::logEvent;

// A screen below the shop, such as the game-over screen.
class Below : public CustomerLayer {
public:
    ENG_CREATE_FUNC(Below)
};

class ShopViewTest : public shoptest::ShopTest {
protected:
    static eng::LabelTTF* label(ShopView* shop, int index, int tag) {
        return dynamic_cast<eng::LabelTTF*>(shop->getPackNode(index)->getChildByTag(tag));
    }
    // The tap is a real touch at the pack's centre, so it has to pass the shop's own hit test.
    // Calling onItemClick directly skips that test.
    void tapPack(ShopView* shop, int index) { tap(centreOf(shop->getPackNode(index))); }
    // The open screens' kinds, bottom first.
    std::vector<std::string> kinds() const {
        std::vector<std::string> names;
        // The newest screen comes last in the list. An unexpected screen is listed as "other"
        // rather than skipped, so comparing the whole list also proves that nothing else is open.
        for (eng::Node* child : screens()) {
            if (dynamic_cast<ShopView*>(child))
                names.push_back("shop");
            else if (auto* view = dynamic_cast<BuyItemView*>(child))
                names.push_back(view->getContinueMode() ? "purchase (continue)" : "purchase");
            else if (dynamic_cast<shoptest::HomeStandIn*>(child))
                names.push_back("home");
            else if (dynamic_cast<Below*>(child))
                names.push_back("below");
            else
                names.push_back("other");
        }
        return names;
    }
};

TEST_F(ShopViewTest, OpensWithTheGoldAndThePacksAndLogsEveryRefresh) {
    player()->curMoney = 7;
    ShopView* shop = openShop(ShopView::kReturnHome);
    ASSERT_NE(shop, nullptr);
    // The ad platform is queried only on opening. The refreshes further down log OPEN_SHOP and
    // nothing else.
    EXPECT_EQ(takeCalls(), (Strings{kCurAdPlatform, logEvent("OPEN_SHOP")}));
    EXPECT_EQ(shop->getTouchPriority(), -801000);
    EXPECT_EQ(shop->getContentLayer(), shop);
    ASSERT_NE(shop->getMoreLabel(), nullptr);
    ASSERT_NE(shop->getOwnLabel(), nullptr);
    ASSERT_NE(shop->getDimLayer(), nullptr);
    // The balance is padded with zeros to three digits and grows beyond that: 7 shows as "007",
    // 1234 as "1234".
    EXPECT_EQ(shop->getOwnLabel()->getString(), "007");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shop->getPackNode(i)->isVisible());
        EXPECT_EQ(label(shop, i, ShopView::kTagGold)->getString(),
                  "x" + std::to_string(IAP_PRODUCT_GET_GOLD[i]));
        // No store has sent prices in this fixture, so each pack shows the placeholder at full
        // scale.
        EXPECT_EQ(label(shop, i, ShopView::kTagPrice)->getString(), "???");
        EXPECT_EQ(label(shop, i, ShopView::kTagPrice)->getScale(), 1.0f);
    }

    // Prices arrive; the balance changes; every refresh logs the opening again.
    product(0)->setPrice("0,99 €");
    product(2)->setPrice("a price far too long to fit under its pack at all");
    player()->curMoney = 1234;
    for (int i = 0; i < 2; ++i)
        eng::NotificationCenter::getInstance()->postNotification("PLAYER_INFO_CHANGE");
    EXPECT_EQ(takeCalls(), (Strings{logEvent("OPEN_SHOP"), logEvent("OPEN_SHOP")}));
    EXPECT_EQ(shop->getOwnLabel()->getString(), "1234");
    EXPECT_EQ(label(shop, 0, ShopView::kTagPrice)->getString(), "0,99 €");
    EXPECT_EQ(label(shop, 0, ShopView::kTagPrice)->getScale(), 1.0f);
    EXPECT_EQ(label(shop, 1, ShopView::kTagPrice)->getString(), "???");
    eng::LabelTTF* wide = label(shop, 2, ShopView::kTagPrice);
    ASSERT_GT(wide->getContentSize().width, 160);
    // The content size ignores the scale, so scale times width is the width as drawn. A text wider
    // than 160 is shrunk to exactly 160 (one of 320 would get scale 0.5), while a short one such
    // as pack 0's keeps scale 1.
    EXPECT_NEAR(wide->getScale() * wide->getContentSize().width, 160, 1e-3);
}

TEST_F(ShopViewTest, TappingAPackStartsItsPurchaseAtMostOnceEveryHalfSecond) {
    ShopView* shop = openShop(ShopView::kReturnHome);
    ASSERT_NE(shop, nullptr);
    takeCalls();
    takeSounds();

    tapPack(shop, 1);
    EXPECT_EQ(takeSounds(), Strings{"TAP.wav"});
    EXPECT_EQ(takeCalls(), Strings{buyGold(IAP_PRODUCT_SKUs[1])});

    // Within half a second: the tap sounds, nothing is bought.
    clock().advance(0.2);
    tapPack(shop, 2);
    clock().advance(0.29);
    // This tap comes 0.2 + 0.29 = 0.49 s after the purchase, just inside the guard. The guard
    // covers the whole shop, since the refused taps are on other packs than the one bought.
    tapPack(shop, 0);
    EXPECT_EQ(takeSounds(), (Strings{"TAP.wav", "TAP.wav"}));
    EXPECT_TRUE(takeCalls().empty());

    // Now 0.5 s have passed since the purchase, and exactly half a second is enough. The refused
    // tap was only 0.01 s ago, so refused taps must not restart the wait.
    clock().advance(0.01);
    tapPack(shop, 2);
    EXPECT_EQ(takeCalls(), Strings{buyGold(IAP_PRODUCT_SKUs[2])});

    // The clock steps back: the next purchase is not held off.
    clock().advance(-60);
    // The time since the last purchase is now negative. If that counted as "less than half a
    // second", the shop would refuse sales for about a minute.
    tapPack(shop, 0);
    EXPECT_EQ(takeCalls(), Strings{buyGold(IAP_PRODUCT_SKUs[0])});
    clock().advance(0.1);
    // The guard runs again from the stepped-back time: 0.1 s after that purchase, a tap buys
    // nothing.
    tapPack(shop, 0);
    EXPECT_TRUE(takeCalls().empty());

    // Outside every pack: nothing.
    takeSounds();
    // A full second puts the guard out of play, so the missing purchase can only come from where
    // the finger lands.
    clock().advance(1);
    tap(eng::Vec2(360, 200));
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(top<ShopView>(), shop);
}

TEST_F(ShopViewTest, PacksMissingFromTheProductListAreHiddenAndTakeNoTaps) {
    eng::Array* list = ZEBManager::getInstance()->getProductInfoList();
    // The list belongs to the manager and is cut before the shop opens, so the shop's first
    // refresh already finds no product for the third pack.
    list->removeObjectAtIndex(2);
    ShopView* shop = openShop(ShopView::kReturnHome);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->getPackNode(0)->isVisible());
    EXPECT_TRUE(shop->getPackNode(1)->isVisible());
    EXPECT_FALSE(shop->getPackNode(2)->isVisible());
    takeCalls();
    takeSounds();
    tapPack(shop, 2);
    // Direct calls get past the hit test and reach the index check itself: 2 has a node but no
    // product, 5 lies past the end and -1 before the start.
    shop->onItemClick(2);
    shop->onItemClick(5);
    shop->onItemClick(-1);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(takeSounds().empty());
    // A refused click must not start the half-second guard, or the tap on pack 0 just below would
    // be swallowed.
    EXPECT_EQ(shop->getLastPurchaseTime(), 0);
    tapPack(shop, 0);
    EXPECT_EQ(takeCalls(), Strings{buyGold(IAP_PRODUCT_SKUs[0])});

    // No product list at all.
    ZEBManager::reset();
    // The new manager has no list because onGameStart, which the fixture's SetUp ran on the old
    // one, has not run on it.
    ASSERT_EQ(ZEBManager::getInstance()->getProductInfoList(), nullptr);
    shop->refreshView();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(shop->getPackNode(i)->isVisible());
    // Lets the guard from pack 0's purchase run out. Otherwise the guard alone could explain why
    // the last tap buys nothing.
    clock().advance(1);
    takeCalls();
    tapPack(shop, 0);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(ShopViewTest, ClosingOpensWhatTheReturnTargetNames) {
    struct Case {
        const char* what;
        int target;
        bool screenBelow;
        bool backKey;
        Strings after;
        int homeCalls;
    } cases[] = {
        {"home", ShopView::kReturnHome, false, false, {"home"}, 1},
        {"home by Back", ShopView::kReturnHome, false, true, {"home"}, 1},
        {"purchase", ShopView::kReturnBuyItem, false, false, {"purchase"}, 0},
        {"purchase by Back", ShopView::kReturnBuyItem, false, true, {"purchase"}, 0},
        {"purchase in continue mode",
         ShopView::kReturnBuyItemContinue,
         false,
         false,
         {"purchase (continue)"},
         0},
        {"game-over screen below", ShopView::kReturnGameOver, true, false, {"below"}, 0},
        {"game-over screen below, by Back", ShopView::kReturnGameOver, true, true, {"below"}, 0},
        {"another target with a screen below", 7, true, false, {"below"}, 0},
        {"nothing below: home", ShopView::kReturnGameOver, false, false, {"home"}, 1},
    };
    // The cases share one fixture, so each starts by clearing the windows and the count of home
    // calls left by the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windows_->removeAllChildren();
        shell_.homeCalls = 0;
        // The screen below must be added before the shop, because a game-over or unknown target
        // opens nothing new: it uncovers what is already there and asks for home only if nothing
        // is.
        if (c.screenBelow) WindowManager::getInstance()->addWindow(Below::create(), true);
        ShopView* shop = openShop(c.target);
        ASSERT_NE(shop, nullptr);
        takeSounds();
        takeCalls();

        if (c.backKey)
            back();
        else
            press(shop, ShopView::kTagClose);
        // Only the close button clicks; the Back key closes the shop without a sound.
        EXPECT_EQ(takeSounds(), c.backKey ? Strings{} : Strings{"TAP.wav"});
        // The slide: no screen changes until it ends, and no touch reaches anything.
        EXPECT_EQ(top<ShopView>(), shop);
        // Dispatching is switched off for the whole engine, not just for the shop, so a close that
        // failed to switch it back on would leave every later screen deaf to touches.
        EXPECT_FALSE(director()->getTouchDispatcher()->isDispatchEvents());
        settle();
        EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
        EXPECT_EQ(kinds(), c.after);
        EXPECT_EQ(shell_.homeCalls, c.homeCalls);
    }
}

TEST_F(ShopViewTest, BackTwiceDuringTheSlideOpensOneScreen) {
    ShopView* shop = openShop(ShopView::kReturnBuyItem);
    ASSERT_NE(shop, nullptr);
    back();
    // Two frames put the second Back in the middle of the slide. Switching off touches does not
    // stop it, since the key goes straight to the top screen, so the shop itself has to ignore it.
    advanceFrames(2);
    back();
    settle();
    EXPECT_EQ(kinds(), Strings{"purchase"});
}

TEST_F(ShopViewTest, WhenNothingCanFollowTheShopStaysOpen) {
    struct Case {
        const char* what;
        int target;
        const char* brokenFile;
    } cases[] = {
        {"the home screen does not open", ShopView::kReturnHome, nullptr},
        {"nothing below and no home screen", ShopView::kReturnGameOver, nullptr},
        {"the purchase screen does not open", ShopView::kReturnBuyItem, "BuyItemView"},
        {"the continue purchase screen does not open", ShopView::kReturnBuyItemContinue, "BuyItemView"},
    };
    shell_.homeOpens = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windows_->removeAllChildren();
        ShopView* shop = openShop(c.target);
        ASSERT_NE(shop, nullptr);
        // The file is broken only once the shop is open, so the failure comes when the shop tries
        // to open its successor.
        if (c.brokenFile) breakSceneFile(c.brokenFile);
        press(shop, ShopView::kTagClose);
        settle();
        EXPECT_EQ(kinds(), Strings{"shop"});
        // The closing slide has moved the shop away, so staying open also means returning to the
        // origin, with touches switched back on.
        EXPECT_EQ(shop->getPosition(), eng::Vec2(0, 0));
        EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
        EXPECT_TRUE(logContains("the shop stays open"));

        // Still a working shop: it refreshes, sells and closes again.
        takeCalls();
        eng::NotificationCenter::getInstance()->postNotification("PLAYER_INFO_CHANGE");
        // Exactly one log entry shows that the shop is still observing, and that it was not
        // registered a second time.
        EXPECT_EQ(takeCalls(), Strings{logEvent("OPEN_SHOP")});
        clock().advance(1);
        tapPack(shop, 1);
        EXPECT_EQ(takeCalls(), Strings{buyGold(IAP_PRODUCT_SKUs[1])});
        // With the obstacle gone, the same shop must close normally. That leaves one screen which
        // is not a shop: home or the purchase screen, depending on the target.
        shell_.homeOpens = true;
        if (c.brokenFile) repairSceneFile(c.brokenFile);
        press(shop, ShopView::kTagClose);
        settle();
        EXPECT_EQ(kinds().size(), 1u);
        EXPECT_EQ(top<ShopView>(), nullptr);
        shell_.homeOpens = false;
    }
}

TEST_F(ShopViewTest, FreeGoldLogsAndOpensTheOfferWall) {
    ShopView* shop = openShop(ShopView::kReturnHome);
    ASSERT_NE(shop, nullptr);
    takeCalls();
    takeSounds();
    press(shop, ShopView::kTagFreeGold);
    EXPECT_EQ(takeSounds(), Strings{"TAP.wav"});
    EXPECT_EQ(takeCalls(), (Strings{logEvent("BUTTON_MOREGAMES"), kShowOfferWall}));
    EXPECT_EQ(top<ShopView>(), shop);
    // Other tags do nothing beyond the click.
    eng::Node* other = eng::Node::create();
    other->setTag(9);
    shop->onMenuItemAClicked(other);
    EXPECT_EQ(takeSounds(), Strings{"TAP.wav"});
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(ShopViewTest, AShopThatHasGoneNoLongerRefreshes) {
    ShopView* shop = openShop(ShopView::kReturnGameOver);
    ASSERT_NE(shop, nullptr);
    // The extra reference keeps the shop alive after its removal, so the test shows that leaving
    // the scene ends the observing, without waiting for the destructor.
    eng::RefPtr<ShopView> keep(shop);
    shop->removeFromParent();
    takeCalls();
    eng::NotificationCenter::getInstance()->postNotification("PLAYER_INFO_CHANGE");
    EXPECT_TRUE(takeCalls().empty());
}

}  // namespace

// The fixed texts of both scene files, by their keys, in the player's language.
class ShopTextsTest : public shoptest::ShopTest {
protected:
    // The language is a global that outlives the test, so it is put back, and the text manager
    // dropped, before the next test runs.
    void TearDown() override {
        DefaultLanguage = 0;
        oak::I18nManager::reset();
        ShopTest::TearDown();
    }
    static std::string textNamed(eng::Node* root, const std::string& key) {
        if (root->getName() == key) {
            if (auto* label = dynamic_cast<eng::LabelTTF*>(root)) return label->getString();
        }
        // Searches depth first and passes over empty texts. If no label has the key the result is
        // empty, which matches none of the expected words.
        for (eng::Node* child : root->getChildren()) {
            std::string text = textNamed(child, key);
            if (!text.empty()) return text;
        }
        return {};
    }
};

TEST_F(ShopTextsTest, FixedTextsShowInThePlayersLanguage) {
    struct Case {
        int language;
        const char* items;
        const char* shop;
        const char* freeGold;
    } cases[] = {
        {kLanguageEnglish, "Items", "Shop", "Free Gold"},
        {kLanguageFrench, "Objets", "Boutique", "Or gratuit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        windows_->removeAllChildren();
        DefaultLanguage = c.language;
        // The manager is dropped after the language changes and before the screens open, so their
        // texts are looked up afresh and not in the previous case's language.
        oak::I18nManager::reset();
        BuyItemView* view = BuyItemView::open(false);
        ShopView* shop = ShopView::open(ShopView::kReturnHome);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(textNamed(view, "UI:N:Items"), c.items);
        EXPECT_EQ(textNamed(shop, "UI:N:Shop"), c.shop);
        EXPECT_EQ(shop->getMoreLabel()->getString(), c.freeGold);
    }
}
