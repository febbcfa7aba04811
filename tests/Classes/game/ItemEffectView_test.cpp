/*
 * Drops each of the three item effects onto a field of monsters and reads the outcome back from
 * the monsters, the sound queue and the battle double. A dropped effect acts inside the drop
 * itself: holds, strikes, kills and sounds are checked before a frame is advanced, and frames are
 * only run to let death and explosion animations end. Monsters must therefore be on the field
 * before the drop.
 */
#include "game/ItemEffectView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "BattleObjectsTest.h"

namespace {

class ItemEffectViewTest : public gftest::BattleObjectsTest {
protected:
    // Searches the whole queue, so a check does not depend on what else the drop queued or in
    // which order.
    bool queued(const std::string& sound) const {
        const auto& s = pendingSounds();
        return std::find(s.begin(), s.end(), sound) != s.end();
    }
    // Keeps the order of the given list, so the result can be compared directly with a list built
    // from ascending indices.
    std::vector<MonsterView*> heldBy(itemEffectType kind, const std::vector<MonsterView*>& monsters) const {
        std::vector<MonsterView*> held;
        for (MonsterView* m : monsters)
            if (m->checkHasEffect(kind)) held.push_back(m);
        return held;
    }
};

}  // namespace

TEST_F(ItemEffectViewTest, EachKindHasItsDurationPlaceAndAnimation) {
    struct Case {
        itemEffectType kind;
        float duration;
        eng::Vec2 at;
    };
    // Black hole and bomb stay where they were dropped, while lightning keeps only the y: dropped
    // at (100, 500) it stands at (360, 500).
    const Case cases[] = {{ITEM_EFFECT_BLACK_HOLE, 3, {100, 500}},
                          {ITEM_EFFECT_LIGHTNING, 3, {360, 500}},
                          {ITEM_EFFECT_BOMB, 0, {100, 500}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ItemEffectView* e = ItemEffectView::createView(c.kind, {100, 500});
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getKind(), c.kind);
        EXPECT_FLOAT_EQ(e->getRemaining(), c.duration);
        EXPECT_EQ(e->getPosition(), c.at);
        EXPECT_FLOAT_EQ(e->getScale(), 2.0f);
        // The action is already running although the effect has not been added to any layer, so
        // createView() itself starts it.
        EXPECT_EQ(e->getNumberOfRunningActions(), 1u);
    }
    EXPECT_EQ(ItemEffectView::createView(ITEM_EFFECT_NONE, {0, 0}), nullptr);
    EXPECT_EQ(ItemEffectView::createView(itemEffectType(4), {0, 0}), nullptr);
    // Must come after the loop above, which still needs this frame to make the lightning effect.
    eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("tx20001.png");
    EXPECT_EQ(ItemEffectView::createView(ITEM_EFFECT_LIGHTNING, {0, 0}), nullptr);
    EXPECT_TRUE(logContains("ITEM: effect 2 has no frame tx20001.png"));
}

