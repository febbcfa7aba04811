/*
 * Checks the director's frame loop, its scene changes and its conversions between surface and
 * design coordinates. Within a frame the scheduler runs first, then the actions, then the draw
 * hook; pausing, skipping drawing and stopping the animation each leave out a different part of
 * this. Most tests step frames of a fixed 1/60 s, while one follows a clock moved by hand.
 * Director, scheduler, action manager and dispatchers are shared instances, so several tests also
 * pin down what reset clears and what it keeps.
 */
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "support/EngineTest.h"

using eng::Size;
using eng::Vec2;

class DirectorTest : public gftest::EngineTest {};

TEST_F(DirectorTest, ShowAllKeepsTheWholeDesignAreaWithBorders) {
    struct Case {
        float frameW, frameH;
        float scale;
        eng::Rect viewport;
    };
    // The scale is the smaller of width / 720 and height / 1280, and the rest is split evenly. For
    // 1080x2400 that is min(1.5, 1.875) = 1.5, so 1920 px of height are used and 480 remain, 240
    // on each side. For 1536x2048 it is 1.6, using 1152 px of width and leaving 192 on each side.
    const Case cases[] = {
        {720, 1280, 1.0f, {0, 0, 720, 1280}},
        {1080, 1920, 1.5f, {0, 0, 1080, 1920}},
        {1080, 2400, 1.5f, {0, 240, 1080, 1920}},  // taller phone: bands above and below
        {1536, 2048, 1.6f, {192, 0, 1152, 2048}},  // tablet: bands left and right
    };
    for (const Case& c : cases) {
        auto* view = gftest::StubGLView::create(c.frameW, c.frameH);
        view->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
        director()->setOpenGLView(view);
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
        EXPECT_EQ(view->getViewPortRect(), c.viewport);
        // Game code sees the same 720x1280 area on every surface; only scale and viewport change.
        EXPECT_EQ(director()->getWinSize(), Size(720, 1280));
        EXPECT_EQ(director()->getVisibleSize(), Size(720, 1280));
        EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
    }
}

TEST_F(DirectorTest, ViewConvertsSurfacePixelsToDesignCoordinates) {
    auto* view = gftest::StubGLView::create(1080, 2400);
    view->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
    // The top-left corner of the design area sits 240 px down.
    EXPECT_EQ(view->convertFrameToView({0, 240}), Vec2(0, 0));
    // View coordinates count y from the top, GL coordinates from the bottom. Here y is (2160 -
    // 240) / 1.5 = 1280 from the top, which is 0 from the bottom, and x is 1080 / 1.5 = 720.
    EXPECT_EQ(view->convertFrameToGL({1080, 2160}), Vec2(720, 0));
    EXPECT_EQ(view->convertFrameToGL({540, 1200}), Vec2(360, 640));
    // The director works in design units and only flips y: 1280 - 200 = 1080, and the same sum
    // leads back.
    EXPECT_EQ(director()->convertToGL({100, 200}), Vec2(100, 1080));
    EXPECT_EQ(director()->convertToUI({100, 1080}), Vec2(100, 200));
}

TEST_F(DirectorTest, OneFrameRunsSchedulerThenActionsThenDrawThenDrain) {
    std::vector<std::string> order;
    auto* node = eng::Node::create();
    scene()->addChild(node);
    director()->getScheduler()->scheduleUpdate(node, 0, [&](float) { order.push_back("update"); });
    // A delay of 0 lets the callback run within the first frame, so one frame is enough to see the
    // whole order.
    node->runAction(eng::Sequence::create(eng::DelayTime::create(0),
                                          eng::CallFunc::create([&] { order.push_back("action"); })));
    director()->setDrawHook([&](eng::Scene* s) {
        EXPECT_EQ(s, scene());
        order.push_back("draw");
    });
    advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "action", "draw"}));
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 1.0f / 60);
}

TEST_F(DirectorTest, SkippedDrawingRunsTheFrameWithoutTheDrawHookUntilReset) {
    auto* node = eng::Node::create();
    scene()->addChild(node);
    int updates = 0, draws = 0;
    director()->getScheduler()->scheduleUpdate(node, 0, [&](float) { ++updates; });
    director()->setDrawHook([&](eng::Scene*) { ++draws; });
    node->runAction(eng::MoveBy::create(1.0f, {60, 0}));
    director()->setDrawingSkipped(true);
    advanceFrames(30);
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(draws, 0);
    // 30 frames are 0.5 s of a 60-unit move, so actions go on without drawing.
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    director()->setDrawingSkipped(false);
    advanceFrames(1);
    EXPECT_EQ(draws, 1);
    // Switched on again so that the reset, and not the earlier call, is what clears it.
    director()->setDrawingSkipped(true);
    eng::Director::reset();
    EXPECT_FALSE(eng::Director::getInstance()->isDrawingSkipped());
}

