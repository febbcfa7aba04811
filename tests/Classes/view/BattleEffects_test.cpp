// What the battle's frame does to its visual effects and items: the score pop-up, pause freezing
// the field, drops on the item bar, lightning over a black hole's hold, and gestures that pass
// over monsters still rising; and the monsters and lasting effects as the battle's own frame
// ticks, holds and removes them.
#include <gtest/gtest.h>

#include <set>

#include "game/DaoDanView.h"
#include "game/ItemEffectView.h"
#include "tests/Classes/view/BattleFixture.h"

namespace {

using battletest::BattleTest;
using battletest::configFor;

class BattleEffectsTest : public BattleTest {
protected:
    // A battle whose waves are empty: the field holds only what a test puts there.
    GameLayer* emptyBattle() {
        useConfig(configFor(2, 0, 100, 300));
        return startBattle();
    }
    // A monster standing still in the object layer, icons shown.
    static MonsterView* stander(GameLayer* battle, int type, const std::vector<int>& shapes, eng::Vec2 at) {
        MonsterView* m = MonsterView::createView(type, shapes);
        m->setPosition(at);
        battle->getObjLayer()->addChild(m);
        m->startRunDown();
        return m;
    }
    // The centre of an item-bar slot (11 black hole, 12 lightning, 13 bomb) on the screen.
    static eng::Vec2 slotAt(GameLayer* battle, int tag) {
        eng::Node* slot = battle->getUiLayer()->getChildByTag(tag);
        const eng::Rect box = slot->getBoundingBox();
        return slot->getParent()->convertToWorldSpace(
            eng::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    }
    // Drags the item of a slot with the finger and lets go at `at`.
    void dropItem(GameLayer* battle, int tag, eng::Vec2 at) {
        touchBegin(slotAt(battle, tag));
        touchMove(at);
        touchEnd(at);
    }
};

}  // namespace

TEST_F(BattleEffectsTest, AKillShowsItsPointsRisingAHundredPointsInHalfASecondThenGoes) {
    GameLayer* battle = emptyBattle();
    MonsterView* m = MonsterView::createView(3, {2, 3, 4});
    m->setPosition(eng::Vec2(200, 500));
    battle->monsterKill(m);
    eng::RefPtr<eng::LabelTTF> label(
        dynamic_cast<eng::LabelTTF*>(battle->getEffectLayer()->getChildren().back()));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "40");
    EXPECT_EQ(label->getFontSize(), 40);
    EXPECT_EQ(label->getLocalZOrder(), 1000);
    EXPECT_EQ(label->getPosition(), eng::Vec2(200, 500));
    advanceSeconds(0.25);
    EXPECT_NEAR(label->getPositionY(), 550, 4);
    EXPECT_EQ(label->getPositionX(), 200);
    advanceSeconds(0.2);
    EXPECT_NEAR(label->getPositionY(), 590, 4);
    EXPECT_NE(label->getParent(), nullptr);
    advanceSeconds(0.1);
    EXPECT_EQ(label->getParent(), nullptr);
}

TEST_F(BattleEffectsTest, PauseFreezesAMissileInFlightTheEffectsAndTheAnimations) {
    PlayerInfo::getInstance()->itemNumMap[2] = 1;
    GameLayer* battle = emptyBattle();
    MonsterView* m = stander(battle, 2, {9}, {360, 1000});
    battle->GestureCallBack(9, 1);
    ASSERT_EQ(battle->getMissileBatch()->getChildrenCount(), 1u);
    eng::RefPtr<DaoDanView> missile(dynamic_cast<DaoDanView*>(battle->getMissileBatch()->getChildren()[0]));
    dropItem(battle, 12, {360, 300});
    ASSERT_EQ(battle->getRunningEffects().size(), 1u);
    eng::RefPtr<ItemEffectView> lightning(battle->getRunningEffects()[0]);
    advanceFrames(3);

    battle->pauseGameAll(true);
    ASSERT_TRUE(battle->isPaused());
    const eng::Vec2 at = missile->getPosition();
    const float remaining = lightning->getRemaining();
    eng::RefPtr<eng::SpriteFrame> missileFrame(missile->displayFrame()),
        lightningFrame(lightning->displayFrame()), monsterFrame(m->displayFrame());
    advanceFrames(30);
    EXPECT_EQ(missile->getPosition(), at);
    EXPECT_EQ(lightning->getRemaining(), remaining);
    EXPECT_TRUE(missile->isFrameDisplayed(missileFrame.get()));
    EXPECT_TRUE(lightning->isFrameDisplayed(lightningFrame.get()));
    EXPECT_TRUE(m->isFrameDisplayed(monsterFrame.get()));

    battle->pauseGameAll(false);
    advanceFrames(6);
    EXPECT_GT(missile->getPositionY(), at.y + 60);
    EXPECT_NEAR(lightning->getRemaining(), remaining - 0.1f, 1e-3);
    EXPECT_FALSE(lightning->isFrameDisplayed(lightningFrame.get()));
    EXPECT_FALSE(m->isFrameDisplayed(monsterFrame.get()));
}

