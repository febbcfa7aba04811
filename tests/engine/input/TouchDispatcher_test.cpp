/*
 * Feeds simulated touches and Back presses into the engine and compares the exact sequence of
 * callbacks that follows. Each Probe appends "name.event" to a log held by the fixture, so one
 * vector comparison shows who was called, in what order, and who was passed over. The fixture's
 * layer() puts a targeted probe on the stage with a given priority. Tests then change claims,
 * priorities or registrations between touches, or from inside a touch through the onBegan hook.
 * Where a test clears the log halfway, its next expectation covers just the touches after that
 * point.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "support/EngineTest.h"

namespace {

// A layer that records what reaches it and claims touches when asked to.
class Probe : public eng::Layer {
public:
    // The pool holds the new probe, so a caller has to add it to a parent to keep it. The log is
    // borrowed and must outlive the probe.
    static Probe* create(std::string name, std::vector<std::string>* log, bool claims) {
        auto* p = new Probe();
        p->init();
        p->name = std::move(name);
        p->log = log;
        p->claims = claims;
        p->autorelease();
        return p;
    }
    // The entry is written before the hook runs, so the call shows in the log even if the hook
    // removes the layer. The answer is read after the hook.
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        log->push_back(name + ".began");
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(eng::Touch*, eng::Event*) override { log->push_back(name + ".moved"); }
    void onTouchEnded(eng::Touch*, eng::Event*) override { log->push_back(name + ".ended"); }
    void onTouchCancelled(eng::Touch*, eng::Event*) override { log->push_back(name + ".cancelled"); }
    // One entry per call, however many touches it carries. The other all-at-once callbacks are not
    // overridden, so a touch that ends in this mode leaves no entry.
    void onTouchesBegan(const std::vector<eng::Touch*>&, eng::Event*) override {
        log->push_back(name + ".all-began");
    }
    void keyBackClicked() override { log->push_back(name + ".back"); }
    std::string name;
    std::vector<std::string>* log;
    // Read anew at each began, so a test can change the answer between two taps.
    bool claims;
    // Empty unless a test sets it. It runs inside the dispatch, which is how tests alter
    // registrations midway through a touch.
    std::function<void()> onBegan;
};

}  // namespace

class TouchDispatcherTest : public gftest::EngineTest {
protected:
    eng::TouchDispatcher* dispatcher() { return director()->getTouchDispatcher(); }
    // A layer on the stage, registered targeted at the priority.
    Probe* layer(const std::string& name, int priority, bool claims, bool swallows = true) {
        // Priority and swallowing are set before touch input goes on and before the layer joins
        // the stage. Changing a priority later registers the layer again behind its equals, so
        // this order keeps probes of equal priority in the order of the layer() calls.
        auto* p = Probe::create(name, &log, claims);
        p->setTouchPriority(priority);
        p->setSwallowsTouches(swallows);
        p->setTouchEnabled(true);
        scene()->addChild(p);
        return p;
    }
    std::vector<std::string> log;
};

TEST_F(TouchDispatcherTest, LowerPriorityIsAskedFirstAndASwallowingClaimStopsTheAsking) {
    // The main layer, the window container, a screen and a menu inside it, added in this order.
    layer("main", -1, true);
    layer("windows", -800000, false);
    auto* screen = layer("screen", -801000, true);
    layer("menu", -801128, false);
    tap({100, 100});
    // The menu at -801128 is asked first and declines, then the screen at -801000 claims and
    // swallows. The layers at -800000 and -1 are not asked, and the end goes to the claimer alone.
    EXPECT_EQ(log, (std::vector<std::string>{"menu.began", "screen.began", "screen.ended"}));

    log.clear();
    // Hiding does not unregister: the screen is still asked below, so a hidden layer has to
    // decline by itself.
    screen->setVisible(false);
    screen->claims = false;  // a hidden screen claims nothing
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"menu.began", "screen.began", "windows.began", "main.began",
                                             "main.ended"}));
}

TEST_F(TouchDispatcherTest, EqualPrioritiesGoInRegistrationOrderAndReRegistrationMovesToTheEnd) {
    auto* a = layer("a", -5, false);
    layer("b", -5, false);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "b.began"}));
    log.clear();
    // Going to -6 and back to -5 leaves the number as it was but puts a behind b, which kept its
    // place.
    a->setTouchPriority(-6);
    a->setTouchPriority(-5);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "a.began"}));
}

TEST_F(TouchDispatcherTest, RegisteringTheSameDelegateAgainReplacesItsRegistration) {
    // A layer with touch input on that also registers itself by hand at -1 when it enters.
    auto* main = layer("main", 0, true);
    // Replaces the registration at 0 that layer() made, so two entries remain once "other" is
    // added. Both then stand at -1, and main goes first because its registration is the older one.
    dispatcher()->addTargetedDelegate(main, -1, true);
    layer("other", -1, true);
    EXPECT_EQ(dispatcher()->targetedDelegates().size(), 2u);
    EXPECT_EQ(dispatcher()->getPriority(main), -1);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"main.began", "main.ended"}));
    // Leaving the stage also drops the registration that was made by hand.
    main->removeFromParent();
    EXPECT_FALSE(dispatcher()->isRegistered(main));
}

TEST_F(TouchDispatcherTest, MovesAndEndGoOnlyToClaimersAndANonSwallowingClaimPassesOn) {
    layer("observer", -10, true, /*swallows*/ false);
    layer("owner", -5, true);
    layer("below", 0, true);
    touchBegin({5, 5});
    touchMove({6, 6});
    touchCancel({6, 6});
    // The observer claims without swallowing, so the owner is asked too. The owner swallows, so
    // "below" hears nothing. Both claimers then follow the touch to its cancel, in priority order.
    EXPECT_EQ(log, (std::vector<std::string>{"observer.began", "owner.began", "observer.moved", "owner.moved",
                                             "observer.cancelled", "owner.cancelled"}));
}

