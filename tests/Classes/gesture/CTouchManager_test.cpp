/*
 * Feeds touch sequences into a touch manager and checks the clicks, double clicks and gestures it
 * reports, along with the trail and the effect it draws. Touches go in through the fixtures'
 * helpers, and results come back through callbacks into a Receiver and through the recorded brush
 * stamps. Press length is read from the manual clock, which wait() moves, while a deferred click
 * arrives as frames are advanced. One fixture runs without drawing assets; the other writes its
 * own before the manager is created.
 */
#include "gesture/CTouchManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "gesture/SampleGestures.h"
#include "support/GLTest.h"

using eng::Vec2;

namespace {

// The receiver: records what it is told.
class Receiver : public eng::Ref {
public:
    // One entry serves both callbacks: a click leaves score at 0, and a gesture leaves location at
    // its default.
    struct Call {
        int kind;
        float score;
        Vec2 location;
    };
    // The location is copied out of the pointer, so the record doesn't depend on how long the
    // manager keeps the point.
    void onClick(int kind, eng::Point* location) { calls.push_back({kind, 0.0f, *location}); }
    void onGesture(int kind, float score) { calls.push_back({kind, score, {}}); }
    std::vector<Call> calls;
};

// Records where the brush is stamped.
class RecordingTouchManager : public CTouchManager {
public:
    // Gives null if initialisation fails, after deleting the half-built object. Otherwise the
    // result is autoreleased, so the caller must add it to a parent or retain it to keep it.
    static RecordingTouchManager* create(Receiver* receiver) {
        auto* m = new RecordingTouchManager();
        // The casts turn Receiver's member pointers into the manager's callback types. That holds
        // only while the target passed beside them really is a Receiver.
        if (!m->initWithTarget(receiver, static_cast<ClickCallback>(&Receiver::onClick),
                               static_cast<GestureCallback>(&Receiver::onGesture))) {
            delete m;
            return nullptr;
        }
        m->autorelease();
        return m;
    }
    std::vector<Vec2> stamps;

protected:
    // Records first, then forwards to the base class: positions are noted even where there is no
    // brush, and the canvas tests still get real paint.
    void stampBrush(float x, float y) override {
        stamps.push_back({x, y});
        CTouchManager::stampBrush(x, y);
    }
};

}  // namespace

// Behaviour: on the GL surface, without a brush or particle effect (the game's assets are absent).
class TouchManagerTest : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        receiver = new Receiver();
        manager = RecordingTouchManager::create(receiver);
        ASSERT_NE(manager, nullptr);
        scene()->addChild(manager);
    }
    // The receiver came from new, so the fixture releases that reference itself. The manager was
    // autoreleased and added to the scene, so only the pointer is dropped.
    void TearDown() override {
        manager = nullptr;
        receiver->release();
        GLTest::TearDown();
    }

    // One finger, driven straight into the manager as the battle layer forwards it.
    void down(Vec2 gl) {
        finger = eng::Touch::create(0, director()->convertToUI(gl));
        EXPECT_TRUE(manager->onTouchBegan(finger.get(), nullptr));
    }
    // Updates the same touch object instead of making a new one, so the manager can still compare
    // the position with the previous one.
    void move(Vec2 gl) {
        finger->setTouchInfo(director()->convertToUI(gl));
        manager->onTouchMoved(finger.get(), nullptr);
    }
    void up() { manager->onTouchEnded(finger.get(), nullptr); }
    void cancel() { manager->onTouchCancelled(finger.get(), nullptr); }
    void wait(double seconds) { clock().advance(seconds); }
    // The default press of 0.05 s is well under the 0.2 s at which a press stops being a tap.
    void tapAt(Vec2 gl, double pressSeconds = 0.05) {
        down(gl);
        wait(pressSeconds);
        up();
    }

    Receiver* receiver = nullptr;
    RecordingTouchManager* manager = nullptr;
    eng::RefPtr<eng::Touch> finger;
};