TEST_F(BattleEffectsTest, ADropBackOnTheItemBarStillUsesTheItem) {
    PlayerInfo::getInstance()->itemNumMap[3] = 2;
    GameLayer* battle = emptyBattle();
    java_.takeCalls();
    GameData::getInstance()->saveRequested = false;
    const eng::Vec2 slot = slotAt(battle, 13);
    touchBegin(slot);
    touchEnd(slot);
    EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[3], 1);
    EXPECT_EQ(battle->getItemUses(3), 1);
    EXPECT_EQ(
        dynamic_cast<eng::LabelTTF*>(battle->getUiLayer()->getChildByTag(13)->getChildByTag(2))->getString(),
        "1");
    EXPECT_EQ(callsWith("PLAYER_USE_BOMB").size(), 1u);
    EXPECT_TRUE(GameData::getInstance()->saveRequested);
}

TEST_F(BattleEffectsTest, LightningStrikesAMonsterInTheBlackHoleWithoutHoldingItLonger) {
    PlayerInfo::getInstance()->itemNumMap[1] = 1;
    PlayerInfo::getInstance()->itemNumMap[2] = 1;
    GameLayer* battle = emptyBattle();
    MonsterView* m = stander(battle, 4, {2, 3, 4, 5, 7}, {360, 600});
    dropItem(battle, 11, {360, 600});
    EXPECT_FLOAT_EQ(m->getEffectTime(ITEM_EFFECT_BLACK_HOLE), 3.0f);
    advanceFrames(30);
    const float hold = m->getEffectTime(ITEM_EFFECT_BLACK_HOLE);
    EXPECT_NEAR(hold, 2.5f, 0.02f);

    // The band's y is the drop's: 600, the monster in it.
    dropItem(battle, 12, {100, 600});
    EXPECT_EQ(m->getHp(), 4);
    EXPECT_FALSE(m->chechImage(2)) << "the first icon of the row";
    EXPECT_TRUE(m->chechImage(3));
    EXPECT_EQ(m->getEffectTime(ITEM_EFFECT_LIGHTNING), 0.0f);
    EXPECT_EQ(m->getEffectTime(ITEM_EFFECT_BLACK_HOLE), hold);
    // The second strike half a second later: still only the black hole's hold, running down.
    advanceFrames(31);
    EXPECT_EQ(m->getHp(), 3);
    EXPECT_EQ(m->getEffectTime(ITEM_EFFECT_LIGHTNING), 0.0f);
    EXPECT_NEAR(m->getEffectTime(ITEM_EFFECT_BLACK_HOLE), hold - 31.0f / 60, 0.02f);
}

TEST_F(BattleEffectsTest, GesturesPassOverMonstersStillRising) {
    useConfig(configFor(0, 1, 100, 300));
    GameLayer* battle = startBattle();
    advanceFrames(1);
    ASSERT_EQ(monstersOf(battle->getBackLayer()).size(), 1u);
    MonsterView* m = monstersOf(battle->getBackLayer())[0];
    const int shape = m->getShapes()[0];
    battle->GestureCallBack(shape, 1);
    EXPECT_EQ(battle->getMissileBatch()->getChildrenCount(), 0u);
    // Not even one that showed its icons: only the object layer is fired at.
    m->createImages(80);
    ASSERT_TRUE(m->chechImage(shape));
    battle->GestureCallBack(shape, 1);
    EXPECT_EQ(battle->getMissileBatch()->getChildrenCount(), 0u);
    m->removeALLShapeImage();

    advanceSeconds(4.05);
    ASSERT_EQ(m->getParent(), battle->getObjLayer());
    battle->GestureCallBack(shape, 1);
    EXPECT_EQ(battle->getMissileBatch()->getChildrenCount(), 1u);
}

// ---- Monsters and lasting effects in the battle layer's own frame

TEST_F(BattleEffectsTest, ABlackHolePullsTheNearestThreeAndHoldsThemWhileTheOthersWalk) {
    PlayerInfo::getInstance()->itemNumMap[1] = 1;
    GameLayer* battle = emptyBattle();
    std::vector<MonsterView*> monsters;
    for (float y : {500.0f, 900.0f, 450.0f, 1200.0f, 700.0f}) {
        MonsterView* m = stander(battle, 0, {7}, {360, y});
        m->setSpeed(120);
        monsters.push_back(m);
    }
    dropItem(battle, 11, {360, 400});
    advanceFrames(15);  // the pull takes 0.2 s
    const std::set<size_t> held = {0, 2, 4};
    const float ys[] = {500, 900, 450, 1200, 700};
    for (size_t i = 0; i < monsters.size(); ++i) {
        SCOPED_TRACE(i);
        if (held.count(i)) {
            EXPECT_EQ(monsters[i]->getPosition(), eng::Vec2(360, 400));
            EXPECT_NEAR(monsters[i]->getEffectTime(ITEM_EFFECT_BLACK_HOLE), 3.0f - 15.0f / 60, 1e-4);
        } else {
            EXPECT_LT(monsters[i]->getPositionY(), ys[i]);
        }
    }
    // The hold ends with the hole, which the frame then takes away; the three walk on from it.
    advanceFrames(170);
    EXPECT_TRUE(battle->getRunningEffects().empty());
    for (size_t i : held) EXPECT_LT(monsters[i]->getPositionY(), 400);
}

