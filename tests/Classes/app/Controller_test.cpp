/*
 * Drives a started game through notifications and Back presses, and checks what the controller
 * does with gold, purchases, quitting and platform events. A credit changes the balance as soon as
 * it is posted, while its announcement waits in the controller's pending values until the next
 * frame. The tests therefore read the balance and the pending values first, advance a frame, and
 * then look at the posts, recorded Java calls and top-layer notices. Taking the recorded calls
 * empties the record, so a check sees what happened since the last take.
 */
#include <climits>

#include "AppTest.h"
#include "engine/scene/scene.h"
#include "services/ZEBConfig.h"
#include "services/ZEBThirdPartyManager.h"
#include "ui/CustomerLayer.h"
#include "ui/DialogLayer.h"
#include "ui/TopLayer.h"
#include "ui/WindowLayer.h"

namespace {

using apptest::AppTest;
using apptest::PostCounter;

class ControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startGame();
        // Runs the first frame after the start here, so that a test's own advanceFrames(1) is not
        // the scene's first.
        advanceFrames(1);
        // Drops the calls recorded during the start; otherwise they would count towards a test's
        // first callsWith.
        java().takeCalls();
    }
};

// A screen that counts the Back keys it is handed.
class BackCounter : public CustomerLayer {
public:
    // The layer is returned autoreleased, so a caller must give it to a parent or retain it before
    // the pool drains.
    static BackCounter* create() {
        auto* layer = new BackCounter();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void keyBackClicked() override { ++backs; }
    int backs = 0;
};

TEST_F(ControllerTest, OfferWallGoldOfOneFrameBecomesOneNoticeWithTheSum) {
    // The counter autoreleases itself in its constructor; the RefPtr holds it while frames run,
    // and its destructor removes the observer.
    eng::RefPtr<PostCounter> changes(new PostCounter("PLAYER_INFO_CHANGE"));
    int before = PlayerInfo::getInstance()->curMoney;
    post("ZEB_GET_FREE_GOLD_SUCC", eng::Integer::create(5));
    post("ZEB_GET_FREE_GOLD_SUCC", eng::Integer::create(7));
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, before + 12);
    // Both credits wait as one sum: 5 + 7 = 12, the number that the logged event's name carries
    // below.
    EXPECT_EQ(controller()->getPendingFreeGold(), 12);

    advanceFrames(1);
    EXPECT_EQ(controller()->getPendingFreeGold(), 0);
    EXPECT_EQ(changes->count, 1);
    EXPECT_EQ(callsWith("\"OFFERWALL_12_COINS\"").size(), 1u);
    EXPECT_EQ(controller()->getTopLayer()->getPendingCount(), 1u);
    // A second frame has nothing pending, so the count stays at 1 and the same gold is not
    // announced again.
    advanceFrames(1);
    EXPECT_EQ(changes->count, 1);
}

TEST_F(ControllerTest, AnOfferWallReportFromJavaIsCreditedThroughTheGoldManager) {
    int before = PlayerInfo::getInstance()->curMoney;
    auto* answer = eng::Dictionary::create();
    answer->setObject(eng::Integer::create(25), "num");
    // Java's report carries its amount under "num" in a dictionary, unlike the plain Integer of
    // the credit notice, yet it ends in the same balance and pending sum.
    post("nativeGetFreeGoldSucc", answer);
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, before + 25);
    EXPECT_EQ(controller()->getPendingFreeGold(), 25);
}

TEST_F(ControllerTest, APurchaseIsLoggedByItsIndexAndAnnouncedOnce) {
    eng::RefPtr<PostCounter> changes(new PostCounter("PLAYER_INFO_CHANGE"));
    int before = PlayerInfo::getInstance()->curMoney;
    post("ZEB_BUY_GOLD_SUCC", eng::String::create(IAP_PRODUCT_SKUs[1]));
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, before + 700);
    EXPECT_EQ(controller()->getPendingPurchase(), IAP_PRODUCT_SKUs[1]);
    // Forgets the player in memory before any frame has run, so the amount read next shows that
    // saving does not wait for the announcement.
    PlayerInfo::reset();
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, before + 700);  // saved at once

    advanceFrames(1);
    EXPECT_TRUE(controller()->getPendingPurchase().empty());
    EXPECT_EQ(changes->count, 1);
    EXPECT_EQ(callsWith("\"PURCHASE_ITEM_01\"").size(), 1u);
    // A purchase puts no notice on the top layer, whereas offer-wall gold does.
    EXPECT_EQ(controller()->getTopLayer()->getPendingCount(), 0u);
}

