/*
 * Drives single monsters through their life: creation, icon rows, hits, walking, holds, escape and
 * death. Most tests place a monster with walker(), change it through descHp(), addEffect() or
 * tick(), and compare its state with what the battle double recorded in lists such as killed, left
 * and flashes. Time moves in two ways: tick() advances walking and holds directly, while
 * advanceFrames() lets the death animation play.
 */
#include "game/MonsterView.h"

#include <gtest/gtest.h>

#include "BattleObjectsTest.h"

namespace {

using gftest::BattleObjectsTest;
using MonsterViewTest = BattleObjectsTest;

// Positions are relative to the monster, in the order of its shapes. A shape without an icon is
// skipped, so a monster that shows no row gives an empty list.
std::vector<eng::Vec2> iconOffsets(const MonsterView* m) {
    std::vector<eng::Vec2> offsets;
    for (int shape : m->getShapes())
        if (m->chechImage(shape)) offsets.push_back(m->getImage(shape)->getPosition() - m->getPosition());
    return offsets;
}

// Order comes from the monster's shapes and presence from its icons, so an icon taken by a hit
// shows up as a gap: 2, 3, 4 becomes 2, 4.
std::vector<int> shownShapes(const MonsterView* m) {
    std::vector<int> shown;
    for (int shape : m->getShapes())
        if (m->chechImage(shape)) shown.push_back(shape);
    return shown;
}

}  // namespace

TEST_F(MonsterViewTest, EveryTypeIsMadeFromItsBodyFrameAndOthersAreNot) {
    for (int type = 0; type < MonsterView::kTypes; ++type) {
        SCOPED_TRACE(type);
        MonsterView* m = MonsterView::createView(type, {2, 3, 4});
        ASSERT_NE(m, nullptr);
        float h = m->getContentSize().height;
        EXPECT_GT(h, 0);
        EXPECT_EQ(m->getHp(), 3);
        EXPECT_EQ(m->getScore(), GameConfig::getInstance()->getMonsterScore(type));
        EXPECT_EQ(m->getState(), MonsterView::kAlive);
        EXPECT_FLOAT_EQ(m->getStride(), 0.2f);
        // The rise depends on body height and type: with a height of 100, types 0 and 1 rise 100
        // points, the others 30.
        EXPECT_FLOAT_EQ(m->getMoveUpLength(), type <= 1 ? h * 0.5f + 50 : h * 0.5f - 20);
        EXPECT_FALSE(m->needRemove());
    }
    EXPECT_EQ(MonsterView::getMonsterSize(), eng::Size(100, 100));

    // Valid types run from 0 to 4; both neighbours of that range give null.
    EXPECT_EQ(MonsterView::createView(-1, {2}), nullptr);
    EXPECT_EQ(MonsterView::createView(5, {2}), nullptr);
    EXPECT_TRUE(logContains("MONSTER: no monster of type 5"));
    // Done last because the loop above needs the type 2 frame.
    eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("0030001.png");
    EXPECT_EQ(MonsterView::createView(2, {2}), nullptr);
    EXPECT_TRUE(logContains("MONSTER: type 2 has no body frame 0030001.png"));
}

