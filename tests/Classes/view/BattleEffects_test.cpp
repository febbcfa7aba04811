// What the battle's frame does to its visual effects and items: the score pop-up, pause freezing
// the field, drops on the item bar, lightning over a black hole's hold, and gestures that pass
// over monsters still rising.
#include <gtest/gtest.h>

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
    eng::RefPtr<eng::LabelTTF> label(dynamic_cast<eng::LabelTTF*>(battle->getEffectLayer()->getChildren().back()));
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
    eng::RefPtr<eng::SpriteFrame> missileFrame(missile->displayFrame()), lightningFrame(lightning->displayFrame()),
        monsterFrame(m->displayFrame());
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
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(battle->getUiLayer()->getChildByTag(13)->getChildByTag(2))->getString(),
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
