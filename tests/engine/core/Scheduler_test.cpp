/*
 * Checks order, timing and lifetime of the per-frame updates and timers run by the director's
 * Scheduler. A callback belongs to a target address, a timer also to a key, and pausing and
 * unscheduling go by these. Time moves only through advanceFrames at 1/60 s a frame, so a delay
 * becomes a frame count. Callbacks may change the schedule while it runs, and the tests fix what
 * takes effect in the same frame and what in the next.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "support/EngineTest.h"

class SchedulerTest : public gftest::EngineTest {
protected:
    eng::Scheduler* scheduler() { return director()->getScheduler(); }
    int a = 0, b = 0, c = 0;  // stand-in targets
};

TEST_F(SchedulerTest, UpdatesRunByPriorityLowerFirstThenInScheduleOrder) {
    std::vector<std::string> order;
    int d = 0;
    scheduler()->scheduleUpdate(&a, 0, [&](float) { order.push_back("a0"); });
    scheduler()->scheduleUpdate(&b, -1, [&](float) { order.push_back("b-1"); });
    scheduler()->scheduleUpdate(&c, 5, [&](float) { order.push_back("c5"); });
    scheduler()->scheduleUpdate(&d, 0, [&](float) { order.push_back("d0"); });
    advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b-1", "a0", "d0", "c5"}));
}

TEST_F(SchedulerTest, OneShotTimerFiresOnTheFrameItsDelayHasElapsed) {
    int fired = 0;
    scheduler()->scheduleOnce([&](float) { ++fired; }, &a, 0.2f, "click");
    advanceFrames(11);
    EXPECT_EQ(fired, 0);
    advanceFrames(1);  // 12 x 1/60 = 0.2 s
    EXPECT_EQ(fired, 1);
    advanceFrames(60);
    EXPECT_EQ(fired, 1);
    // A timer that has fired for the last time removes itself.
    EXPECT_FALSE(scheduler()->isScheduled("click", &a));
}

TEST_F(SchedulerTest, IntervalTimerRepeatsAndKeepsItsRhythm) {
    std::vector<unsigned> frames;
    // The arguments after the target are the interval, two repeats, no extra delay and not paused.
    scheduler()->schedule([&](float) { frames.push_back(director()->getTotalFrames()); }, &a, 0.1f, 2, 0.0f,
                          false, "tick");
    advanceFrames(60);
    // 1 + 2 repeats, every 6 frames.
    EXPECT_EQ(frames, (std::vector<unsigned>{5, 11, 17}));
}

TEST_F(SchedulerTest, ChangesFromInsideCallbacksAreSafe) {
    int aRuns = 0, bRuns = 0, cRuns = 0;
    scheduler()->scheduleUpdate(&a, 0, [&](float) {
        ++aRuns;
        scheduler()->unscheduleUpdate(&a);                             // itself
        scheduler()->unscheduleAllForTarget(&b);                       // a later entry, never called again
        scheduler()->scheduleUpdate(&c, -5, [&](float) { ++cRuns; });  // starts next frame
    });
    scheduler()->scheduleUpdate(&b, 1, [&](float) { ++bRuns; });
    // With a delay of 0 this would be due in the first frame; it stays silent only because the
    // update of a runs before it and unschedules everything of b.
    scheduler()->scheduleOnce([&](float) { ADD_FAILURE() << "unscheduled timer fired"; }, &b, 0, "t");
    advanceFrames(1);
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(bRuns, 0);
    EXPECT_EQ(cRuns, 0);
    // The update added in the first frame runs in the second and third, which gives 2.
    advanceFrames(2);
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(cRuns, 2);
}

TEST_F(SchedulerTest, TimerRescheduledFromItsOwnCallbackKeepsTheNewOne) {
    int fired = 0;
    // A std::function and not a plain lambda, because the callback has to name itself to be
    // scheduled again.
    std::function<void(float)> fn = [&](float) {
        ++fired;
        // Uses the key of the timer that is just firing. Clearing away the finished timer must not
        // take the new one with it, or firing would end at 1 instead of going on at frames 6, 12
        // and 18.
        scheduler()->scheduleOnce(fn, &a, 0.1f, "again");
    };
    scheduler()->scheduleOnce(fn, &a, 0.1f, "again");
    advanceFrames(18);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, PausedTargetStopsAndResumesWhereItWas) {
    int updates = 0, fired = 0;
    scheduler()->scheduleUpdate(&a, 0, [&](float) { ++updates; });
    scheduler()->scheduleOnce([&](float) { ++fired; }, &a, 0.2f, "once");
    // Half of the 0.2 s has passed here. The 60 paused frames do not count, so 6 more are needed
    // after resuming and 5 are not enough.
    advanceFrames(6);
    scheduler()->pauseTarget(&a);
    advanceFrames(60);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(fired, 0);
    scheduler()->resumeTarget(&a);
    advanceFrames(5);
    EXPECT_EQ(fired, 0);
    advanceFrames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, NodeHelpersFollowTheNodeLifecycle) {
    struct Ticker : eng::Node {
        int ticks = 0;
        void update(float) override { ++ticks; }
        static Ticker* create() {
            auto* t = new Ticker();
            t->autorelease();
            return t;
        }
    };
    // Holds the node while it has no parent, before it is added and between removal and the second
    // adding.
    eng::RefPtr<Ticker> t = Ticker::create();
    t->scheduleUpdate();  // not on the stage yet: waits
    advanceFrames(2);
    EXPECT_EQ(t->ticks, 0);
    scene()->addChild(t);
    advanceFrames(2);
    EXPECT_EQ(t->ticks, 2);
    t->removeFromParent();  // cleanup drops the update
    // Coming back to the scene does not bring the update back, so ticks stays at 2 until
    // scheduleUpdate is called again.
    scene()->addChild(t);
    advanceFrames(2);
    EXPECT_EQ(t->ticks, 2);
}