TEST_F(TouchManagerTest, AStrokeIsDeliveredWithTheRecognisersKindAndScore) {
    // Draw the Z template as a finger would: one move per point, 20 ms apart.
    const FingerRecognizer::Path2D z = FingerRecognizer::SampleGestures().getGestureZ();
    // The loop below starts at z[0] again. Touching down records no stroke point, which is why the
    // sizes match afterwards. The 16 moves take 16 * 0.02 = 0.32 s, long enough not to be a tap.
    down({static_cast<float>(z[0].x), static_cast<float>(z[0].y)});
    for (const auto& p : z) {
        wait(0.02);
        move({static_cast<float>(p.x), static_cast<float>(p.y)});
    }
    ASSERT_EQ(manager->getStrokePoints().size(), z.size());
    // Must be computed before up(), which empties the stroke.
    const FingerRecognizer::GestureMatch expected =
        manager->getRecognizer().recognize(manager->getStrokePoints());
    up();

    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].kind, INPUT_KIND_Z);
    EXPECT_EQ(receiver->calls[0].score, static_cast<float>(expected.score));
    // The stroke is the template itself, so the match is all but perfect.
    EXPECT_NEAR(receiver->calls[0].score, 1.0f, 1e-5);
    EXPECT_TRUE(manager->getStrokePoints().empty());
    EXPECT_FALSE(manager->isWaitingSecondTap());
}

TEST_F(TouchManagerTest, AStrokeThatCannotBePlacedIsUnknownWithScoreOne) {
    down({300, 300});
    // 0.1 + 0.2 = 0.3 s rules out a tap, and both moves stay on one spot, so the stroke has no
    // extent to match against a template.
    wait(0.1);
    move({300, 300});
    move({300, 300});
    wait(0.2);
    up();
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].kind, INPUT_KIND_UNKNOWN);
    EXPECT_EQ(receiver->calls[0].score, 1.0f);
}

TEST_F(TouchManagerTest, ALongPressWithoutMovesIsASingleClickAtOnce) {
    down({100, 1000});
    // Exactly 0.2 s already counts as long. No second tap is awaited, so the click is delivered
    // inside up().
    wait(0.2);
    up();
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].kind, INPUT_KIND_CLICK);
    // The location is in view coordinates: y grows downward.
    EXPECT_EQ(receiver->calls[0].location, Vec2(100, 280));
    EXPECT_FALSE(manager->isWaitingSecondTap());
    // Waiting past the double click window shows that no timer delivers the click a second time.
    advanceSeconds(0.5);
    EXPECT_EQ(receiver->calls.size(), 1u);
}

TEST_F(TouchManagerTest, AShortTapIsASingleClickTwoTenthsLaterEvenIfTheFingerTravelled) {
    down({100, 100});
    move({200, 100});
    move({400, 100});
    // 1 ms under the limit. Duration alone decides here: 300 points of travel and two recorded
    // points still make a tap, not a stroke.
    wait(0.199);
    up();
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_TRUE(manager->isWaitingSecondTap());
    EXPECT_EQ(manager->getStrokePoints().size(), 2u);  // kept until the delivery

    // The 0.2 s delay ends between the 10th and the 13th frame, so the click must be absent after
    // the first batch and present after the second.
    advanceFrames(10);
    EXPECT_TRUE(receiver->calls.empty());
    advanceFrames(3);
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].kind, INPUT_KIND_CLICK);
    // The click carries the finger's last position, not where it went down: y is 1280 - 100 =
    // 1180.
    EXPECT_EQ(receiver->calls[0].location, Vec2(400, 1180));
    EXPECT_TRUE(manager->getStrokePoints().empty());
    EXPECT_FALSE(manager->isWaitingSecondTap());
}

TEST_F(TouchManagerTest, TwoQuickTapsAreOneDoubleClick) {
    tapAt({10, 10});
    advanceFrames(6);
    tapAt({20, 30});
    // The second lift reports the double click at once, and it replaces the first tap's single
    // click instead of following it.
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].kind, INPUT_KIND_DOUBLE_CLICK);
    // Location of the second tap: 1280 - 30 = 1250.
    EXPECT_EQ(receiver->calls[0].location, Vec2(20, 1250));
    advanceSeconds(0.5);  // the first tap's timer finds nothing to deliver
    EXPECT_EQ(receiver->calls.size(), 1u);
}

