/*
 * Tests how screens take touches, pass their priority on to the layers inside them, and slide in
 * and out. Lower priorities are asked first, so a screen near -801000 comes before the main layer
 * at -1. Closing switches touch dispatch off for the whole game until the screen has left its
 * parent, whether by finishing its slide or by being removed early. Time moves only through
 * advanceFrames, at 60 frames a second, so each position can be checked at an exact frame.
 */
#include "ui/CustomerLayer.h"

#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/input/input.h"
#include "tests/Classes/ui/UiTest.h"
#include "ui/DialogLayer.h"
#include "ui/WindowLayer.h"

namespace {

using uitest::RecordingLayer;

class CustomerLayerTest : public uitest::UiTest {
protected:
    // A screen at the given priority inside the window container, like an opened screen.
    CustomerLayer* openScreen(int priority) {
        // The container is made on first use and shared by later calls, so several screens can be
        // open in it at once.
        if (!windows_) {
            windows_ = WindowLayer::create(-800000);
            scene()->addChild(windows_);
        }
        CustomerLayer* screen = CustomerLayer::create();
        screen->setTouchPriority(priority);
        windows_->addChild(screen);
        return screen;
    }

    WindowLayer* windows_ = nullptr;
};

TEST_F(CustomerLayerTest, VisibleScreenSwallowsTouchesFromEverythingBelowIt) {
    RecordingLayer* mainLayer = RecordingLayer::create(-1);
    scene()->addChild(mainLayer);
    CustomerLayer* screen = openScreen(-801000);

    tap({100, 100});
    EXPECT_EQ(mainLayer->began, 0);

    // Hidden itself, or through an ancestor: the touch goes on to the layers below.
    screen->setVisible(false);
    tap({100, 100});
    EXPECT_EQ(mainLayer->began, 1);
    screen->setVisible(true);
    windows_->setVisible(false);
    tap({100, 100});
    EXPECT_EQ(mainLayer->began, 2);
}

TEST_F(CustomerLayerTest, ContainersClaimNothing) {
    RecordingLayer* mainLayer = RecordingLayer::create(-1);
    scene()->addChild(mainLayer);
    eng::Layer* windows = WindowLayer::create(-800000);
    eng::Layer* dialogs = DialogLayer::create(-700000);
    scene()->addChild(windows);
    scene()->addChild(dialogs);
    // At these priorities both containers are asked before the main layer, yet the tap has to get
    // through to it.
    EXPECT_EQ(windows->getTouchPriority(), -800000);
    EXPECT_EQ(director()->getTouchDispatcher()->getPriority(dialogs), -700000);
    tap({10, 10});
    EXPECT_EQ(mainLayer->began, 1);
}

TEST_F(CustomerLayerTest, PriorityReachesMenusAndTouchLayersInside) {
    CustomerLayer* screen = CustomerLayer::create();
    scene()->addChild(screen);
    eng::Node* panel = eng::Node::create();
    screen->addChild(panel);
    RecordingLayer* menuLike = RecordingLayer::create(-128);
    panel->addChild(menuLike);
    RecordingLayer* positive = RecordingLayer::create(5);
    screen->addChild(positive);
    RecordingLayer* off = RecordingLayer::create(-128);
    off->setTouchEnabled(false);
    screen->addChild(off);
    CustomerLayer* nested = CustomerLayer::create();
    // Set while the nested screen is still empty, so the menu added below keeps its own -128 until
    // the outer screen passes its priority down.
    nested->setTouchPriority(-3);
    screen->addChild(nested);
    RecordingLayer* nestedMenu = RecordingLayer::create(-128);
    nested->addChild(nestedMenu);

    // Each inner layer ends up at the screen's priority minus the size of its own: -128 gives
    // -801128, and 5 gives -801005. The nested screen becomes -801003 and its menu -801003 - 128 =
    // -801131. A plain node such as the panel is passed through, and a layer with touch disabled
    // is left alone.
    screen->setTouchPriority(-801000);

    EXPECT_EQ(screen->getTouchPriority(), -801000);
    EXPECT_EQ(menuLike->getTouchPriority(), -801128);
    EXPECT_EQ(positive->getTouchPriority(), -801005);
    EXPECT_EQ(off->getTouchPriority(), -128);
    EXPECT_EQ(nested->getTouchPriority(), -801003);
    EXPECT_EQ(nestedMenu->getTouchPriority(), -801131);
    // The dispatcher is asked as well as the layer, because it is the one that decides who gets a
    // touch first.
    EXPECT_EQ(director()->getTouchDispatcher()->getPriority(menuLike), -801128);
    EXPECT_EQ(director()->getTouchDispatcher()->getPriority(screen), -801000);

    // Inner layers are asked before their screens: the nested screen's menu gets the tap.
    tap({10, 10});
    EXPECT_EQ(nestedMenu->began, 1);
    EXPECT_EQ(menuLike->began, 0);
}

TEST_F(CustomerLayerTest, OpeningSlidesUpFromBelowOvershootsAndSettles) {
    CustomerLayer* screen = openScreen(-801000);
    screen->showWindowAni(false);
    EXPECT_EQ(screen->getDimLayer(), nullptr);
    // The slide starts one design height, 1280, below its resting place.
    EXPECT_EQ(screen->getPosition(), eng::Vec2(0, -1280));

    advanceFrames(12);  // 0.2 s
    // After 12 frames the screen stands 20 above its place; the next 6 frames bring it back to 0.
    EXPECT_TRUE(screen->getPosition().fuzzyEquals({0, 20}, 0.01f)) << screen->getPosition().y;
    advanceFrames(6);
    EXPECT_EQ(screen->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(screen->getNumberOfRunningActions(), 0u);
}

TEST_F(CustomerLayerTest, ClosingRemovesObserversBlocksEveryTouchThenRemovesTheScreen) {
    // At -900000 this button is asked before the screen, so swallowing by the screen could not
    // keep a tap from it; only switched-off dispatch can.
    RecordingLayer* button = RecordingLayer::create(-900000);
    scene()->addChild(button);
    CustomerLayer* screen = openScreen(-801000);
    int notified = 0;
    eng::NotificationCenter::getInstance()->addObserver(
        screen, [&](eng::Ref*) { ++notified; }, "PLAYER_INFO_CHANGE");
    // Holds a reference, so the screen can still be asked for its parent after the closing has
    // removed it.
    eng::RefPtr<CustomerLayer> keep(screen);

    screen->showDownAni(0);
    eng::NotificationCenter::getInstance()->postNotification("PLAYER_INFO_CHANGE");
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(CustomerLayer::isAnyScreenClosing());

    advanceFrames(6);
    tap({10, 10});
    EXPECT_EQ(button->began, 0);
    EXPECT_LT(screen->getPosition().y, 0);
    EXPECT_EQ(screen->getParent(), windows_);

    advanceFrames(7);
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
    tap({10, 10});
    EXPECT_EQ(button->began, 1);
}

TEST_F(CustomerLayerTest, TouchComesBackWhenAClosingScreenIsRemovedEarly) {
    CustomerLayer* screen = openScreen(-801000);
    screen->showDownAni(0);
    advanceFrames(2);
    ASSERT_FALSE(director()->getTouchDispatcher()->isDispatchEvents());
    // The end of the slide is never reached here, so leaving the parent has to give touch back;
    // otherwise the game would stay deaf to taps.
    windows_->removeChild(screen, true);
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(CustomerLayerTest, OverlappingClosingsKeepTouchOffUntilTheLastEnds) {
    eng::RefPtr<CustomerLayer> first(openScreen(-801000));
    first->showDownAni(0);
    advanceFrames(6);
    CustomerLayer* second = openScreen(-802000);
    second->showDownAni(0);
    // The first closing started at frame 0 and is over by frame 13, but the second started at
    // frame 6 and runs on. Touch returns only by frame 19, when no closing is left.
    advanceFrames(7);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FALSE(director()->getTouchDispatcher()->isDispatchEvents());
    advanceFrames(6);
    EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
}

}  // namespace
