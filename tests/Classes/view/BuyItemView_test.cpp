// The item purchase screen: its scene file, the item purchases by touch, the hand-over to the shop
// when the gold is short, its buttons, the continue offer and its observer.
#include "view/BuyItemView.h"

#include <gtest/gtest.h>

#include "ShopTest.h"
#include "engine/render/render.h"

namespace {

using Strings = std::vector<std::string>;
using shoptest::kShowOfferWall;
using shoptest::logEvent;

// Fixture for the purchase screen. Its helpers find an item's parts by tag below the node of that
// item; items are numbered from 1 to 3.
class BuyItemViewTest : public shoptest::ShopTest {
protected:
    // Gives null when the tagged child is not a label, so callers rely on the scene file having
    // the expected type there.
    static eng::LabelTTF* label(BuyItemView* view, int item, int tag) {
        return dynamic_cast<eng::LabelTTF*>(view->getItemNode(item)->getChildByTag(tag));
    }
    static eng::Node* button(BuyItemView* view, int item) {
        return view->getItemNode(item)->getChildByTag(BuyItemView::kTagButton);
    }
    // Sends a real touch at the button's centre, because the items are handled by the screen's own
    // touch code and not by menu items.
    void tapItem(BuyItemView* view, int item) { tap(centreOf(button(view, item))); }
};

TEST_F(BuyItemViewTest, LoadsBindsAndShowsTheItemsAndTheGold) {
    player()->curMoney = 125;
    // Only item 2 gets a count. The other two have no pieces and must show as 0/36, not as an
    // empty label.
    player()->itemNumMap[2] = 7;
    BuyItemView* view = openBuyItem();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContinueMode(), 0);
    EXPECT_EQ(view->getContentLayer(), view);
    ASSERT_NE(view->getOwnLabel(), nullptr);
    EXPECT_EQ(view->getOwnLabel()->getString(), "125");
    ASSERT_NE(view->getDimLayer(), nullptr);
    EXPECT_EQ(view->getPosition(), eng::Vec2(0, 0));
    // Both lists start at index 0 while items start at 1, hence the item - 1 below.
    const Strings prices = {"20", "30", "60"};
    const Strings counts = {"0/36", "7/36", "0/36"};
    for (int item = 1; item <= 3; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(label(view, item, BuyItemView::kTagPackSize)->getString(), "x3");
        EXPECT_EQ(label(view, item, BuyItemView::kTagCount)->getString(), counts[item - 1]);
        EXPECT_EQ(label(view, item, BuyItemView::kTagPrice)->getString(), prices[item - 1]);
        auto* picture =
            dynamic_cast<eng::Sprite*>(view->getItemNode(item)->getChildByTag(BuyItemView::kTagPicture));
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->getTexture(), nullptr);
        // The picture number is 14 plus the item: item 1 uses ui/ui015.png and item 3 uses
        // ui/ui017.png. Equal texture pointers mean the same image file.
        EXPECT_EQ(picture->getTexture(),
                  eng::TextureCache::getInstance()->addImage("ui/ui0" + std::to_string(14 + item) + ".png"));
    }
    // The control selector is known and does nothing; other names are not this screen's.
    eng::ControlHandler control = view->onResolveControlSelector(view, "onControllBtnClick");
    // The handler has to exist even though it does nothing, and calling it must leave the screen
    // unharmed.
    ASSERT_TRUE(control);
    control(view, 0);
    EXPECT_FALSE(view->onResolveControlSelector(view, "other"));
    EXPECT_FALSE(view->onResolveMenuItemSelector(view, "onMenuItemAClicked"));
    EXPECT_FALSE(view->onResolveMenuItemSelector(nullptr, "onMenuItemClicked"));
    // Items 0 and 4 lie just outside the valid range of 1 to 3, and their price is 0 instead of a
    // read past the prices.
    EXPECT_EQ(BuyItemView::itemPrice(0), 0);
    EXPECT_EQ(BuyItemView::itemPrice(4), 0);
}

// One purchase: the gold and pieces before the tap, then what must be left of both, the sounds in
// order, and whether the game asks for a save.
struct ItemCase {
    const char* what;
    int item, gold, count;
    int goldAfter, countAfter;
    Strings sounds;
    bool saves;
};