TEST_F(TouchManagerTest, ACancelledTouchAfterATapDropsTheClick) {
    tapAt({10, 10});
    down({50, 50});
    move({60, 50});
    // Cancelling drops the new stroke and also the earlier tap still waiting, so that tap's timer
    // has nothing left to report.
    cancel();
    EXPECT_FALSE(manager->isWaitingSecondTap());
    EXPECT_TRUE(manager->getStrokePoints().empty());
    advanceSeconds(0.5);
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(TouchManagerTest, ATapAfterAConsumedTapWaitsItsOwnTwoTenths) {
    tapAt({10, 10});
    advanceFrames(3);
    tapAt({10, 10});  // double click; the first timer is still pending
    advanceFrames(3);
    tapAt({30, 30});   // arms again
    // Counted from the first tap, 3 + 3 + 9 = 15 frames have passed, beyond its 0.2 s, but only 9
    // from the third. If the old timer could still act on the newly armed tap, a single click
    // would show up here.
    advanceFrames(9);  // past the first timer's time
    ASSERT_EQ(receiver->calls.size(), 1u);
    tapAt({30, 30});  // still within 0.2 s of the third tap
    ASSERT_EQ(receiver->calls.size(), 2u);
    EXPECT_EQ(receiver->calls[1].kind, INPUT_KIND_DOUBLE_CLICK);
}

TEST_F(TouchManagerTest, TheClickTimerFiringDuringATouchEmptiesTheStrokeSoFar) {
    tapAt({10, 10});
    down({100, 100});
    move({110, 100});
    move({120, 100});
    advanceFrames(13);  // the single click is delivered while the finger is down
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].kind, INPUT_KIND_CLICK);
    EXPECT_TRUE(manager->getStrokePoints().empty());
    // The points recorded before the timer fired are gone for good, so the stroke starts over with
    // this move.
    move({130, 100});
    move({130, 200});
    EXPECT_EQ(manager->getStrokePoints().size(), 2u);
    EXPECT_EQ(manager->getStrokePoints()[0], FingerRecognizer::Point2D(130, 100));
}

TEST_F(TouchManagerTest, TheBrushIsStampedEveryPointFromTheFingerBackTowardsThePreviousEvent) {
    down({100, 100});
    move({101, 100});  // exactly 1.0: nothing stamped, still recorded
    EXPECT_TRUE(manager->stamps.empty());
    EXPECT_EQ(manager->getStrokePoints().size(), 1u);

    move({101, 102.5f});  // 2.5: two stamps, at t = 0 and t = 1 / 2.5
    // The count is the distance cut to a whole number, 2.5 to 2. The second stamp lies 1 / 2.5 =
    // 0.4 of the way back: 102.5 - 0.4 * 2.5 = 101.5.
    ASSERT_EQ(manager->stamps.size(), 2u);
    EXPECT_EQ(manager->stamps[0], Vec2(101, 102.5f));
    EXPECT_FLOAT_EQ(manager->stamps[1].x, 101.0f);
    EXPECT_FLOAT_EQ(manager->stamps[1].y, 101.5f);

    manager->stamps.clear();
    move({101 + 30, 102.5f + 40});  // 50 points: 50 stamps, never reaching the previous location
    ASSERT_EQ(manager->stamps.size(), 50u);
    // The last stamp is 49/50 of the way back, at x = 131 - 29.4 = 101.6, just short of the
    // previous 101.
    EXPECT_FLOAT_EQ(manager->stamps.back().x, 131.0f - 30.0f * 49.0f / 50.0f);
}