TEST_F(ControllerTest, AnUnknownPendingPurchaseLogsNothingButIsStillAnnounced) {
    eng::RefPtr<PostCounter> changes(new PostCounter("PLAYER_INFO_CHANGE"));
    // Sets the pending value directly, because a notice with an unknown product is refused before
    // it becomes pending.
    controller()->setPendingPurchase("not.a.product");
    advanceFrames(1);
    EXPECT_TRUE(controller()->getPendingPurchase().empty());
    EXPECT_EQ(changes->count, 1);
    EXPECT_TRUE(callsWith("PURCHASE_ITEM").empty());
}

TEST_F(ControllerTest, APurchaseAndAnOfferWallCreditInOneFrameAnnounceTwice) {
    eng::RefPtr<PostCounter> changes(new PostCounter("PLAYER_INFO_CHANGE"));
    post("ZEB_BUY_GOLD_SUCC", eng::String::create(IAP_PRODUCT_SKUs[0]));
    post("ZEB_GET_FREE_GOLD_SUCC", eng::Integer::create(3));
    advanceFrames(1);
    // The purchase and the free gold are pending separately, so each makes its own post; only
    // credits of the same kind are summed.
    EXPECT_EQ(changes->count, 2);
}

// Amounts near INT_MAX from the offer wall, install rewards and purchases hold the balance and the
// pending gold at INT_MAX; what is saved is never negative.
TEST_F(ControllerTest, GoldArithmeticSaturatesAndANegativeCreditIsRefused) {
    // Starting from 30, adding INT_MAX would overflow an int, so the first credit already needs
    // the limit.
    PlayerInfo::getInstance()->curMoney = 30;
    post("ZEB_GET_FREE_GOLD_SUCC", eng::Integer::create(INT_MAX));
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, INT_MAX);
    EXPECT_EQ(controller()->getPendingFreeGold(), INT_MAX);
    post("ZEB_GET_FREE_GOLD_SUCC", eng::Integer::create(INT_MAX - 1));
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, INT_MAX);
    EXPECT_EQ(controller()->getPendingFreeGold(), INT_MAX);
    post("ZEB_BUY_GOLD_SUCC", eng::String::create(IAP_PRODUCT_SKUs[2]));
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, INT_MAX);
    PlayerInfo::reset();
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, INT_MAX);  // as saved

    // The frame clears the pending gold first, so the refused -3 is seen against 0 and not against
    // a value already at its limit.
    advanceFrames(1);
    EXPECT_EQ(controller()->getPendingFreeGold(), 0);
    controller()->addPendingFreeGold(-3);
    EXPECT_EQ(controller()->getPendingFreeGold(), 0);
    EXPECT_TRUE(logContains("GOLD: a negative pending credit of -3 refused"));
    post("ZEB_GET_FREE_GOLD_SUCC", eng::Integer::create(INT_MIN));
    EXPECT_EQ(PlayerInfo::getInstance()->curMoney, INT_MAX);
    EXPECT_TRUE(logContains("GOLD: a negative credit of -2147483648 from free gold refused"));

    // The sum is kept within 0 and INT_MAX: 10 - 20 gives 0. A negative balance counts as 0 before
    // the amount is added, so -7 and 3 give 3, not -4 held at 0. The LLONG_MAX row would overflow
    // even long long if it were simply added.
    struct Case {
        long long balance, amount;
        int sum;
    } cases[] = {{0, 0, 0},
                 {30, 60, 90},
                 {INT_MAX - 5, 5, INT_MAX},
                 {INT_MAX, 1, INT_MAX},
                 {INT_MAX, LLONG_MAX, INT_MAX},
                 {10, -20, 0},
                 {-7, 3, 3},
                 {5, LLONG_MIN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ZEBPlayerInfo::goldSum(c.balance, c.amount), c.sum) << c.balance << " + " << c.amount;
}