TEST_F(TouchDispatcherTest, StandardDelegatesGetWhatNobodySwallowed) {
    // Built by hand because layer() offers no touch mode. It registers before the swallower yet is
    // served after it: targeted delegates come first whatever the order of registration.
    auto* all = Probe::create("all", &log, false);
    all->setTouchMode(eng::Layer::TouchMode::ALL_AT_ONCE);
    all->setTouchEnabled(true);
    scene()->addChild(all);
    auto* swallower = layer("swallower", 0, true);
    tap({1, 1});
    swallower->claims = false;
    tap({1, 1});
    // The first tap is swallowed, so "all" hears nothing of it. On the second the swallower
    // declines, gets no end, and the touch goes on to "all".
    EXPECT_EQ(log, (std::vector<std::string>{"swallower.began", "swallower.ended", "swallower.began",
                                             "all.all-began"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovedDuringItsOwnDispatchIsNotCalledAgain) {
    auto* closing = layer("closing", -801000, true);
    layer("main", -1, true);
    closing->onBegan = [&] { closing->removeFromParent(); };
    touchBegin({1, 1});
    touchEnd({1, 1});
    // The probe returned true after removing itself, so main is not offered this touch, and the
    // end has no handler left to go to. The next touch reaches main.
    EXPECT_EQ(log, (std::vector<std::string>{"closing.began"}));
    EXPECT_FALSE(dispatcher()->isRegistered(closing));
    log.clear();
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"main.began", "main.ended"}));
}

TEST_F(TouchDispatcherTest, RegistrationsAddedDuringADispatchWaitForTheNextTouch) {
    auto* opener = layer("opener", -10, false);
    Probe* opened = nullptr;
    opener->onBegan = [&] {
        if (opened) return;
        opened = Probe::create("opened", &log, true);
        opened->setTouchPriority(-20);
        // At -20 this layer would go ahead of the opener at -10, yet it has to wait for the second
        // tap. There it is asked first and swallows, so the opener is not called.
        opened->setTouchEnabled(true);
        scene()->addChild(opened);
    };
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"opener.began"}));
    log.clear();
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"opened.began", "opened.ended"}));
}

