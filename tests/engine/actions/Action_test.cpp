/*
 * Runs actions on nodes of a test scene and checks position, scale, opacity and the number of
 * running actions after an exact count of frames. A test hands an action to runAction, then moves
 * time with advanceFrames, where one frame is 1/60 s, so every duration can be turned into a frame
 * number. Final values are compared exactly, values on the way with a small tolerance. Tests that
 * read a node or an action after the engine has let go of it hold their own reference.
 */
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/core/core.h"
#include "engine/scene/scene.h"
#include "support/EngineTest.h"

using namespace eng;

class ActionTest : public gftest::EngineTest {
protected:
    // Created on the first call and reused after that, so a test that starts two actions through
    // node() puts both on the same object. The scene keeps it alive as its child; node_ is a plain
    // pointer and owns nothing.
    Node* node() {
        if (!node_) {
            node_ = Node::create();
            scene()->addChild(node_);
        }
        return node_;
    }
    Node* node_ = nullptr;
};

TEST_F(ActionTest, SequenceEndsOnTheFrameItsTotalTimeHasElapsedWithTheExactPosition) {
    node()->setPosition(0.1f, 0.3f);
    bool done = false;
    node()->runAction(Sequence::create(MoveBy::create(0.2f, {0.7f, -0.3f}),
                                       MoveTo::create(0.1f, {123.456f, 7.89f}),
                                       CallFunc::create([&] { done = true; })));
    // 0.2 s is 12 frames. The expected value is written as the same float sums, so the move has to
    // land on its end and not merely near it.
    advanceFrames(12);
    EXPECT_EQ(node()->getPosition(), Vec2(0.1f + 0.7f, 0.3f - 0.3f));  // the first move ends exactly
    // 17 frames are about 0.283 s, still short of 0.3 s, and the whole sequence counts as one
    // running action.
    advanceFrames(5);
    EXPECT_FALSE(done);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
    advanceFrames(1);  // 18 x 1/60 = 0.3 s
    EXPECT_TRUE(done);
    EXPECT_EQ(node()->getPosition(), Vec2(123.456f, 7.89f));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ConstantSpeedUnlessEased) {
    node()->runAction(MoveBy::create(1.0f, {100, 0}));
    advanceFrames(15);
    EXPECT_NEAR(node()->getPositionX(), 25, 1e-3);

    auto* eased = Node::create();
    scene()->addChild(eased);
    eased->runAction(EaseIn::create(MoveBy::create(1.0f, {100, 0}), 2));
    advanceFrames(30);
    EXPECT_NEAR(eased->getPositionX(), 25, 1e-3);  // (0.5)^2
    advanceFrames(30);
    EXPECT_EQ(eased->getPositionX(), 100);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsLongAsItsLongestAction) {
    node()->runAction(
        Spawn::create(MoveTo::create(0.5f, {50, 0}), ScaleTo::create(1.0f, 3), FadeOut::create(0.25f)));
    // At 0.5 s the move has just ended, the fade ended at 0.25 s, and the scale is halfway from 1
    // to 3, which is 2.
    advanceFrames(30);
    EXPECT_EQ(node()->getPosition(), Vec2(50, 0));
    EXPECT_EQ(node()->getOpacity(), 0);
    EXPECT_NEAR(node()->getScale(), 2, 1e-3);
    advanceFrames(30);
    EXPECT_EQ(node()->getScale(), 3);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatAndRepeatForeverKeepTheirRhythm) {
    int calls = 0;
    node()->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    auto* spinner = Node::create();
    scene()->addChild(spinner);
    int turns = 0;
    spinner->runAction(
        RepeatForever::create(Sequence::create(RotateBy::create(0.5f, 360), CallFuncN::create([&](Node* n) {
                                                   EXPECT_EQ(n, spinner);
                                                   ++turns;
                                               }))));
    // 0.1 s is 6 frames, so nothing is called after 5 and the first call comes on the sixth.
    advanceFrames(5);
    EXPECT_EQ(calls, 0);
    advanceFrames(1);
    EXPECT_EQ(calls, 1);
    // This makes 120 frames, or 2 s: time for four turns of 0.5 s, while the counted repeat
    // stopped at 3 after 0.3 s.
    advanceFrames(60 * 2 - 6);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(turns, 4);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, TagsStopOneActionOrAll) {
    Action* walk = RepeatForever::create(MoveBy::create(1.0f, {0, -10}));
    walk->setTag(1);
    node()->runAction(walk);
    node()->runAction(ScaleTo::create(1.0f, 2));
    EXPECT_EQ(node()->getActionByTag(1), walk);
    node()->stopActionByTag(1);
    EXPECT_EQ(node()->getActionByTag(1), nullptr);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
    node()->stopAllActions();
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    // Both actions were stopped before any frame ran, so the node must still be at its starting
    // point.
    advanceFrames(10);
    EXPECT_EQ(node()->getPosition(), Vec2(0, 0));
}

TEST_F(ActionTest, PauseAndResumeWithTheTarget) {
    node()->runAction(MoveBy::create(1.0f, {60, 0}));
    advanceFrames(10);
    node()->pause();
    // These frames add nothing: 10 frames of a 60-unit move give 10 units, and the 50 after
    // resuming complete it.
    advanceFrames(10);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 10);
    node()->resume();
    advanceFrames(50);
    EXPECT_EQ(node()->getPositionX(), 60);
}

TEST_F(ActionTest, CallbackThatRemovesItsNodeEndsTheSequenceSafely) {
    bool after = false;
    // The scene's reference goes away with RemoveSelf; this one keeps the node readable for the
    // checks and is the single reference counted at the end.
    node()->retain();
    node()->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                       CallFunc::create([&] { after = true; })));
    advanceFrames(10);
    EXPECT_EQ(node()->getParent(), nullptr);
    EXPECT_FALSE(after);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node()->getReferenceCount(), 1u);
    node()->release();
}

TEST_F(ActionTest, ActionStartedInsideAnActionBeginsNextFrame) {
    // The inner move lasts exactly one frame. It gets no time in the frame that starts it, so x is
    // 0 after the first frame and 5 after the second.
    node()->runAction(CallFuncN::create([](Node* n) { n->runAction(MoveBy::create(1.0f / 60, {5, 0})); }));
    advanceFrames(1);
    EXPECT_EQ(node()->getPositionX(), 0);
    advanceFrames(1);
    EXPECT_EQ(node()->getPositionX(), 5);
}

TEST_F(ActionTest, CustomActionsDeriveFromActionInterval) {
    struct Blink : ActionInterval {
        std::vector<float> seen;
        static Blink* create(float d) {
            auto* b = new Blink();
            b->setDuration(d);
            b->autorelease();
            return b;
        }
        Blink* clone() const override { return create(duration_); }
        // Receives progress from 0 to 1, not seconds.
        void update(float t) override { seen.push_back(t); }
    };
    auto* b = Blink::create(0.05f);
    // Keeps the action alive after it has finished, so that its recorded values can still be read.
    b->retain();
    node()->runAction(b);
    // 0.05 s is three frames, with progress 1/3, 2/3 and 1; the fourth frame must not bring
    // another update.
    advanceFrames(4);
    ASSERT_EQ(b->seen.size(), 3u);
    EXPECT_NEAR(b->seen[0], 1.0f / 3, 1e-4);
    EXPECT_EQ(b->seen[2], 1.0f);
    b->release();
}