// With more than three monsters, only those from the hole up to the top edge compete, and the
// nearest three are held. With three or fewer, position does not matter: those at 300 and 1400 are
// both held.
TEST_F(ItemEffectViewTest, ABlackHolePullsTheNearestThreeAboveIt) {
    struct Case {
        const char* name;
        std::vector<float> ys;  // monsters at x 360, in child order
        // Ascending, because heldBy() returns monsters in child order and not by distance. For ys
        // 900, 1000, 1100, 1200, 410 the distances are 500, 600, 700, 800 and 10, so the last
        // monster takes a place and indices 0, 1, 4 remain.
        std::vector<int> held;  // indices
    };
    // The hole is at (360, 400); the top edge at 1280.
    const Case cases[] = {
        {"five above: the three nearest", {500, 900, 450, 1200, 700}, {0, 2, 4}},
        {"a nearer one comes last", {900, 1000, 1100, 1200, 410}, {0, 1, 4}},
        {"below the hole and above the top are not candidates", {390, 1300, 800, 900, 1000}, {2, 3, 4}},
        {"at most three: all, wherever they are", {300, 1400}, {0, 1}},
        {"only two candidates", {100, 200, 1290, 500, 600}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Monsters left from the previous case would compete for the three places.
        objLayer()->removeAllChildren();
        std::vector<MonsterView*> monsters;
        for (float y : c.ys) monsters.push_back(walker(0, {7}, {360, y}, 120));
        drop(ITEM_EFFECT_BLACK_HOLE, {360, 400});
        std::vector<MonsterView*> expected;
        for (int i : c.held) expected.push_back(monsters[size_t(i)]);
        EXPECT_EQ(heldBy(ITEM_EFFECT_BLACK_HOLE, monsters), expected);
        EXPECT_TRUE(queued("EFF_HOLE.mp3"));
        for (MonsterView* m : expected) EXPECT_FLOAT_EQ(m->getEffectTime(ITEM_EFFECT_BLACK_HOLE), 3.0f);
    }
}

// Distances are compared after the fraction is cut off: 30.2 and 30.7 both count as 30, and on a
// tie the later entry wins. The length handed back is the cut value too.
TEST_F(ItemEffectViewTest, TheFarthestOfEqualWholeDistancesIsTheLaterOne) {
    ItemEffectView* hole = ItemEffectView::createView(ITEM_EFFECT_BLACK_HOLE, {0, 0});
    eng::RefPtr<eng::Array> monsters(eng::Array::create());
    for (eng::Vec2 at : {eng::Vec2(0, 30.2f), eng::Vec2(0, 30.7f), eng::Vec2(0, 10)}) {
        MonsterView* m = MonsterView::createView(0, {7});
        m->setPosition(at);
        monsters->addObject(m);
    }
    // Starts at a value no distance can have, so the checks show that getMaxLength() writes it,
    // also for a null list, where it becomes 0.
    float length = -1;
    EXPECT_EQ(hole->getMaxLength(monsters.get(), length), monsters->objectAtIndex(1));
    EXPECT_FLOAT_EQ(length, 30);
    EXPECT_EQ(hole->getMaxLength(nullptr, length), nullptr);
    EXPECT_FLOAT_EQ(length, 0);
}

TEST_F(ItemEffectViewTest, LightningHoldsAndStrikesItsBand) {
    struct Case {
        float y;
        bool inBand;
    };
    // Dropped at y 600: the band is 550 .. 650, both ends included.
    const Case cases[] = {{650, true},     {550, true},     {600, true},
                          {650.5f, false}, {549.5f, false}, {900, false}};
    std::vector<MonsterView*> monsters;
    // Three hit points each, so a struck monster survives with 2 and has lost its first icon,
    // shape 2. The x of 200 differs from the drop's 100, as only y decides who is in the band.
    for (const Case& c : cases) monsters.push_back(walker(3, {2, 3, 4}, {200, c.y}, 120));
    ItemEffectView* lightning = drop(ITEM_EFFECT_LIGHTNING, {100, 600});
    EXPECT_TRUE(queued("EFF_LIGHTING.mp3"));
    for (size_t i = 0; i < monsters.size(); ++i) {
        SCOPED_TRACE(cases[i].y);
        EXPECT_EQ(monsters[i]->checkHasEffect(ITEM_EFFECT_LIGHTNING), cases[i].inBand);
        EXPECT_EQ(monsters[i]->getHp(), cases[i].inBand ? 2 : 3);
        EXPECT_EQ(monsters[i]->chechImage(2), !cases[i].inBand);
    }
    // The first strike has already landed at this point, with no frame advanced.
    EXPECT_FLOAT_EQ(lightning->getStrikeTime(), 0.5f);
}

TEST_F(ItemEffectViewTest, ABombKillsEveryLivingMonsterOnScreenAndRemovesItself) {
    MonsterView* small = walker(0, {7}, {200, 600});
    MonsterView* big = walker(4, {2, 3, 4, 5, 7}, {400, 900});
    // Not yet walked in from above the top edge.
    MonsterView* above = walker(2, {8}, {300, 1300});
    // Still rising behind the scenery: not in the object layer.
    MonsterView* rising = MonsterView::createView(3, {2, 3, 4});
    battle_->addChild(rising, -2);
    rising->startRunUp();

    // The reference keeps the bomb alive after it leaves its layer, so getParent() can still be
    // read at the end.
    eng::RefPtr<ItemEffectView> bomb(drop(ITEM_EFFECT_BOMB, {360, 640}));
    EXPECT_TRUE(queued("EFF_EXPLODE.mp3"));
    EXPECT_EQ(battle_->shakes, 1);
    EXPECT_TRUE(small->isDie());
    EXPECT_TRUE(big->isDie());
    EXPECT_FALSE(big->chechImage(7));
    EXPECT_FALSE(above->isDie());
    EXPECT_TRUE(above->chechImage(8));
    EXPECT_FALSE(rising->isDie());
    // Both monsters are dying, but only the type 0 kill is reported at once. The type 4 one is
    // reported after its death animation, which is over within 9/24 s.
    EXPECT_EQ(battle_->killed, std::vector<MonsterView*>{small});
    advanceFrames(9, 1.0f / 24);
    EXPECT_EQ(battle_->killed, (std::vector<MonsterView*>{small, big}));

    EXPECT_EQ(bomb->getParent(), effectLayer());
    advanceFrames(25, 1.0f / 24);
    EXPECT_EQ(bomb->getParent(), nullptr);
}

TEST_F(ItemEffectViewTest, AnEffectWithNoMonsterOnTheFieldDoesNothing) {
    for (itemEffectType kind : {ITEM_EFFECT_BLACK_HOLE, ITEM_EFFECT_LIGHTNING, ITEM_EFFECT_BOMB}) {
        SCOPED_TRACE(int(kind));
        ItemEffectView* e = drop(kind, {360, 640});
        // The target list stays null instead of becoming an empty list, so code that reads it has
        // to allow for null.
        EXPECT_EQ(e->getTargetList(), nullptr);
        EXPECT_TRUE(pendingSounds().empty());
    }
    EXPECT_EQ(battle_->shakes, 0);
}