TEST_F(TouchManagerTest, TheEffectFollowsTheFingerAndClearingKeepsTheStroke) {
    eng::Node* effect = manager->getEffectNode();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), manager);
    EXPECT_EQ(effect->getLocalZOrder(), 10);
    down({100, 200});
    EXPECT_EQ(effect->getPosition(), Vec2(100, 200));
    move({150, 260});
    EXPECT_EQ(effect->getPosition(), Vec2(150, 260));

    manager->clearDrawNode();
    EXPECT_EQ(effect->getChildrenCount(), 0u);
    EXPECT_EQ(manager->getStrokePoints().size(), 1u);

    manager->needResetDrawLayer();
    // The node is fetched again because a reset may replace it, so the pointer taken earlier must
    // not be used from here on.
    ASSERT_NE(manager->getEffectNode(), nullptr);
    EXPECT_EQ(manager->getEffectNode()->getParent(), manager);
    EXPECT_EQ(manager->getEffectNode()->getLocalZOrder(), 10);
    EXPECT_EQ(manager->getStrokePoints().size(), 1u);
}

TEST_F(TouchManagerTest, PressDurationIsMeasuredAcrossTheMillisecondWrap) {
    // 2^31 ms lies 250 ms into the press.
    const int64_t wrapMicros = (int64_t{1} << 31) * 1000;
    // The press begins 100 ms before the wrap and ends 150 ms after it. The end reading is
    // negative, yet the difference must still come out as 250 ms. Anything under 200 ms would make
    // this a tap, and no call would have arrived when up() returns.
    clock().setMicros(wrapMicros - 100'000);
    const int32_t before = CTouchManager::MilliSecondNow();
    EXPECT_EQ(before, INT32_MAX - 99);
    down({10, 10});
    move({200, 10});
    move({400, 10});
    wait(0.25);
    EXPECT_LT(CTouchManager::MilliSecondNow(), 0);
    up();
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].kind, INPUT_KIND_LEFT_TO_RIGHT_LINE);
}

TEST(TouchManagerClock, MilliSecondNowIsSecondsTimesAThousandPlusMillisecondsOfTheClock) {
    eng::ManualClock clock(1'234'567'891);
    eng::Clock::set(&clock);
    // Microseconds are cut off, not rounded: 1234 s, 567 ms and 891 us give 1234567. Adding 999 us
    // makes it 568 ms and 890 us, hence 1234568.
    EXPECT_EQ(CTouchManager::MilliSecondNow(), 1'234'567);
    clock.advanceMicros(999);
    EXPECT_EQ(CTouchManager::MilliSecondNow(), 1'234'568);
    // The clock is a local and no fixture restores the global one, so it must be detached before
    // it goes out of scope.
    eng::Clock::set(nullptr);
}

// ---- Drawing, on a real GL surface with a brush and a particle effect of the test's own.

class TouchManagerDrawingTest : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The images and the plist must be on disk before the manager is created below, since it
        // builds its brush while initialising. The plist names spark.png without a folder, and the
        // image lies next to it.
        writePng("fire.png", 4, 4, {255, 255, 255, 255});
        std::filesystem::create_directories(writableDir().file("TouchEffect"));
        writePng("TouchEffect/spark.png", 2, 2, {255, 255, 255, 255});
        writeText("TouchEffect/TouchEffect.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>8</integer>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>0.5</real>
<key>startParticleSize</key><real>4</real>
<key>emitterType</key><integer>0</integer>
<key>textureFileName</key><string>spark.png</string>
</dict></plist>)");
        receiver = new Receiver();
        manager = RecordingTouchManager::create(receiver);
        ASSERT_NE(manager, nullptr);
        scene()->addChild(manager);
    }
    void TearDown() override {
        receiver->release();
        GLTest::TearDown();
    }
    void down(Vec2 gl) {
        finger = eng::Touch::create(0, director()->convertToUI(gl));
        manager->onTouchBegan(finger.get(), nullptr);
    }
    void move(Vec2 gl) {
        finger->setTouchInfo(director()->convertToUI(gl));
        manager->onTouchMoved(finger.get(), nullptr);
    }
    // The canvas's alpha at GL pixel (x, y).
    int canvasAlpha(int x, int y) {
        // Image rows run from the top while GL y counts from the bottom, so y = 100 in a 1280 row
        // image is row 1179. Each pixel takes four bytes, with alpha last.
        eng::Image* image = manager->getTrailCanvas()->readImage();
        const int row = image->getHeight() - 1 - y;
        return image->getData()[(static_cast<size_t>(row) * image->getWidth() + x) * 4 + 3];
    }

    Receiver* receiver = nullptr;
    RecordingTouchManager* manager = nullptr;
    eng::RefPtr<eng::Touch> finger;
};