TEST_F(TouchDispatcherTest, PriorityChangedDuringADispatchAppliesToTheNextTouch) {
    // A screen brought forward from inside a touch: re-registered after the dispatch ends.
    auto* front = layer("front", -801000, false);
    auto* back = layer("back", -802000, false);
    // The move from -802000 to -800500 takes back behind front at -801000. Applied at once, it
    // would have back asked a second time in the same touch.
    back->onBegan = [&] { back->setTouchPriority(-800500); };
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"back.began", "front.began"}));  // back not asked twice
    log.clear();
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"front.began", "back.began"}));
    EXPECT_EQ(dispatcher()->getPriority(back), -800500);
    EXPECT_EQ(dispatcher()->getPriority(front), -801000);
}

TEST_F(TouchDispatcherTest, SwitchedOffDispatchLosesTouchesUntilSwitchedOn) {
    // A closing screen's slide: no handler receives anything.
    layer("screen", -801000, true);
    touchBegin({1, 1});
    dispatcher()->setDispatchEvents(false);
    // This end is lost and is not made up for later, so the first began in the log has no partner.
    // The last two entries belong to the tap at (3, 3).
    touchEnd({1, 1});
    tap({2, 2});
    EXPECT_FALSE(dispatcher()->isDispatchEvents());
    dispatcher()->setDispatchEvents(true);
    tap({3, 3});
    EXPECT_EQ(log, (std::vector<std::string>{"screen.began", "screen.began", "screen.ended"}));
}

TEST_F(TouchDispatcherTest, TouchCarriesGLAndViewLocations) {
    auto* p = layer("p", 0, true);
    eng::Touch* t = touchBegin({100, 1000});
    EXPECT_EQ(t->getLocation(), eng::Vec2(100, 1000));
    // View coordinates count y from the top of the 1280-high stage: 1280 - 1000 = 280.
    EXPECT_EQ(t->getLocationInView(), eng::Vec2(100, 280));
    // The move updates the same Touch object, so t shows the new position and keeps the one before
    // it.
    touchMove({110, 990});
    EXPECT_EQ(t->getPreviousLocation(), eng::Vec2(100, 1000));
    EXPECT_EQ(t->getDelta(), eng::Vec2(10, -10));
    EXPECT_EQ(p->convertTouchToNodeSpace(t), eng::Vec2(110, 990));
}

TEST_F(TouchDispatcherTest, GLViewFeedsSurfacePixelsThroughTheShowAllMapping) {
    auto* view = gftest::StubGLView::create(1080, 2400);
    view->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
    director()->setOpenGLView(view);
    layer("p", 0, true);
    int64_t id = 7;
    // SHOW_ALL takes the smaller of 1080/720 = 1.5 and 2400/1280 = 1.875. The picture is 1080 x
    // 1920 with bars of 240 pixels above and below, and this pixel lands on the design centre
    // (360, 640).
    float x = 540, y = 1200;
    view->handleTouchesBegin(1, &id, &x, &y);
    ASSERT_EQ(log, (std::vector<std::string>{"p.began"}));
    view->handleTouchesEnd(1, &id, &x, &y);
    EXPECT_EQ(log.back(), "p.ended");
}

TEST_F(TouchDispatcherTest, IdsThatDifferOnlyAbove32BitsAreTwoFingers) {
    eng::Touch* low = touchBegin({100, 1000}, 5);
    // Cut to 32 bits, this id would be 5 again, and the second finger would be taken for the
    // first.
    eng::Touch* high = touchBegin({600, 200}, 5 + (int64_t{1} << 32));
    ASSERT_NE(low, high);
    EXPECT_EQ(high->getID(), 4294967301);
    touchMove({110, 990}, 5);
    EXPECT_EQ(low->getLocation(), eng::Vec2(110, 990));
    EXPECT_EQ(high->getLocation(), eng::Vec2(600, 200));
}

TEST_F(TouchDispatcherTest, BackKeyReachesLayersWithKeyInputOnTheStage) {
    auto* a = Probe::create("a", &log, false);
    a->setKeypadEnabled(true);
    pressBack();
    EXPECT_TRUE(log.empty());
    scene()->addChild(a);
    pressBack();
    a->removeFromParent();
    pressBack();
    // Of the three presses, the one made while the layer was on the stage is heard. Key input
    // alone, without a parent, is not enough.
    EXPECT_EQ(log, (std::vector<std::string>{"a.back"}));
}
