/*
 * Checks which observers a posted notification reaches, by name and optionally by sender, and what
 * happens when observers are added or removed while a post is under way. An observer is known by
 * its target object together with the name. The callbacks record their calls in local variables
 * captured by reference, so no post may reach them once the test body has ended.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "support/EngineTest.h"

class NotificationCenterTest : public gftest::EngineTest {
protected:
    eng::NotificationCenter* center() { return eng::NotificationCenter::getInstance(); }
    eng::RefPtr<eng::Ref> target(int i) { return targets_[i]; }
    void SetUp() override {
        EngineTest::SetUp();
        // RefPtr holds the objects for the whole test. Only their identity counts as a target, so
        // the equal values do not matter.
        for (auto& t : targets_) t = eng::Integer::create(0);
    }
    eng::RefPtr<eng::Ref> targets_[3];
};

TEST_F(NotificationCenterTest, PostReachesObserversByNameWithTheObject) {
    std::vector<int> got;
    center()->addObserver(
        target(0),
        [&](eng::Ref* o) {
            // A post without an object passes null; the cast of null gives null, which is recorded
            // as -1.
            auto* i = dynamic_cast<eng::Integer*>(o);
            got.push_back(i ? i->getValue() : -1);
        },
        "ZEB_GET_FREE_GOLD_SUCC");
    center()->addObserver(
        target(1), [&](eng::Ref*) { got.push_back(99); }, "OTHER");
    center()->postNotification("ZEB_GET_FREE_GOLD_SUCC", eng::Integer::create(120));
    center()->postNotification("ZEB_GET_FREE_GOLD_SUCC");
    EXPECT_EQ(got, (std::vector<int>{120, -1}));
}

TEST_F(NotificationCenterTest, SenderFilterLetsOnlyThatObjectThrough) {
    auto sender = eng::RefPtr<eng::Ref>(eng::String::create("me"));
    int calls = 0;
    center()->addObserver(
        target(0), [&](eng::Ref*) { ++calls; }, "N", sender);
    center()->postNotification("N", eng::String::create("me"));  // an equal text, another object
    // A post without any sender does not pass the filter either.
    center()->postNotification("N");
    center()->postNotification("N", sender);
    EXPECT_EQ(calls, 1);
}

TEST_F(NotificationCenterTest, SameTargetAndNameRegisterOnce) {
    int calls = 0;
    center()->addObserver(
        target(0), [&](eng::Ref*) { ++calls; }, "N");
    center()->addObserver(
        target(0), [&](eng::Ref*) { calls += 10; }, "N");
    center()->postNotification("N");
    // The first registration stays and the second is ignored: a replacement would give 10, both
    // together 11.
    EXPECT_EQ(calls, 1);
}

TEST_F(NotificationCenterTest, PostingWalksASnapshot) {
    std::vector<int> calls;
    // The first observer removes the second and adds a third: the second is not called, the third
    // waits for the next post.
    center()->addObserver(
        target(0),
        [&](eng::Ref*) {
            calls.push_back(0);
            center()->removeObserver(target(1), "N");
            center()->addObserver(
                target(2), [&](eng::Ref*) { calls.push_back(2); }, "N");
        },
        "N");
    center()->addObserver(
        target(1), [&](eng::Ref*) { calls.push_back(1); }, "N");
    center()->postNotification("N");
    EXPECT_EQ(calls, (std::vector<int>{0}));
    calls.clear();
    // Now the third observer is in the list. The first one tries to add it again, but the same
    // target and name register once, so 2 is recorded once.
    center()->postNotification("N");
    EXPECT_EQ(calls, (std::vector<int>{0, 2}));
}

TEST_F(NotificationCenterTest, ObserverRemovingAllOfItsTargetDuringItsOwnCall) {
    int calls = 0;
    center()->addObserver(
        target(0),
        [&](eng::Ref*) {
            ++calls;
            // Both registrations of the target count, including the one whose callback is running.
            // After that the later posts reach nobody.
            EXPECT_EQ(center()->removeAllObservers(target(0)), 2);
        },
        "N");
    center()->addObserver(
        target(0), [&](eng::Ref*) { ++calls; }, "N2");
    center()->postNotification("N");
    center()->postNotification("N");
    center()->postNotification("N2");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center()->observerCount(), 0u);
}