TEST_F(DirectorTest, PauseStopsGameTimeActionsAndUpdatesButDrawingGoesOn) {
    auto* node = eng::Node::create();
    scene()->addChild(node);
    int updates = 0, draws = 0;
    director()->getScheduler()->scheduleUpdate(node, 0, [&](float) { ++updates; });
    director()->setDrawHook([&](eng::Scene*) { ++draws; });
    node->runAction(eng::MoveBy::create(1.0f, {60, 0}));

    advanceFrames(30);
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    // These frames are drawn, making 60 draws, but updates stay at 30 and game time at 0.5 s.
    advanceFrames(30);
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(draws, 60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    EXPECT_NEAR(director()->getGameTime(), 0.5, 1e-6);

    director()->resume();
    advanceFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    EXPECT_EQ(updates, 60);
}

TEST_F(DirectorTest, QueuedMainThreadFunctionsRunEvenWhilePaused) {
    // The answer that resumes a paused director arrives through this queue.
    director()->pause();
    // The worker only queues the call; resume itself runs on the main thread in the next frame. If
    // a paused director did not empty the queue, it could never be resumed this way.
    std::thread worker([] {
        eng::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [] { eng::Director::getInstance()->resume(); });
    });
    // Waits until the function is surely in the queue, since the single frame below could
    // otherwise run before it.
    worker.join();
    advanceFrames(1);
    EXPECT_FALSE(director()->isPaused());
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFramesAndRestartsWithoutAJump) {
    // With a fixed step of 0 each frame takes its time from the clock, so this test moves the
    // clock and calls mainLoop itself.
    director()->setFixedDeltaTime(0);  // follow the clock
    auto* node = eng::Node::create();
    scene()->addChild(node);
    node->runAction(eng::MoveBy::create(1.0f, {100, 0}));
    clock().advance(0.1);
    director()->mainLoop();  // first frame: dt 0
    clock().advance(0.1);
    director()->mainLoop();
    // Only the second 0.1 s counts, and 0.1 s of a 100-unit move is 10.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);

    director()->stopAnimation();
    clock().advance(5);
    // While the animation is stopped this call runs no frame, so the total stays at 2.
    director()->mainLoop();
    EXPECT_EQ(director()->getTotalFrames(), 2u);
    director()->startAnimation();
    director()->mainLoop();  // the 5 s spent in the background do not count
    clock().advance(0.1);
    director()->mainLoop();
    EXPECT_NEAR(node->getPositionX(), 20, 1e-4);
}

TEST_F(DirectorTest, ReplaceSceneSwapsAtTheNextFrame) {
    // The references keep scenes and child alive after the director has let go of them, so that
    // their state can still be asked.
    eng::RefPtr<eng::Scene> first = scene();
    eng::RefPtr<eng::Node> child = eng::Node::create();
    first->addChild(child);
    eng::RefPtr<eng::Scene> second = eng::Scene::create();
    director()->replaceScene(second);
    // replaceScene only notes the next scene; the old one stays in charge until a frame begins.
    EXPECT_EQ(director()->getRunningScene(), first);
    advanceFrames(1);
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_TRUE(second->isRunning());
    EXPECT_FALSE(child->isRunning());

    auto* third = eng::Scene::create();
    director()->runWithScene(third);  // at once
    EXPECT_EQ(director()->getRunningScene(), third);
    EXPECT_FALSE(second->isRunning());
}

TEST_F(DirectorTest, ResetEndsTheSceneAndDropsRegistrations) {
    auto* layer = eng::Layer::create();
    // Set while the layer is still off the stage; it is found registered once it has been added to
    // the running scene.
    layer->setTouchEnabled(true);
    // The test's own reference. A count of 1 after the reset shows that neither the scene nor a
    // dispatcher still holds the layer.
    layer->retain();
    scene()->addChild(layer);
    EXPECT_TRUE(director()->getTouchDispatcher()->isRegistered(layer));
    eng::Director::reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(layer->isRunning());
    EXPECT_FALSE(director()->getTouchDispatcher()->isRegistered(layer));
    EXPECT_EQ(layer->getReferenceCount(), 1u);
    layer->release();
}

TEST_F(DirectorTest, LoopPartsAreTheirModulesOwnObjectsAndStayAcrossAReset) {
    auto* view = gftest::StubGLView::create(720, 1280);
    view->setDesignResolutionSize(640, 960, eng::ResolutionPolicy::SHOW_ALL);
    director()->setOpenGLView(view);
    EXPECT_EQ(eng::GLView::getCurrent(), view);
    EXPECT_EQ(eng::GLView::getCurrentDesignSize(), Size(640, 960));
    // Flipped against the design height of the current view: 960 - 60 = 900.
    EXPECT_EQ(eng::GLView::convertViewToGL({10, 60}), Vec2(10, 900));
    eng::Director::reset();
    EXPECT_EQ(eng::GLView::getCurrent(), nullptr);
    // Without a view the design size falls back to 720x1280.
    EXPECT_EQ(eng::GLView::getCurrentDesignSize(), Size(720, 1280));
    EXPECT_EQ(director()->getScheduler(), eng::Scheduler::getInstance());
    EXPECT_EQ(director()->getActionManager(), eng::ActionManager::getInstance());
    EXPECT_EQ(director()->getTouchDispatcher(), eng::TouchDispatcher::getInstance());
    EXPECT_EQ(director()->getKeyDispatcher(), eng::KeyDispatcher::getInstance());
}

TEST_F(DirectorTest, EndStopsTheLoopEndsTheSceneAndReleasesTheView) {
    struct EndCounting : gftest::StubGLView {
        // Points at a counter in the test, because the director gives up its view in end() and the
        // count has to be readable afterwards. It must be set before end() is called.
        int* ends;
        void end() override { ++*ends; }
    };
    int ends = 0;
    auto* view = new EndCounting();
    view->ends = &ends;
    view->autorelease();
    director()->setOpenGLView(view);
    // Held here because end() also ends the scene, which is asked for its state below.
    eng::RefPtr<eng::Scene> running = scene();
    director()->end();
    EXPECT_TRUE(director()->isEnded());
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_FALSE(running->isRunning());
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
    // The view is told to end exactly once.
    EXPECT_EQ(ends, 1);
}