TEST_F(TouchManagerDrawingTest, BuildsAFaintRedBrushAndAWindowSizedCanvasBehindTheEffects) {
    eng::Sprite* brush = manager->getTrailBrush();
    ASSERT_NE(brush, nullptr);
    // The brush is not part of the scene tree; it is only painted into the canvas.
    EXPECT_EQ(brush->getParent(), nullptr);
    EXPECT_EQ(brush->getColor(), (eng::Color3B{255, 0, 0}));
    EXPECT_EQ(brush->getOpacity(), 20);
    eng::RenderTexture* canvas = manager->getTrailCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getParent(), manager);
    EXPECT_EQ(canvas->getLocalZOrder(), -1);
    EXPECT_EQ(canvas->getContentSize(), eng::Size(720, 1280));
    // Half of 720 x 1280, so the canvas is centred on the window.
    EXPECT_EQ(canvas->getPosition(), Vec2(360, 640));
}

TEST_F(TouchManagerDrawingTest, MovesPaintTheTrailAndLiftingWipesIt) {
    down({100, 100});
    move({140, 100});
    EXPECT_EQ(manager->stamps.size(), 40u);
    // (120, 100) lies midway along the 40 point stroke, and (120, 300) is far from it, so the
    // paint must stay local.
    EXPECT_GT(canvasAlpha(120, 100), 0);
    EXPECT_EQ(canvasAlpha(120, 300), 0);

    manager->onTouchEnded(finger.get(), nullptr);
    EXPECT_EQ(canvasAlpha(120, 100), 0);
}

TEST_F(TouchManagerDrawingTest, EveryTouchGetsAParticleEffectUntilTheFingerLifts) {
    eng::Node* effects = manager->getEffectNode();
    down({100, 100});
    ASSERT_EQ(effects->getChildrenCount(), 1u);
    // The position is relative to the effect node, which itself follows the finger.
    EXPECT_EQ(effects->getChildren()[0]->getPosition(), Vec2(0, 0));
    manager->onTouchCancelled(finger.get(), nullptr);  // a cancel leaves the effect
    down({200, 100});
    EXPECT_EQ(effects->getChildrenCount(), 2u);
    renderFrame();
    manager->onTouchEnded(finger.get(), nullptr);
    // Lifting clears every effect, including the one the cancelled touch left behind.
    EXPECT_EQ(effects->getChildrenCount(), 0u);
}

TEST_F(TouchManagerDrawingTest, ResetMakesNewDrawingObjectsInPlace) {
    down({100, 100});
    move({140, 100});
    eng::Sprite* oldBrush = manager->getTrailBrush();
    eng::RenderTexture* oldCanvas = manager->getTrailCanvas();
    // Held by a RefPtr because its parent is queried after the reset. The old brush and canvas are
    // raw pointers, used for comparing addresses only and not to be dereferenced later.
    eng::RefPtr<eng::Node> oldEffects = manager->getEffectNode();

    manager->needResetDrawLayer();
    ASSERT_NE(manager->getTrailBrush(), nullptr);
    EXPECT_NE(manager->getTrailBrush(), oldBrush);
    EXPECT_EQ(manager->getTrailBrush()->getOpacity(), 20);
    ASSERT_NE(manager->getTrailCanvas(), nullptr);
    EXPECT_NE(manager->getTrailCanvas(), oldCanvas);
    EXPECT_EQ(manager->getTrailCanvas()->getParent(), manager);
    EXPECT_EQ(manager->getTrailCanvas()->getPosition(), Vec2(360, 640));
    EXPECT_NE(manager->getEffectNode(), oldEffects.get());
    EXPECT_EQ(oldEffects->getParent(), nullptr);
    EXPECT_EQ(manager->getEffectNode()->getLocalZOrder(), 10);
    EXPECT_EQ(canvasAlpha(120, 100), 0);
    EXPECT_EQ(manager->getStrokePoints().size(), 1u);

    // The new objects draw.
    move({180, 100});
    EXPECT_GT(canvasAlpha(160, 100), 0);
}