TEST_F(ControllerTest, GoldNoticesWithABadObjectChangeNothing) {
    struct Case {
        const char* what;
        const char* name;
        eng::Ref* object;
    };
    // The objects are autoreleased and have no other owner here, so no frame may run until the
    // loop has posted them all.
    const Case cases[] = {
        {"free gold 0", "ZEB_GET_FREE_GOLD_SUCC", eng::Integer::create(0)},
        {"free gold negative", "ZEB_GET_FREE_GOLD_SUCC", eng::Integer::create(-4)},
        {"free gold as text", "ZEB_GET_FREE_GOLD_SUCC", eng::String::create("5")},
        {"free gold without object", "ZEB_GET_FREE_GOLD_SUCC", nullptr},
        {"purchase as integer", "ZEB_BUY_GOLD_SUCC", eng::Integer::create(0)},
        {"purchase empty", "ZEB_BUY_GOLD_SUCC", eng::String::create("")},
        {"purchase unknown", "ZEB_BUY_GOLD_SUCC", eng::String::create("not.a.product")},
        {"purchase without object", "ZEB_BUY_GOLD_SUCC", nullptr},
    };
    eng::RefPtr<PostCounter> changes(new PostCounter("PLAYER_INFO_CHANGE"));
    int before = PlayerInfo::getInstance()->curMoney;
    for (const Case& c : cases) {
        post(c.name, c.object);
        EXPECT_EQ(PlayerInfo::getInstance()->curMoney, before) << c.what;
        EXPECT_EQ(controller()->getPendingFreeGold(), 0) << c.what;
        EXPECT_TRUE(controller()->getPendingPurchase().empty()) << c.what;
    }
    // With nothing pending, the frame must stay silent: no post and no top-layer notice.
    advanceFrames(1);
    EXPECT_EQ(changes->count, 0);
    EXPECT_EQ(controller()->getTopLayer()->getPendingCount(), 0u);
}

TEST_F(ControllerTest, QuitConfirmationQuitsOnlyOnButtonZero) {
    struct Case {
        const char* what;
        eng::Ref* object;
        bool quits;
    };
    const Case cases[] = {
        {"Quit", eng::Integer::create(0), true},
        {"another button", eng::Integer::create(1), false},
        {"index as text", eng::String::create("0"), false},
        {"no object", nullptr, false},
    };
    for (const Case& c : cases) {
        // Pauses before each case, as the confirmation does when it opens. Button 0 quits and
        // leaves the game paused; any other answer, a malformed one included, resumes it.
        director()->pause();
        post("QUIT_GAME_CONFIRM", c.object);
        EXPECT_EQ(callsWith("exitCurGame").size(), c.quits ? 1u : 0u) << c.what;
        EXPECT_EQ(director()->isPaused(), c.quits) << c.what;
    }
    director()->resume();
}

TEST_F(ControllerTest, PlatformEventsReachTheFacade) {
    // The login notice makes the facade ask Java whether the player is logged in; call 403 follows
    // on the answer "1" and is left out on "0", as the end of the test shows.
    java().setAnswer(OPT_THIRD_PART_IS_LOGGED_IN, "1");
    struct Case {
        const char* name;
        const char* call;
    };
    const Case cases[] = {
        {"NOTIFIC_WAITING", "thirdpartOpt 113 \"|LOADING...\""},
        {"NOTIFIC_CANCEL_WAITING", "thirdpartOpt 114"},
        {"QUIT_GAME", "exitCurGame"},
        {"THIRD_PART_LOGIN_SUCC", "thirdpartOpt 403 \"1\""},
    };
    for (const Case& c : cases) {
        post(c.name);
        EXPECT_EQ(callsWith(c.call).size(), 1u) << c.name;
    }
    // The answer of a native dialog ends the pause that was set when it came up.
    director()->pause();
    post("NAVITE_DIALOG_CALLBACK");
    EXPECT_FALSE(director()->isPaused());

    java().setAnswer(OPT_THIRD_PART_IS_LOGGED_IN, "0");
    post("THIRD_PART_LOGIN_SUCC");
    EXPECT_TRUE(callsWith("thirdpartOpt 403").empty());
}

TEST_F(ControllerTest, BackGoesToTheNewestDialogElseTheNewestScreenElseTheQuitConfirmation) {
    auto* screen = BackCounter::create();
    auto* dialog = BackCounter::create();
    // Both layers hold a screen, so the first press shows which one comes first: the dialog takes
    // the key and the window's screen gets none.
    controller()->getWindowLayer()->addChild(screen);
    controller()->getDialogLayer()->addChild(dialog);

    pressBack();
    EXPECT_EQ(dialog->backs, 1);
    EXPECT_EQ(screen->backs, 0);

    // A last dialog child that is no layer passes the key on to the screens.
    controller()->getDialogLayer()->addChild(eng::Node::create());
    pressBack();
    EXPECT_EQ(dialog->backs, 1);
    EXPECT_EQ(screen->backs, 1);

    // With both layers emptied nothing can take the key, which leaves the quit confirmation; the
    // calls so far are dropped so that just its own are counted.
    controller()->getDialogLayer()->removeAllChildren();
    controller()->getWindowLayer()->removeAllChildren();
    java().takeCalls();
    pressBack();
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(callsWith("QUIT_GAME_CONFIRM").size(), 1u);
    // While it is up, Back asks for nothing new.
    pressBack();
    EXPECT_TRUE(callsWith("QUIT_GAME_CONFIRM").empty());
    // The confirmation was never answered, so its pause has to be ended by hand.
    director()->resume();
}

}  // namespace
