/*
 * Flies missiles at monsters by calling tick by hand with steps of 1/60 s, and checks steering,
 * trail puffs, hits and how long a target is held. The recording battle collects the trail and
 * explosion positions, so the tests read effects from its lists instead of from the screen. Angles
 * come in two forms, a clockwise sprite rotation where 0 points up and a heading measured from +x,
 * and heading() converts the first into the second.
 */
#include "game/DaoDanView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "BattleObjectsTest.h"

namespace {

using DaoDanViewTest = gftest::BattleObjectsTest;

// The heading a missile flies, clockwise from +x, as the battle sees it.
float heading(const DaoDanView* d) {
    // Rotation 0 (up) gives 0 - 90 = -90, wrapped to 270. Rotation 100 becomes -260, then -350,
    // wrapped to 10.
    return DaoDanView::to360Angle(DaoDanView::toZeroAngle(d->getRotation()) - 90);
}

DaoDanView* missileAt(MonsterView* target, int kind, eng::Vec2 at, eng::Node* parent) {
    DaoDanView* d = DaoDanView::createView(target, kind);
    EXPECT_NE(d, nullptr);
    d->setPosition(at);
    parent->addChild(d);
    return d;
}

}  // namespace

TEST(DaoDanViewAngles, WrapToWholeDegrees) {
    struct Case {
        float in, to360, toZero;
    };
    // The fraction is cut toward zero before wrapping: -90.7 becomes -90 and so 270, while -0.5
    // becomes 0 and not 359. The second form runs from -359 to 0, so 725 leaves 5, which is
    // written as -355.
    const Case cases[] = {
        {-90.7f, 270, -90}, {270, 270, -90},   {725, 5, -355}, {-725, 355, -5}, {0, 0, 0},     {360, 0, 0},
        {-360, 0, 0},       {359.9f, 359, -1}, {-0.5f, 0, 0},  {1, 1, -359},    {-1, 359, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(DaoDanView::to360Angle(c.in), c.to360);
        EXPECT_EQ(DaoDanView::toZeroAngle(c.in), c.toZero);
    }
}

TEST_F(DaoDanViewTest, FliesStraightUpAtAMonsterAboveAndLeavesPuffs) {
    MonsterView* m = walker(0, {7}, {360, 1000});
    DaoDanView* d = missileAt(m, 7, {360, 100}, effectLayer());
    EXPECT_EQ(d->getTarget(), m);
    EXPECT_NE(d->getActionByTag(DaoDanView::kAnimTag), nullptr);
    for (int i = 1; i <= 6; ++i) {
        d->tick(1.0f / 60);
        EXPECT_FLOAT_EQ(d->getRotation(), 0);
        EXPECT_NEAR(d->getPositionX(), 360, 1e-3);
        EXPECT_NEAR(d->getPositionY(), 100 + i * 800.0f / 60, 1e-2);
    }
    // One puff every 0.05 s, at the position the step started from.
    ASSERT_EQ(battle_->trails.size(), 2u);
    // At 1/60 s a step, 0.05 s is reached in the third tick, which starts after two steps of 13.33
    // points, at y 126.67. The sixth tick leaves the second puff.
    EXPECT_NEAR(battle_->trails[0].y, 100 + 2 * 800.0f / 60, 1e-2);
    EXPECT_TRUE(battle_->explosions.empty());
}

TEST_F(DaoDanViewTest, TurnsAtMostSixDegreesAFrameTheShortWayRound) {
    // A target far off at heading 349.5 (350 in whole degrees) from a missile heading 10.
    const float up = 10.5f * 0.017453292f;
    // The distance of 100000 keeps the bearing steady while the missile covers about 67 points in
    // five ticks.
    MonsterView* m = walker(0, {7}, {360 + 100000 * std::cos(up), 100 + 100000 * std::sin(up)});
    DaoDanView* d = missileAt(m, 7, {360, 100}, effectLayer());
    d->setRotation(100);
    std::vector<float> headings;
    for (int i = 0; i < 5; ++i) {
        eng::Vec2 p = d->getPosition();
        d->tick(1.0f / 60);
        headings.push_back(heading(d));
        EXPECT_NEAR(d->getPosition().distance(p), 800.0f / 60, 1e-2);
    }
    // From 10 the short way to 350 is 20 degrees down through 0: three full steps of 6, then the
    // last 2, after which the heading holds.
    EXPECT_EQ(headings, (std::vector<float>{4, 358, 352, 350, 350}));
}

TEST_F(DaoDanViewTest, AHitTakesTheIconAndAHitPointAndExplodes) {
    MonsterView* m = walker(3, {2, 3, 4}, {360, 600});
    DaoDanView* d = missileAt(m, 3, {360, 600 - 200}, effectLayer());
    int frames = 0;
    // The cap of 60 frames ends the loop if the missile never hits.
    while (d->getTarget() && frames < 60) {
        d->tick(1.0f / 60);
        ++frames;
    }
    // 13.33 points a frame, tested from where each step starts: 150 points are behind it in the
    // thirteenth frame.
    EXPECT_EQ(frames, 13);
    EXPECT_TRUE(d->isExploded());
    EXPECT_EQ(m->getHp(), 2);
    EXPECT_FALSE(m->chechImage(3));
    EXPECT_TRUE(m->chechImage(2));
    ASSERT_EQ(battle_->explosions.size(), 1u);
    // Twelve full steps cover 160 points, so the explosion is at y 560, 40 points short of the
    // monster. After eleven steps 53.33 points were still left, which was not yet a hit.
    EXPECT_NEAR(battle_->explosions[0].y, 400 + 12 * 800.0f / 60, 1e-2);
    // Without a target it does nothing more.
    eng::Vec2 p = d->getPosition();
    d->tick(1.0f / 60);
    EXPECT_EQ(d->getPosition(), p);
}

TEST_F(DaoDanViewTest, AMissileWhoseTargetDiedFirstDealsNothing) {
    MonsterView* m = walker(4, {2, 3, 4, 5, 7}, {360, 600});
    DaoDanView* dropped = missileAt(m, 2, {360, 580}, effectLayer());
    DaoDanView* stale = missileAt(m, 3, {360, 580}, effectLayer());
    dropped->setTarget(nullptr);
    dropped->tick(1.0f / 60);
    EXPECT_EQ(m->getHp(), 5);

    // The monster dies while the missile still points at it. The next tick must let the target go
    // without a hit or an explosion.
    m->descHp(9999, MonsterView::kHitAll, 0);
    int hp = m->getHp();
    stale->tick(1.0f / 60);
    EXPECT_EQ(stale->getTarget(), nullptr);
    EXPECT_FALSE(stale->isExploded());
    EXPECT_EQ(m->getHp(), hp);
    EXPECT_TRUE(battle_->explosions.empty());
}

TEST_F(DaoDanViewTest, KeepsItsTargetAliveWhileTargeted) {
    MonsterView* m = walker(0, {7}, {360, 900});
    DaoDanView* d = missileAt(m, 7, {360, 100}, effectLayer());
    advanceFrames(1);
    // Once the pool has drained: the object layer and the missile.
    eng::RefPtr<MonsterView> watch(m);
    // The third reference is watch itself. It is needed so that m can still be read after the
    // layer and the missile have both released it.
    EXPECT_EQ(m->getReferenceCount(), 3u);
    m->removeFromParent();
    EXPECT_EQ(m->getReferenceCount(), 2u) << "the missile still holds it";
    EXPECT_EQ(m->getState(), MonsterView::kAlive);
    d->tick(1.0f / 60);
    d->setTarget(nullptr);
    EXPECT_EQ(m->getReferenceCount(), 1u) << "let go with the target";
}