TEST_F(BattleEffectsTest, ALightningStrikesSixTimesAndKillsAFiveShapeMonsterOnTheFifth) {
    PlayerInfo::getInstance()->itemNumMap[2] = 1;
    GameLayer* battle = emptyBattle();
    auto walker = [&](const std::vector<int>& shapes, eng::Vec2 at) {
        MonsterView* m = stander(battle, 4, shapes, at);
        m->setSpeed(300);
        return m;
    };
    MonsterView* five = walker({2, 3, 4, 5, 7}, {360, 600});
    eng::RefPtr<MonsterView> keep(five);  // past its removal
    // Nine hit points: it counts the strikes.
    MonsterView* counter = walker({2, 3, 4, 5, 7, 8, 9, 10, 11}, {200, 620});
    // Walks into the band later and is held for what is left.
    MonsterView* late = walker({2, 3, 4, 5, 7, 8, 9, 10, 11}, {500, 700});
    dropItem(battle, 12, {100, 600});
    EXPECT_EQ(counter->getHp(), 8);
    // A frame time that keeps the half-second marks off frame boundaries.
    const float dt = 0.015f;
    std::vector<int> strikes;
    int fiveDied = 0, lateHeld = 0;
    float lateEntered = 0;
    for (int frame = 1; frame < 400 && !battle->getRunningEffects().empty(); ++frame) {
        int hp = counter->getHp();
        advanceFrames(1, dt);
        if (counter->getHp() < hp) strikes.push_back(frame);
        if (!fiveDied && five->isDie()) fiveDied = frame;
        if (late->checkHasEffect(ITEM_EFFECT_LIGHTNING)) {
            if (!lateHeld) lateEntered = late->getPositionY();
            ++lateHeld;
        }
    }
    EXPECT_TRUE(battle->getRunningEffects().empty());
    // At once, then every 34 frames (0.51 s) while the 3 s last.
    EXPECT_EQ(strikes, (std::vector<int>{34, 68, 102, 136, 170}));
    EXPECT_EQ(counter->getPositionY(), 620);
    EXPECT_EQ(fiveDied, 136);
    EXPECT_FALSE(five->chechImage(7));

    ASSERT_GT(lateHeld, 0);
    EXPECT_GT(lateEntered, 645);
    EXPECT_LE(lateEntered, 650);
    EXPECT_FALSE(late->checkHasEffect(ITEM_EFFECT_LIGHTNING));
    EXPECT_FLOAT_EQ(late->getPositionY(), lateEntered);
    // Held until the lightning ended, then it walks on; the five-shape monster's death counts.
    advanceFrames(1, dt);
    EXPECT_LT(late->getPositionY(), lateEntered);
    advanceFrames(9, 1.0f / 24);
    EXPECT_EQ(battle->getScore(), 70);
    EXPECT_EQ(five->getParent(), nullptr);
}

TEST_F(BattleEffectsTest, ALightningOnAnEmptyFieldStillStrikesAMonsterThatWalksIntoItsBand) {
    PlayerInfo::getInstance()->itemNumMap[2] = 1;
    GameLayer* battle = emptyBattle();
    dropItem(battle, 12, {360, 640});
    EXPECT_FALSE(soundQueuedOrPlayed("EFF_LIGHTING.mp3"));
    ASSERT_EQ(battle->getRunningEffects().size(), 1u);
    eng::RefPtr<MonsterView> m(stander(battle, 0, {7}, {360, 700}));
    m->setSpeed(300);
    advanceFrames(60);
    EXPECT_TRUE(m->isDie());
    EXPECT_EQ(m->getParent(), nullptr);
    EXPECT_EQ(battle->getScore(), 10);
}

TEST_F(BattleEffectsTest, AMonsterThatWalksOffTheBottomCostsALifeAndGoesAtTheNextFrame) {
    GameLayer* battle = emptyBattle();
    eng::RefPtr<MonsterView> m(stander(battle, 0, {7}, {360, 100}));
    m->setSpeed(600);
    m->setPositionY(-m->getContentSize().height * 0.5f + 1);
    MonsterView* other = stander(battle, 1, {8}, {200, 900});
    advanceFrames(1);
    EXPECT_EQ(m->getState(), MonsterView::kEscaped);
    EXPECT_EQ(battle->getLives(), 2);
    EXPECT_FALSE(m->chechImage(7));
    advanceFrames(1);
    EXPECT_EQ(m->getParent(), nullptr);
    EXPECT_EQ(battle->getObjLayer()->getChildren(), std::vector<eng::Node*>{other});
    EXPECT_EQ(battle->getLives(), 2);
}