// The capacity is compared with the count before the purchase, not after it. At 35 pieces the item
// is still below 36, so three more are sold and the count ends at 38; at 36 or 38 the tap only
// makes its sound. The gold follows the prices 20, 30 and 60: 100 - 30 = 70 and 61 - 60 = 1.
TEST_F(BuyItemViewTest, TappingAnItemBuysThreePiecesUpToTheCapacity) {
    const std::vector<ItemCase> cases = {
        {"item 1 with exactly its price", 1, 20, 33, 0, 36, {"TAP.wav", "buyitem.mp3"}, true},
        {"item 1 at 35 pieces goes past 36", 1, 20, 35, 0, 38, {"TAP.wav", "buyitem.mp3"}, true},
        {"item 2", 2, 100, 0, 70, 3, {"TAP.wav", "buyitem.mp3"}, true},
        {"item 3", 3, 61, 12, 1, 15, {"TAP.wav", "buyitem.mp3"}, true},
        {"item at capacity", 1, 500, 36, 500, 36, {"TAP.wav"}, false},
        {"item above capacity", 3, 500, 38, 500, 38, {"TAP.wav"}, false},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The player and the window layer outlive a pass, so the old screen is removed and gold,
        // count and save flag are set again for each case.
        windows_->removeAllChildren();
        player()->curMoney = c.gold;
        player()->itemNumMap[c.item] = c.count;
        GameData::getInstance()->saveRequested = false;
        BuyItemView* view = openBuyItem();
        ASSERT_NE(view, nullptr);
        // Drains what opening the screen produced, so the lists compared below hold only the
        // effects of the tap.
        takeSounds();
        takeCalls();

        tapItem(view, c.item);
        EXPECT_EQ(player()->curMoney, c.goldAfter);
        EXPECT_EQ(player()->itemNumMap[c.item], c.countAfter);
        EXPECT_EQ(GameData::getInstance()->saveRequested, c.saves);
        EXPECT_EQ(takeSounds(), c.sounds);
        EXPECT_TRUE(takeCalls().empty());
        EXPECT_EQ(view->getOwnLabel()->getString(), std::to_string(c.goldAfter));
        EXPECT_EQ(label(view, c.item, BuyItemView::kTagCount)->getString(),
                  std::to_string(c.countAfter) + "/36");
        EXPECT_EQ(top<BuyItemView>(), view);
        // The button grows while it is pressed, and the release must bring it back to its normal
        // size even when nothing was bought.
        EXPECT_EQ(button(view, c.item)->getScale(), 1.0f);
    }
}

TEST_F(BuyItemViewTest, ShortOfGoldTheShopOpensInItsPlaceAndClosingItBringsAFreshOne) {
    for (int continueMode : {0, 1}) {
        SCOPED_TRACE(continueMode);
        windows_->removeAllChildren();
        // One short of the 20 gold that item 1 costs.
        player()->curMoney = 19;
        BuyItemView* view = openBuyItem(continueMode == 1);
        ASSERT_NE(view, nullptr);
        takeSounds();
        takeCalls();

        // Keeps the replaced screen alive. Its parent can then be checked, and the fresh screen
        // cannot be given the same address, which would defeat the comparison of pointers below.
        eng::RefPtr<BuyItemView> old(view);
        tapItem(view, 1);
        EXPECT_EQ(player()->curMoney, 19);
        EXPECT_EQ(player()->itemNumMap[1], 0);
        EXPECT_EQ(view->getParent(), nullptr);
        ASSERT_EQ(screens().size(), 1u);
        ShopView* shop = top<ShopView>();
        ASSERT_NE(shop, nullptr);
        // The return target carries the mode through the shop, so that closing it reopens the
        // purchase screen as it was: a continue stays a continue.
        EXPECT_EQ(shop->getReturnTarget(),
                  continueMode ? ShopView::kReturnBuyItemContinue : ShopView::kReturnBuyItem);
        EXPECT_EQ(takeSounds(), Strings{"TAP.wav"});
        EXPECT_EQ(takeCalls(), (Strings{shoptest::kCurAdPlatform, logEvent("OPEN_SHOP")}));

        // The shop has to finish opening before its close button is pressed, and the second wait
        // lets the change back complete.
        settle();
        press(shop, ShopView::kTagClose);
        settle();
        ASSERT_EQ(screens().size(), 1u);
        BuyItemView* fresh = top<BuyItemView>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, old.get());
        EXPECT_EQ(fresh->getContinueMode(), continueMode);
        EXPECT_EQ(fresh->getOwnLabel()->getString(), "19");
    }
}

TEST_F(BuyItemViewTest, ShortOfGoldWithAShopThatDoesNotOpenThePurchaseScreenStays) {
    // The shop's scene file is broken before the tap. With 5 gold against a price of 30 the screen
    // tries to hand over, and it must not leave the stage until the shop has really opened.
    breakSceneFile("ShopView");
    player()->curMoney = 5;
    BuyItemView* view = openBuyItem();
    ASSERT_NE(view, nullptr);
    tapItem(view, 2);
    EXPECT_EQ(top<BuyItemView>(), view);
    EXPECT_EQ(screens().size(), 1u);
    EXPECT_TRUE(logContains("error create layer ShopView no CustomerLayer"));
}