// The number of shapes selects the layout and the type shifts a single icon: 80 up for type 0, 30
// for types 1 and 2, none for type 3. Two icons stand 100 apart, three 80 apart, and five form a
// lower row of three and an upper row of two. Four shapes have no layout, so no icon is made.
TEST_F(MonsterViewTest, IconRowsAreLaidOutByHitPoints) {
    struct Case {
        int type;
        std::vector<int> shapes;
        std::vector<eng::Vec2> offsets;
    };
    const Case cases[] = {
        {0, {7}, {{0, 80}}},
        {1, {7}, {{0, 30}}},
        {2, {7}, {{0, 30}}},
        {3, {9}, {{0, 0}}},
        {3, {2, 3}, {{-50, 0}, {50, 0}}},
        {3, {2, 3, 4}, {{-80, 0}, {0, 0}, {80, 0}}},
        {4, {2, 3, 4, 5}, {}},
        {4, {2, 3, 4, 5, 7}, {{-80, -50}, {0, -50}, {80, -50}, {-50, 50}, {50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.shapes.size() << " shapes");
        // The battle double outlives each case, so its list is emptied to hold only the icons of
        // this monster.
        battle_->shapes.clear();
        MonsterView* m = walker(c.type, c.shapes, {300, 900});
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(iconOffsets(m), c.offsets);
        // The battle made one icon per shape shown, in row order.
        EXPECT_EQ(battle_->shapes,
                  std::vector<int>(c.shapes.begin(), c.shapes.begin() + long(c.offsets.size())));
        m->removeFromParent();
    }
}

// A kHitShape hit always costs its hit points while the monster lives, whether or not the named
// icon is still there. That is why three missiles kill here although one of them finds nothing to
// take.
TEST_F(MonsterViewTest, MissilesTakeTheirShapesAndTheThirdHitKills) {
    MonsterView* m = walker(3, {2, 3, 4}, {360, 700});
    eng::RefPtr<MonsterView> keep(m);  // past its removal
    m->descHp(1, MonsterView::kHitShape, 3);
    EXPECT_EQ(shownShapes(m), (std::vector<int>{2, 4}));
    EXPECT_EQ(m->getHp(), 2);
    // A hit that does not kill restarts the walk cycle.
    EXPECT_NE(m->getActionByTag(MonsterView::kWalkTag), nullptr);
    // A second missile for a shape already gone still costs a hit point.
    m->descHp(1, MonsterView::kHitShape, 3);
    EXPECT_EQ(shownShapes(m), (std::vector<int>{2, 4}));
    EXPECT_EQ(m->getHp(), 1);
    m->descHp(1, MonsterView::kHitShape, 4);
    EXPECT_TRUE(m->isDie());
    EXPECT_EQ(m->getState(), MonsterView::kDying);
    // No missile took shape 2; dying clears whatever icons are left.
    EXPECT_TRUE(shownShapes(m).empty());
    EXPECT_EQ(battle_->flashes.size(), 3u);
    EXPECT_EQ(battle_->retargeted, std::vector<MonsterView*>{m});
    // Types 3 and 4 play frames 28 .. 35 before the kill counts.
    EXPECT_TRUE(battle_->killed.empty());
    // The kill is still unreported after 6/24 s and has been reported by 9/24 s.
    advanceFrames(6, 1.0f / 24);
    EXPECT_TRUE(battle_->killed.empty());
    advanceFrames(3, 1.0f / 24);
    EXPECT_EQ(battle_->killed, std::vector<MonsterView*>{m});
    // A hit on a monster that is already dying changes nothing and reports nothing.
    m->descHp(1, MonsterView::kHitShape, 2);
    EXPECT_EQ(battle_->killed.size(), 1u);
    EXPECT_EQ(battle_->flashes.size(), 3u);
}

TEST_F(MonsterViewTest, LightningTakesTheFirstIconLeftAndABombTakesAll) {
    MonsterView* m = walker(4, {2, 3, 4, 5, 7}, {360, 700});
    // Removes shape 2 by name, so that the first icon left for the next hit is 3 and not the first
    // shape of the list.
    m->descHp(1, MonsterView::kHitShape, 2);
    while (!pendingSounds().empty()) AudioManager::getInstance()->update(0);
    // The queue was drained just before, so the two sounds expected below both belong to this one
    // hit.
    m->descHp(1, MonsterView::kHitFirst, 0);
    EXPECT_EQ(shownShapes(m), (std::vector<int>{4, 5, 7}));
    EXPECT_EQ(pendingSounds(), (std::vector<std::string>{"EXPLODE.mp3", "EXPLODE.mp3"}));

    MonsterView* quick = walker(2, {9}, {200, 700});
    quick->descHp(9999, MonsterView::kHitAll, 0);
    // Types 0 .. 2 die without a death animation: the kill is reported in the same call.
    EXPECT_EQ(battle_->killed, std::vector<MonsterView*>{quick});
    EXPECT_TRUE(quick->needRemove());
    EXPECT_FALSE(quick->chechImage(9));
    // Hit points are not stopped at zero: 1 - 9999 leaves -9998, so a test for death must not
    // compare with exactly 0.
    EXPECT_EQ(quick->getHp(), 1 - 9999);
}

// Stride starts at 0.2 and grows by 1 per second up to 2. It is raised before the step is taken,
// and the step is time x speed x half the stride.
TEST_F(MonsterViewTest, StrideGrowsWhileWalkingAndAHoldKeepsIt) {
    MonsterView* m = walker(0, {7}, {360, 1000}, 120);
    for (int i = 0; i < 6; ++i) m->tick(1.0f / 60);  // 0.1 s: stride 0.3
    EXPECT_NEAR(m->getStride(), 0.3f, 1e-5);
    float y = m->getPositionY();
    m->tick(0.1f);  // stride 0.4: 0.1 x 120 x 0.2
    EXPECT_NEAR(m->getPositionY(), y - 2.4f, 1e-3);

    // One effect excludes the others: while lightning holds the monster, checkCanAddEffect()
    // refuses a bomb too.
    m->addEffect(ITEM_EFFECT_LIGHTNING, 0.5f);
    EXPECT_TRUE(m->checkHasEffect(ITEM_EFFECT_LIGHTNING));
    EXPECT_FALSE(m->checkCanAddEffect(ITEM_EFFECT_BOMB));
    eng::Vec2 held = m->getPosition();
    // Two ticks of 0.25 s use up the 0.5 s hold exactly. Neither moves the monster nor raises its
    // stride, which stays at 0.4.
    m->tick(0.25f);
    // Also still in the frame in which the hold runs out.
    m->tick(0.25f);
    EXPECT_EQ(m->getPosition(), held);
    EXPECT_NEAR(m->getStride(), 0.4f, 1e-5);
    EXPECT_FALSE(m->checkHasEffect(ITEM_EFFECT_LIGHTNING));
    EXPECT_TRUE(m->checkCanAddEffect(ITEM_EFFECT_BLACK_HOLE));
    m->tick(0.1f);  // walks on at the stride it had: 0.5
    EXPECT_NEAR(m->getPositionY(), held.y - 0.1f * 120 * 0.25f, 1e-3);

    // Uncapped growth would give 10.5 here.
    m->tick(10);
    EXPECT_FLOAT_EQ(m->getStride(), 2.0f);
}

// A positive speedX walks to the left. From x 52 at speed 150 the step of 2.25 ends at 49.75,
// inside the turning zone, and the sign flips; from 60 it ends at 57.75 and nothing happens. The
// turn changes only the speed, and the position is not pushed back to the bound.
TEST_F(MonsterViewTest, SidewaysWalkersTurnAtTheEdges) {
    struct Case {
        float x, speedX;
        bool turns;
    };
    // Right bound 720: the turns are at x <= 50 and x >= 670.
    const Case cases[] = {{52, 150, true},    {60, 150, false},  {668, -150, true},
                          {660, -150, false}, {52, -150, false}, {668, 150, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", speed " << c.speedX);
        MonsterView* m = walker(0, {7}, {c.x, 900});
        m->setSpeedX(c.speedX);
        m->tick(0.1f);  // stride 0.3: 0.1 x 150 x 0.15 = 2.25 points
        EXPECT_NEAR(m->getPositionX(), c.x - 0.1f * c.speedX * 0.15f, 1e-3);
        EXPECT_EQ(m->getSpeedX(), c.turns ? -c.speedX : c.speedX);
        m->removeFromParent();
    }
}

// Scale falls evenly from 1 at y 200 to 0.5 at y 1400, so 800, halfway between, gives 0.75. Below
// 200 it stays at 1.
TEST_F(MonsterViewTest, GrowsFromHalfToFullSizeByDepthAndLowerOnesAreInFront) {
    MonsterView* m = walker(1, {7}, {360, 1400});
    struct Case {
        float y, scale;
    };
    for (Case c : {Case{1400, 0.5f}, Case{800, 0.75f}, Case{200, 1.0f}, Case{50, 1.0f}}) {
        SCOPED_TRACE(c.y);
        m->setPositionY(c.y);
        // Scale and depth are refreshed in tick(), not when the position is set; the tiny step
        // does that while hardly moving the monster.
        m->tick(1e-4f);
        EXPECT_FLOAT_EQ(m->getScale(), c.scale);
        EXPECT_EQ(m->getLocalZOrder(), int(10000 - m->getPositionY()));
    }
    MonsterView* higher = walker(1, {8}, {300, 700});
    higher->tick(1e-4f);
    EXPECT_LT(higher->getLocalZOrder(), m->getLocalZOrder());
    // The monster at y 50 was added first and still comes last among the children, because their
    // order follows the z order: about 9950 against 9300.
    EXPECT_EQ(objLayer()->getChildren().back(), m);
}

TEST_F(MonsterViewTest, WalkingOffTheBottomIsAnEscape) {
    MonsterView* m = walker(0, {7}, {360, 100}, 600);
    MonsterView* other = walker(1, {8}, {200, 900});
    // At minus half the body height the monster is completely below the screen. It starts one
    // point above that and steps 0.1 x 600 x 0.15 = 9 down, which crosses the line.
    float bottom = -m->getContentSize().height * 0.5f;
    m->setPositionY(bottom + 1);
    m->tick(0.1f);  // stride 0.3: 9 points down
    EXPECT_EQ(m->getState(), MonsterView::kEscaped);
    EXPECT_FALSE(m->chechImage(7));
    EXPECT_EQ(battle_->left, std::vector<MonsterView*>{m});
    EXPECT_TRUE(m->needRemove());
    EXPECT_FALSE(m->checkCanAddEffect(ITEM_EFFECT_BLACK_HOLE));
    other->tick(0.1f);
    EXPECT_EQ(other->getState(), MonsterView::kAlive);
    EXPECT_EQ(battle_->left.size(), 1u);
    // An escape goes to the battle's left list only and must not count as a kill.
    EXPECT_TRUE(battle_->killed.empty());
}

TEST_F(MonsterViewTest, IconsFollowTheMonsterAndRisingMonstersHaveNone) {
    MonsterView* riser = MonsterView::createView(3, {2, 3, 4});
    objLayer()->addChild(riser);
    // A rising monster plays the walk cycle but has no icons yet, and tick() does not move it;
    // walking down is a separate state.
    riser->startRunUp();
    EXPECT_FALSE(riser->isRunDown());
    EXPECT_NE(riser->getActionByTag(MonsterView::kWalkTag), nullptr);
    EXPECT_FALSE(riser->chechImage(2));
    riser->setPositionY(500);
    riser->tick(0.1f);
    EXPECT_FLOAT_EQ(riser->getPositionY(), 500);

    MonsterView* m = walker(3, {2, 3, 4}, {360, 900}, 300);
    for (int i = 0; i < 10; ++i) m->tick(1.0f / 60);
    EXPECT_LT(m->getPositionY(), 900);
    // In a row of three, the first and last shapes sit 80 to either side, and they must keep that
    // distance after every step.
    EXPECT_EQ(m->getImage(2)->getPosition(), m->getPosition() + eng::Vec2(-80, 0));
    EXPECT_EQ(m->getImage(4)->getPosition(), m->getPosition() + eng::Vec2(80, 0));
}

TEST_F(MonsterViewTest, WithoutARunningBattleAMonsterOnlyChangesItself) {
    MonsterView* m = walker(0, {7}, {360, 900});
    ASSERT_TRUE(m->chechImage(7));
    // Cleared only after the first monster got its icon, which covers both cases: one that never
    // had an icon and one that must drop it without a battle.
    Battle::setRunning(nullptr);
    MonsterView* lone = MonsterView::createView(0, {7});
    scene()->addChild(lone);
    lone->startRunDown();
    EXPECT_FALSE(lone->chechImage(7));
    lone->descHp(1, MonsterView::kHitShape, 7);
    // Even with nobody to report to, a killing hit has to leave the monster ready for removal.
    EXPECT_TRUE(lone->needRemove());
    m->descHp(1, MonsterView::kHitShape, 7);
    EXPECT_FALSE(m->chechImage(7));
    EXPECT_TRUE(battle_->killed.empty());
}