TEST_F(BuyItemViewTest, SlidingOffAnItemCancelsItsPressUntilTheFingerReachesAnother) {
    player()->curMoney = 500;
    BuyItemView* view = openBuyItem();
    ASSERT_NE(view, nullptr);
    eng::Node* first = button(view, 1);
    eng::Node* second = button(view, 2);

    touchBegin(centreOf(first));
    EXPECT_EQ(view->getSelectedButton(), first);
    // Time enough for the pressed button to grow to its full 1.2 times.
    advanceSeconds(0.3);
    EXPECT_NEAR(first->getScale(), 1.2f, 1e-4);

    // Off the items (clear of the pressed item's enlarged box): nothing is pressed.
    const eng::Vec2 gap = (centreOf(first) + centreOf(second)) * 0.5f - eng::Vec2(0, 200);
    touchMove(gap);
    // Leaving the button clears the selection and puts the size back, yet the screen keeps
    // following the same touch.
    EXPECT_EQ(view->getSelectedButton(), nullptr);
    EXPECT_EQ(first->getScale(), 1.0f);

    touchMove(centreOf(second));
    // The selection follows the finger: a button that the touch did not start on becomes the
    // pressed one.
    EXPECT_EQ(view->getSelectedButton(), second);

    touchMove(gap);
    // Only the place of the release counts. Both items were pressed during this touch, but it ends
    // on neither, so nothing is sold.
    touchEnd(gap);
    EXPECT_EQ(player()->curMoney, 500);
    EXPECT_EQ(player()->itemNumMap[1] + player()->itemNumMap[2], 0);
    EXPECT_EQ(second->getScale(), 1.0f);

    // A cancelled press buys nothing either.
    touchBegin(centreOf(first));
    touchCancel(centreOf(first));
    EXPECT_EQ(view->getSelectedButton(), nullptr);
    EXPECT_EQ(first->getScale(), 1.0f);
    EXPECT_EQ(player()->curMoney, 500);

    // Slid onto an item and released there: bought.
    touchBegin(gap);
    // The touch began on no item and is still followed, so the item under the finger at the
    // release is bought: three pieces.
    touchMove(centreOf(second));
    touchEnd(centreOf(second));
    EXPECT_EQ(player()->itemNumMap[2], 3);
}

TEST_F(BuyItemViewTest, FreeGoldOpensTheOfferWallAndBackDoesNothing) {
    BuyItemView* view = openBuyItem();
    ASSERT_NE(view, nullptr);
    takeSounds();
    takeCalls();
    press(view, BuyItemView::kTagFreeGold);
    EXPECT_EQ(takeSounds(), Strings{"TAP.wav"});
    EXPECT_EQ(takeCalls(), Strings{kShowOfferWall});
    EXPECT_EQ(top<BuyItemView>(), view);

    // Back is swallowed: the screen stays, without a sound or a Java call.
    back();
    settle();
    EXPECT_EQ(top<BuyItemView>(), view);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(takeCalls().empty());
}

// The price of 15 is taken only when two things hold: there is enough gold and the screen has
// opened. So 40 becomes 25, 14 is refused, and 40 with a broken scene file stays 40.
TEST_F(BuyItemViewTest, TheContinueOfferTakesFifteenGoldOnlyOnceThePurchaseScreenIsOpen) {
    struct Case {
        const char* what;
        int gold;
        bool fileBroken;
        bool opens;
        int goldAfter;
    } cases[] = {
        {"15 gold", 15, false, true, 0},
        {"40 gold", 40, false, true, 25},
        {"14 gold", 14, false, false, 14},
        {"enough gold, but the screen does not open", 40, true, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windows_->removeAllChildren();
        // Nothing in the loop mends the file again, so the case that breaks it has to stay the
        // last one.
        if (c.fileBroken) breakSceneFile("BuyItemView");
        player()->curMoney = c.gold;
        GameData::getInstance()->saveRequested = false;
        BuyItemView* view = BuyItemView::openContinueOffer();
        EXPECT_EQ(view != nullptr, c.opens);
        EXPECT_EQ(player()->curMoney, c.goldAfter);
        // A save is asked for exactly when gold was taken; a refused offer leaves nothing to
        // store.
        EXPECT_EQ(GameData::getInstance()->saveRequested, c.opens);
        EXPECT_EQ(screens().size(), c.opens ? 1u : 0u);
        if (!view) continue;
        EXPECT_EQ(view->getContinueMode(), 1);
        EXPECT_EQ(view->getOwnLabel()->getString(), std::to_string(c.goldAfter));
    }
}

TEST_F(BuyItemViewTest, PlayerInfoChangeRefreshesTheScreenOnlyWhileItIsOpen) {
    player()->curMoney = 40;
    BuyItemView* view = openBuyItem();
    ASSERT_NE(view, nullptr);
    // The screen is taken off the stage below but its label is read afterwards, so the test has to
    // hold it.
    eng::RefPtr<BuyItemView> keep(view);

    player()->curMoney = 95;
    player()->itemNumMap[3] = 9;
    eng::NotificationCenter::getInstance()->postNotification("PLAYER_INFO_CHANGE");
    EXPECT_EQ(view->getOwnLabel()->getString(), "95");
    EXPECT_EQ(label(view, 3, BuyItemView::kTagCount)->getString(), "9/36");

    view->removeFromParent();
    // The gold now differs from the label. If the removed screen still listened, the second
    // notification would turn its 95 into 7.
    player()->curMoney = 7;
    eng::NotificationCenter::getInstance()->postNotification("PLAYER_INFO_CHANGE");
    EXPECT_EQ(view->getOwnLabel()->getString(), "95");
}

}  // namespace
