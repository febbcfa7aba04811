// Whole battles on the started game: opened from the scene file, driven by frames of the manual
// clock and by one finger through the touch dispatcher.

#include <json/reader.h>
#include <json/writer.h>

#include <map>
#include <set>

#include "engine/actions/actions.h"
#include "game/CustomerRandom.h"
#include "game/DaoDanView.h"
#include "game/ItemEffectView.h"
#include "game/PlayerView.h"
#include "storage/TimeUtils.h"
#include "tests/Classes/view/BattleFixture.h"

namespace {

using battletest::BattleTest;
using battletest::configFor;
using battletest::StandInScreen;

// The y of the screen's top edge. Monsters that walk in from above start beyond it, and gestures
// and bombs spare a monster while its y is greater.
constexpr float kTop = 1280;

// Every monster of the object layer has walked fully onto the screen.
bool allOnScreen(GameLayer* battle) {
    auto monsters = BattleTest::monstersOf(battle->getObjLayer());
    // The emptiness check matters because all_of is true for an empty range: a wait for this
    // condition would otherwise end before the first wave exists. On screen means below 1280 - 60
    // = 1220. Monsters still rising in the back layer are not looked at, so the callers use type
    // 2, which starts in the object layer.
    return !monsters.empty() && std::all_of(monsters.begin(), monsters.end(),
                                            [](MonsterView* m) { return m->getPositionY() < kTop - 60; });
}
// Where a finger must go down to pick up an item. In PlayerInfo::itemNumMap the black hole is item
// 1, the lightning item 2 and the bomb item 3.
const eng::Vec2 kHoleSlot(62, 560), kLightningSlot(62, 440), kBombSlot(62, 320);

// ---- Structure

TEST_F(BattleTest, OpensFromItsSceneFileRegistersItselfAndBuildsItsNodeTreeInOrder) {
    GameLayer* battle = startBattle();
    // The ASSERT checks end the test here on a null pointer, since the lines below dereference
    // these nodes.
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(Battle::running(), battle);
    EXPECT_EQ(GameView::getInstance()->getGameLayer(), battle);
    ASSERT_NE(battle->getObjLayer(), nullptr);
    ASSERT_NE(battle->getEffectLayer(), nullptr);
    ASSERT_NE(battle->getUiLayer(), nullptr);
    ASSERT_NE(battle->getCurScoreLabel(), nullptr);
    ASSERT_NE(battle->getBestScoreLabel(), nullptr);
    ASSERT_NE(battle->getArchNode(), nullptr);
    EXPECT_FALSE(battle->getArchNode()->isVisible());

    struct Row {
        eng::Node* node;
        eng::Node* parent;
        int z;
    };
    // The z values fix what covers what: scenery at -2 and -1 lies behind the player, monsters lie
    // in front of the player, and the bar with lives and items lies above the rest. The missile
    // and effect batches hang in the effect layer at -1, so an effect added there with a higher z,
    // such as the hit flash at 500, covers them.
    const Row rows[] = {
        {battle->getBackLayer(), battle, -2},
        {battle->getForeground(), battle, -1},
        {battle->getPlayer(), battle, 0},
        {battle->getObjLayer(), battle, 1},
        {battle->getEffectLayer(), battle, 2},
        {battle->getShapeBatch(), battle, 10},
        {battle->getUiLayer(), battle, 10000},
        {battle->getMissileBatch(), battle->getEffectLayer(), -1},
        {battle->getEffectBatch(), battle->getEffectLayer(), -1},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.node, nullptr);
        EXPECT_EQ(row.node->getParent(), row.parent);
        EXPECT_EQ(row.node->getLocalZOrder(), row.z);
    }
    EXPECT_NE(dynamic_cast<eng::SpriteBatchNode*>(battle->getMissileBatch()), nullptr);
    EXPECT_NE(dynamic_cast<eng::SpriteBatchNode*>(battle->getShapeBatch()), nullptr);
    // The sky behind everything.
    EXPECT_EQ(battle->getChildren().front()->getLocalZOrder(), -3);
    EXPECT_EQ(battle->getPlayer()->getPosition(), VisibleRect::bottom() + eng::Vec2(0, 100));
    EXPECT_EQ(battle->getForeground()->getPosition(), VisibleRect::center());
    EXPECT_EQ(battle->getLives(), 3);
    // Tags 1 to 3 are the life icons. With 2 lives left the icon with tag 3 is the one hidden.
    for (int tag : {1, 2, 3}) EXPECT_TRUE(battle->getUiLayer()->getChildByTag(tag)->isVisible());

    // It draws: the sky fills the top of the screen.
    drawFrames();
    renderFrame();
    // A colour other than opaque black, together with full alpha, shows that something was painted
    // at this point.
    EXPECT_NE(pixel(360, 1100), eng::Color4B(0, 0, 0, 255));
    EXPECT_EQ(pixel(360, 1100).a, 255);
}

TEST_F(BattleTest, TheFirstWaveComesOnTheFirstFrameAndTheNextAfterItsCoolTime) {
    // The arguments are the monster type, the monsters per wave, the cool time in seconds and the
    // speed.
    useConfig(configFor(2, 2, 1.5, 300));
    GameLayer* battle = startBattle();
    EXPECT_TRUE(monstersOf(battle->getObjLayer()).empty());
    advanceFrames(1);
    EXPECT_EQ(monstersOf(battle->getObjLayer()).size(), 2u);
    EXPECT_FLOAT_EQ(battle->getSpawnTimer(), 1.5f);
    // At 60 frames a second a cool time of 1.5 s is 90 frames, so 85 more frames stay short of the
    // second wave and the 10 after them pass it. The margin on both sides keeps rounding of the
    // summed frame times from deciding the result.
    advanceFrames(85);
    EXPECT_EQ(monstersOf(battle->getObjLayer()).size(), 2u);
    advanceFrames(10);
    EXPECT_EQ(monstersOf(battle->getObjLayer()).size(), 4u);
}

TEST_F(BattleTest, AFrameOfThreeTenthsOrMoreIsDroppedAndAShorterOneRuns) {
    useConfig(configFor(2, 1, 5, 300));
    GameLayer* battle = startBattle();
    // With the scheduled update off, the spawn timer changes only through the calls below, each
    // with a chosen frame time.
    battle->unscheduleUpdate();
    struct Case {
        float dt;
        bool runs;
    };
    // The limit itself is dropped: 0.3 does not run and 0.2999 does. The first call that runs
    // brings the wave and sets the timer to 5, the second counts it down to about 4.7, so a
    // changed timer is the sign of a frame that ran.
    for (const Case c : {Case{0.3f, false}, Case{0.5f, false}, Case{0.29f, true}, Case{0.2999f, true}}) {
        const float before = battle->getSpawnTimer();
        battle->update(c.dt);
        if (c.runs) {
            EXPECT_NE(battle->getSpawnTimer(), before) << c.dt;
        } else {
            EXPECT_EQ(battle->getSpawnTimer(), before) << c.dt;
        }
    }
}

// Monsters of every type carry rows as their type asks: one shape outside 6, 18 and 19, or three
// and five different ones from the nine simple shapes.
TEST_F(BattleTest, WavesGiveEachTypeItsRowOfShapes) {
    // Rows longer than one draw from these nine shapes, while a single shape may come from the
    // wider range checked below.
    const std::set<int> pool = {2, 3, 4, 5, 7, 8, 9, 10, 11};
    struct Case {
        int type;
        size_t length;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{4, 5}}) {
        useConfig(configFor(c.type, 6, 100, 300));
        GameLayer* battle = startBattle();
        battle->unscheduleUpdate();
        // Ten waves of six are made by direct calls, with no frame between them, so no monster has
        // moved or changed its layer when it is checked.
        for (int wave = 0; wave < 10; ++wave) battle->createNewMonster();
        std::vector<MonsterView*> monsters = monstersOf(battle->getObjLayer());
        // Rising monsters are still in the back layer, so both layers together must hold the 60.
        for (MonsterView* m : monstersOf(battle->getBackLayer())) monsters.push_back(m);
        ASSERT_EQ(monsters.size(), 60u) << c.type;
        for (MonsterView* m : monsters) {
            // A draw of 0 gives type 0 whatever its weight.
            const size_t length = m->getType() == c.type ? c.length : 1;
            EXPECT_TRUE(m->getType() == c.type || m->getType() == 0);
            const std::vector<int>& row = m->getShapes();
            ASSERT_EQ(row.size(), length);
            // A set drops duplicates, so its size equals the row length only when the shapes all
            // differ.
            EXPECT_EQ(std::set<int>(row.begin(), row.end()).size(), length) << "a shape repeats";
            for (int s : row) {
                if (length == 1) {
                    EXPECT_TRUE(s >= 2 && s <= 22 && s != 6 && s != 18 && s != 19) << s;
                } else {
                    EXPECT_TRUE(pool.count(s)) << s;
                }
            }
            // Type 2 walks in above the top edge; the others rise from behind the scenery.
            if (m->getType() == 2) {
                EXPECT_GT(m->getPositionY(), kTop);
                EXPECT_TRUE(m->isRunDown());
            } else {
                EXPECT_FALSE(m->isRunDown());
                EXPECT_FLOAT_EQ(m->getScale(), 0.5f);
            }
            // x is drawn as 150 + rand % 420, which gives 150 to 569. The upper bound of 570 is
            // therefore exclusive.
            EXPECT_GE(m->getPositionX(), 150);
            EXPECT_LT(m->getPositionX(), 720 - 150);
        }
    }
}

// The level follows the score at every wave: with "SCORE" [100, 300], kills that take the score from
// 90 to 110 make the next wave a level-1 wave (its cool time, 4 s).
TEST_F(BattleTest, TheLevelOfEachWaveFollowsTheScore) {
    Json::Value doc;
    ASSERT_TRUE(Json::Reader().parse(configFor(2, 1, 5, 300, 0, "[100, 300]", 3), doc));
    // Each level gets its own cool time, so the spawn timer after a wave tells which level the
    // wave was made at.
    doc["COOL_TIME"] = Json::arrayValue;
    for (double t : {5.0, 4.0, 3.0}) doc["COOL_TIME"].append(t);
    useConfig(Json::FastWriter().write(doc));
    GameLayer* battle = startBattle();
    battle->unscheduleUpdate();
    // Types 0, 1 and 2 (10, 15 and 20 points) die at once and score in the same call.
    auto kill = [&](int type) {
        // The monster is never added to a layer, so this reference is what keeps it alive through
        // descHp. The damage of 9999 is far more than its hit points.
        eng::RefPtr<MonsterView> m(MonsterView::createView(type, {3}));
        m->descHp(9999, MonsterView::kHitAll, 0);
    };
    struct Step {
        int killType, kills;
        int score, level;
        float coolTime;
    };
    // The steps build on each other: 4 x 20 = 80, + 10 = 90, + 20 = 110, + 9 x 20 = 290, + 10 =
    // 300, + 10 x 15 = 450. Reaching a bound exactly is enough, as 300 already gives level 2, and
    // 450 stays there because level 2 is the last.
    const Step steps[] = {
        {0, 0, 0, 0, 5},   {2, 4, 80, 0, 5},  {0, 1, 90, 0, 5},   {2, 1, 110, 1, 4},
        {2, 9, 290, 1, 4}, {0, 1, 300, 2, 3}, {1, 10, 450, 2, 3},
    };
    for (const Step& step : steps) {
        for (int k = 0; k < step.kills; ++k) kill(step.killType);
        EXPECT_EQ(battle->getScore(), step.score);
        // The level is read before the next wave is made, so the kills alone must have brought it
        // up to date. The wave then takes its cool time from that level.
        EXPECT_EQ(battle->getLevel(), step.level) << step.score;
        battle->createNewMonster();
        EXPECT_FLOAT_EQ(battle->getSpawnTimer(), step.coolTime) << step.score;
    }
}

TEST_F(BattleTest, ARisingMonsterWalksDownFromTheObjectLayerOnceItsRiseEnds) {
    useConfig(configFor(0, 1, 100, 300));
    GameLayer* battle = startBattle();
    advanceFrames(1);
    // Type 0 begins in the back layer, behind the scenery, and changes to the object layer when
    // its rise ends.
    ASSERT_EQ(monstersOf(battle->getBackLayer()).size(), 1u);
    MonsterView* m = monstersOf(battle->getBackLayer())[0];
    EXPECT_NEAR(m->getPositionY(), 800, 1);
    const float rise = m->getMoveUpLength();
    // Holding a reference keeps the action's address from being reused, so the pointer comparison
    // further down really proves that it is the same action.
    eng::RefPtr<eng::Action> walk(m->getActionByTag(1));
    ASSERT_NE(walk, nullptr) << "walks while it rises";
    advanceSeconds(4.05);
    ASSERT_EQ(monstersOf(battle->getObjLayer()).size(), 1u);
    // The same object changes layers; it is not replaced by a new monster.
    EXPECT_EQ(monstersOf(battle->getObjLayer())[0], m);
    EXPECT_TRUE(m->isRunDown());
    // The rise ends at 800 + rise. A y just below that, by less than 10, shows that the monster
    // went all the way up and has only begun to walk down.
    EXPECT_LT(m->getPositionY(), 800 + rise);
    EXPECT_GT(m->getPositionY(), 800 + rise - 10);
    // The same walk goes on in the object layer: its frames still change (1/24 s each).
    EXPECT_EQ(m->getActionByTag(1), walk.get());
    eng::RefPtr<eng::SpriteFrame> shown(m->displayFrame());
    // Six frames are 0.1 s at 60 a second, more than two animation frames of 1/24 s, so a running
    // walk must show another picture.
    advanceFrames(6);
    EXPECT_FALSE(m->isFrameDisplayed(shown.get()));
}

// ---- The road of one stroke

TEST_F(BattleTest, AStrokeOfAShapeKillsExactlyTheMonstersShowingIt) {
    useConfig(configFor(2, 6, 100, 300));
    // The seed base must be set before the battle starts, because a layer takes its seed when it
    // is created. The seed fixes the shapes of the wave and so whether it is mixed.
    GameLayer::setSeedBase(5);
    GameLayer* battle = startBattle();
    // Until every monster of the wave has walked onto the screen.
    ASSERT_TRUE(runUntil([&] { return allOnScreen(battle); }, 8));
    std::vector<MonsterView*> monsters = monstersOf(battle->getObjLayer());
    ASSERT_EQ(monsters.size(), 6u);
    // A type 2 monster has a row of one shape, so the first entry is its whole row and one hit
    // kills it.
    const int kind = monsters[0]->getShapes()[0];
    // The references let the test question the killed monsters after they have left their layer.
    // Splitting the wave before the stroke keeps the expected result independent of what the
    // stroke does.
    std::vector<eng::RefPtr<MonsterView>> hit, spared;
    for (MonsterView* m : monsters) (m->chechImage(kind) ? hit : spared).emplace_back(m);
    ASSERT_FALSE(spared.empty()) << "the seed should give a wave with more than one shape";
    const size_t icons = battle->getShapeBatch()->getChildrenCount();
    // One shape icon for each of the six monsters; the icons of the killed ones must be gone at
    // the end.
    ASSERT_EQ(icons, 6u);

    drawShape(kind, {360, 700});
    // One missile per matching monster; the shooter fires.
    EXPECT_EQ(battle->getMissileBatch()->getChildrenCount(), hit.size());
    EXPECT_NE(battle->getPlayer()->getActionByTag(PlayerView::kAnimTag), nullptr);
    EXPECT_TRUE(soundQueuedOrPlayed("SHOOT.wav"));
    ASSERT_TRUE(runUntil([&] { return battle->getMissileBatch()->getChildrenCount() == 0; }, 4));
    // A killed monster stays in its layer until the next frame clears it, so the parent checks
    // need one more frame after the last missile.
    advanceFrames(1);

    for (auto& m : hit) {
        EXPECT_TRUE(m->isDie());
        EXPECT_EQ(m->getParent(), nullptr);
    }
    for (auto& m : spared) {
        EXPECT_FALSE(m->isDie());
        EXPECT_EQ(m->getParent(), battle->getObjLayer());
    }
    EXPECT_EQ(battle->getShapeBatch()->getChildrenCount(), spared.size());
    // Type 2 is worth 20 points, so three hits, for example, would give 60.
    EXPECT_EQ(battle->getScore(), 20 * int(hit.size()));
    EXPECT_EQ(battle->getCurScoreLabel()->getString(), std::to_string(battle->getScore()));
    EXPECT_TRUE(soundQueuedOrPlayed("EXPLODE.mp3"));
    // The score achievement (20 points) unlocked and was recorded.
    EXPECT_TRUE(PlayerInfo::getInstance()->checkHasAchieve(1));
}

TEST_F(BattleTest, GesturesFireAtMatchingMonstersOnScreenOnly) {
    useConfig(configFor(2, 1, 100, 300));
    GameLayer* battle = startBattle();
    // Without the update no wave comes, and the field holds just the four monsters placed here.
    battle->unscheduleUpdate();
    auto place = [&](int shape, float y) {
        MonsterView* m = MonsterView::createView(2, {shape});
        m->setPosition(eng::Vec2(360, y));
        battle->getObjLayer()->addChild(m);
        m->startRunDown();
        return m;
    };
    place(7, 900);
    place(7, 600);
    place(8, 700);
    place(7, kTop + 40);  // above the top edge

    // Gesture results 0 and 1 fire nothing, even with a full score of 1.
    battle->GestureCallBack(0, 1);
    battle->GestureCallBack(1, 1);
    EXPECT_EQ(battle->getMissileBatch()->getChildrenCount(), 0u);
    battle->GestureCallBack(7, 0.9f);
    // Of the four, the monsters at 900 and 600 are fired at. The one at 700 shows shape 8, and the
    // one at 1320 shows the right shape but is above the top edge.
    EXPECT_EQ(battle->getMissileBatch()->getChildrenCount(), 2u);
    // Two monsters fired at by one gesture: the type-2 achievement of value 2.
    EXPECT_TRUE(PlayerInfo::getInstance()->checkHasAchieve(10));
    for (eng::Node* node : battle->getMissileBatch()->getChildren()) {
        // Missiles start at a fixed offset from the shooter's position, whichever monster they are
        // meant for.
        EXPECT_EQ(node->getPosition(), battle->getPlayer()->getPosition() + eng::Vec2(10, 30));
    }
}

// ---- Escapes, lives, game over

TEST_F(BattleTest, EscapesCostLivesAndTheThirdEndsTheBattleSavingTheBestScore) {
    // A short cool time and a high speed let three monsters escape well within the waits below.
    useConfig(configFor(2, 1, 0.5, 600));
    // Both values are set before the battle starts, since it reads the best score and fills its
    // labels when it opens.
    PlayerInfo::getInstance()->maxScore = 5;
    PlayerInfo::getInstance()->itemNumMap[3] = 1;
    GameLayer* battle = startBattle();
    EXPECT_EQ(battle->getBest(), 5);
    EXPECT_EQ(battle->getBestScoreLabel()->getString(), "5");

    // A bomb once the first wave is on screen scores it.
    ASSERT_TRUE(runUntil(
        [&] {
            // Two monsters below 1000 are well inside the bomb's reach, which guarantees at least
            // 2 x 20 = 40 points. That is more than the old best of 5, so the best score has to
            // follow.
            auto monsters = monstersOf(battle->getObjLayer());
            return std::count_if(monsters.begin(), monsters.end(),
                                 [](MonsterView* m) { return m->getPositionY() < 1000; }) >= 2;
        },
        10));
    touchBegin(kBombSlot);
    touchMove({360, 640});
    touchEnd({360, 640});
    advanceFrames(1);
    const int score = battle->getScore();
    ASSERT_GE(score, 40);
    EXPECT_EQ(battle->getBest(), score);

    // The wait ends on the first frame with a life lost, so exactly 2 must be left.
    ASSERT_TRUE(runUntil([&] { return battle->getLives() < 3; }, 15));
    EXPECT_EQ(battle->getLives(), 2);
    EXPECT_TRUE(soundQueuedOrPlayed("HURT.wav"));
    EXPECT_TRUE(battle->getUiLayer()->getChildByTag(1)->isVisible());
    EXPECT_TRUE(battle->getUiLayer()->getChildByTag(2)->isVisible());
    EXPECT_FALSE(battle->getUiLayer()->getChildByTag(3)->isVisible());
    EXPECT_TRUE(screensOf<StandInScreen>().empty());

    ASSERT_TRUE(runUntil([&] { return battle->isOver(); }, 15));
    EXPECT_EQ(battle->getLives(), 0);
    EXPECT_EQ(screensOf<StandInScreen>().size(), 1u);
    // The game-over screen receives the score once. It still equals the bomb's score because
    // nothing was killed afterwards.
    EXPECT_EQ(handedOver_, std::vector<int>{score});
    // The best score is already on disk.
    PlayerInfo::reset();
    EXPECT_EQ(PlayerInfo::getInstance()->maxScore, score);

    // Over: no frame work, and touches reach neither the recogniser nor the item bar.
    const size_t onField = battle->getObjLayer()->getChildrenCount();
    const float timer = battle->getSpawnTimer();
    advanceFrames(30);
    EXPECT_EQ(battle->getSpawnTimer(), timer);
    EXPECT_EQ(battle->getObjLayer()->getChildrenCount(), onField);
    // The battle's own handling, without the game-over screen above it taking the touches.
    for (StandInScreen* s : screensOf<StandInScreen>()) s->removeFromParent();
    // The only bomb was used above. A new one makes sure that it is the ended battle, and not a
    // count of 0, that refuses the drag.
    PlayerInfo::getInstance()->itemNumMap[3] = 1;
    touchBegin(kBombSlot);
    EXPECT_EQ(battle->getDraggedItem(), nullptr);
    touchMove({360, 640});
    touchEnd({360, 640});
    EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[3], 1);
    // The single use is the bomb dropped earlier in this battle.
    EXPECT_EQ(battle->getItemUses(3), 1);
    // Two moves after the touch begins are enough to leave stroke points in a running battle, so
    // an empty list shows that the touch was not passed on.
    touchBegin({200, 600});
    touchMove({260, 600});
    touchMove({320, 600});
    EXPECT_TRUE(main_->getTouchManager()->getStrokePoints().empty());
    touchEnd({320, 600});
}

TEST_F(BattleTest, SeveralEscapesInOneFrameEndTheBattleOnce) {
    useConfig(configFor(2, 1, 100, 300));
    GameLayer* battle = startBattle();
    advanceFrames(1);
    MonsterView* m = monstersOf(battle->getObjLayer())[0];
    // Three lives are used up by the third call. The last two calls reach a battle that is already
    // over and must not open a second screen or hand over the score again.
    for (int i = 0; i < 5; ++i) battle->monsterLeave(m);
    EXPECT_TRUE(battle->isOver());
    EXPECT_EQ(screensOf<StandInScreen>().size(), 1u);
    EXPECT_EQ(handedOver_.size(), 1u);
}

TEST_F(BattleTest, AMissileWhoseMonsterEscapesIsDroppedInTheSameFrame) {
    useConfig(configFor(2, 1, 100, 300));
    GameLayer* battle = startBattle();
    // The single update below is called by hand, so the escape and the dropping of the missile
    // fall within one frame.
    battle->unscheduleUpdate();
    MonsterView* m = MonsterView::createView(2, {9});
    m->setPosition(eng::Vec2(360, 900));
    battle->getObjLayer()->addChild(m);
    m->startRunDown();
    battle->GestureCallBack(9, 1);
    ASSERT_EQ(battle->getMissileBatch()->getChildrenCount(), 1u);
    // The monster leaves while the missile is still on its way. The next update has to let go of
    // the missile rather than let it hit, so the monster is not marked as dead.
    battle->monsterLeave(m);
    battle->update(1.0f / 60);
    EXPECT_EQ(battle->getMissileBatch()->getChildrenCount(), 0u);
    EXPECT_FALSE(m->isDie());
}

// ---- Items

TEST_F(BattleTest, ABombDraggedOutOfItsSlotKillsEveryMonsterOnScreen) {
    useConfig(configFor(2, 4, 100, 300));
    // Set before the start, so that the slot's label opens with this count.
    PlayerInfo::getInstance()->itemNumMap[3] = 2;
    GameLayer* battle = startBattle();
    // Tag 13 is the bomb's slot, and its child with tag 2 is the label that shows how many are
    // left.
    eng::Node* slot = battle->getUiLayer()->getChildByTag(13);
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(slot->getChildByTag(2))->getString(), "2");
    ASSERT_TRUE(runUntil([&] { return allOnScreen(battle); }, 8));
    // One more monster still above the top edge is spared.
    MonsterView* above = MonsterView::createView(2, {3});
    above->setPosition(eng::Vec2(300, kTop + 100));
    battle->getObjLayer()->addChild(above);
    above->startRunDown();
    // Calls recorded up to here are taken out, so the count below covers this one drag.
    java_.takeCalls();

    touchBegin(kBombSlot);
    ASSERT_NE(battle->getDraggedItem(), nullptr);
    EXPECT_EQ(battle->getDraggedItem()->getLocalZOrder(), 1000);
    touchMove({400, 500});
    EXPECT_EQ(battle->getDraggedItem()->getPosition(), eng::Vec2(400, 500));
    // A finger that carries an item draws no stroke, so the recogniser gets nothing from its
    // moves.
    EXPECT_TRUE(main_->getTouchManager()->getStrokePoints().empty());
    touchEnd({400, 500});

    EXPECT_EQ(battle->getDraggedItem(), nullptr);
    EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[3], 1);
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(slot->getChildByTag(2))->getString(), "1");
    EXPECT_EQ(battle->getItemUses(3), 1);
    EXPECT_TRUE(GameData::getInstance()->saveRequested);
    EXPECT_EQ(callsWith("PLAYER_USE_BOMB").size(), 1u);
    // The bomb does its work at once in the drop and leaves no running effect, unlike the black
    // hole and the lightning.
    EXPECT_TRUE(battle->getRunningEffects().empty());
    // Right after the drop the killed monsters are still in the layer, marked as dead. The frame
    // that follows takes them out.
    for (MonsterView* m : monstersOf(battle->getObjLayer())) EXPECT_EQ(m->isDie(), m != above);
    advanceFrames(1);
    EXPECT_EQ(monstersOf(battle->getObjLayer()), std::vector<MonsterView*>{above});
    // Four killed monsters at 20 points each; the spared one adds nothing.
    EXPECT_EQ(battle->getScore(), 80);
    // The next frame saved the new count.
    EXPECT_FALSE(GameData::getInstance()->saveRequested);
    PlayerInfo::reset();
    EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[3], 1);
}

TEST_F(BattleTest, ABlackHolePullsTheNearestMonstersAndHoldsThemForThreeSeconds) {
    useConfig(configFor(2, 1, 100, 300));
    PlayerInfo::getInstance()->itemNumMap[1] = 1;
    GameLayer* battle = startBattle();
    battle->getObjLayer()->removeAllChildren();
    std::vector<MonsterView*> monsters;
    // With the hole dropped at y 600, the first three start 100, 160 and 220 away and are pulled
    // in. The last two start 400 and 500 away and keep walking.
    for (float y : {700.f, 760.f, 820.f, 1000.f, 1100.f}) {
        MonsterView* m = MonsterView::createView(2, {4});
        m->setPosition(eng::Vec2(360, y));
        battle->getObjLayer()->addChild(m);
        m->setSpeed(100);
        m->startRunDown();
        monsters.push_back(m);
    }
    touchBegin(kHoleSlot);
    touchMove({360, 600});
    touchEnd({360, 600});
    ASSERT_EQ(battle->getRunningEffects().size(), 1u);
    EXPECT_EQ(callsWith("PLAYER_USE_HOLE").size(), 1u);
    EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[1], 0);
    advanceSeconds(0.5);
    // Pulled monsters end exactly on the centre of the hole, in x and y, and half a second is
    // enough for the farthest of them.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(monsters[i]->getPosition(), eng::Vec2(360, 600)) << i;
    for (int i = 3; i < 5; ++i) EXPECT_NE(monsters[i]->getPositionY(), 600) << i;
    advanceSeconds(1.5);
    EXPECT_EQ(monsters[0]->getPosition(), eng::Vec2(360, 600));
    // Together the waits make 0.5 + 1.5 = 2.0 s, with the monster still held, and then 3.2 s, just
    // past the hole's three seconds. By then it has been let go and walks on below 600.
    advanceSeconds(1.2);
    EXPECT_TRUE(battle->getRunningEffects().empty());
    EXPECT_LT(monsters[0]->getPositionY(), 600);
    EXPECT_EQ(battle->getEffectLayer()->getChildrenCount(), 2u) << "only the two batches remain";
    // A count of 0 starts no drag: the touch is a stroke.
    touchBegin(kHoleSlot);
    EXPECT_EQ(battle->getDraggedItem(), nullptr);
    touchMove({100, 500});
    touchMove({140, 500});
    EXPECT_FALSE(main_->getTouchManager()->getStrokePoints().empty());
    touchEnd({140, 500});
}

TEST_F(BattleTest, LightningStrikesItsBandAndItsThirdUseUnlocksTheItemAchievement) {
    useConfig(configFor(2, 1, 100, 300));
    PlayerInfo::getInstance()->itemNumMap[2] = 3;
    GameLayer* battle = startBattle();
    battle->getObjLayer()->removeAllChildren();
    auto place = [&](float y) {
        // A row of five shapes gives five hit points, so the strikes can be counted one by one.
        MonsterView* m = MonsterView::createView(4, {2, 3, 4, 5, 7});
        m->setPosition(eng::Vec2(300, y));
        battle->getObjLayer()->addChild(m);
        m->startRunDown();
        // The caller gets a counted reference because the struck monster dies and its state is
        // still read afterwards.
        return eng::RefPtr<MonsterView>(m);
    };
    auto inBand = place(700);
    auto outside = place(1000);
    advanceFrames(1);
    // The monster has already walked for one frame, so the drop is aimed at its present height and
    // not at 700.
    const float bandY = inBand->getPositionY();
    touchBegin(kLightningSlot);
    touchMove({500, bandY});
    touchEnd({500, bandY});
    ASSERT_EQ(battle->getRunningEffects().size(), 1u);
    // The effect is centred in x although the finger was lifted at 500: only the height of the
    // drop chooses the band.
    EXPECT_EQ(battle->getRunningEffects()[0]->getPositionX(), VisibleRect::center().x);
    // The first strike falls at the moment of the drop, from 5 to 4. The remaining four fall
    // within the next 3.2 s, while the monster 300 higher loses nothing.
    EXPECT_EQ(inBand->getHp(), 4);
    EXPECT_EQ(outside->getHp(), 5);
    advanceSeconds(3.2);
    EXPECT_TRUE(inBand->isDie());
    EXPECT_EQ(outside->getHp(), 5);
    EXPECT_TRUE(battle->getRunningEffects().empty());
    // One use is not enough for the achievement. The loop below adds the second and third, each
    // dropped without a move in between.
    EXPECT_FALSE(PlayerInfo::getInstance()->checkHasAchieve(6));
    for (int use = 2; use <= 3; ++use) {
        touchBegin(kLightningSlot);
        touchEnd({500, 300});
    }
    EXPECT_EQ(battle->getItemUses(2), 3);
    EXPECT_TRUE(PlayerInfo::getInstance()->checkHasAchieve(6));
    EXPECT_EQ(callsWith("PLAYER_USE_LIGHTING").size(), 3u);
}

TEST_F(BattleTest, ATouchBeginningOffTheSlotsIsAStrokeEvenOverASlot) {
    useConfig(configFor(2, 1, 100, 300));
    PlayerInfo::getInstance()->itemNumMap[3] = 1;
    GameLayer* battle = startBattle();
    // This is the bomb slot's height but beside the slot. Where the touch begins decides between
    // drag and stroke for the whole touch, so crossing the slot later picks up nothing.
    touchBegin({300, 320});
    touchMove(kBombSlot);
    touchMove(kBombSlot + eng::Vec2(5, 0));
    EXPECT_EQ(battle->getDraggedItem(), nullptr);
    // A begin and two moves leave two points.
    EXPECT_EQ(main_->getTouchManager()->getStrokePoints().size(), 2u);
    touchEnd(kBombSlot);
    EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[3], 1);
}

// ---- Continue, pause

TEST_F(BattleTest, ContinueGivesThreeLivesClearsTheFieldAndKeepsTheScore) {
    useConfig(configFor(2, 3, 100, 300));
    GameLayer* battle = startBattle();
    ASSERT_TRUE(runUntil([&] { return allOnScreen(battle); }, 8));
    MonsterView* first = monstersOf(battle->getObjLayer())[0];
    first->descHp(9999, MonsterView::kHitAll, 0);
    ASSERT_EQ(battle->getScore(), 20);
    // monsterLeave takes one life per call, so three calls with the same monster are enough to end
    // the battle.
    for (int i = 0; i < 3; ++i) battle->monsterLeave(first);
    ASSERT_TRUE(battle->isOver());
    java_.takeCalls();

    battle->jieguan();
    EXPECT_FALSE(battle->isOver());
    EXPECT_EQ(battle->getLives(), 3);
    // Kept, and the bomb of the continue scored the two left on the field.
    EXPECT_EQ(battle->getScore(), 20 + 2 * 20);
    for (int tag : {1, 2, 3}) EXPECT_TRUE(battle->getUiLayer()->getChildByTag(tag)->isVisible());
    EXPECT_EQ(callsWith("PLAYER_USE_CONTINUE").size(), 1u);
    for (MonsterView* m : monstersOf(battle->getObjLayer())) EXPECT_TRUE(m->isDie());
    advanceFrames(1);
    // The next wave on the next frame.
    EXPECT_EQ(monstersOf(battle->getObjLayer()).size(), 3u);
    // The timer is back at the full 100, which shows that the continue made the next wave due at
    // once instead of letting the old cool time run on.
    EXPECT_FLOAT_EQ(battle->getSpawnTimer(), 100);
}

TEST_F(BattleTest, ThePauseButtonSuspendsTheBattleUntilItResumes) {
    useConfig(configFor(2, 1, 100, 300));
    GameLayer* battle = startBattle();
    advanceFrames(30);
    MonsterView* m = monstersOf(battle->getObjLayer())[0];
    tap({664, 1222});
    EXPECT_TRUE(battle->isPaused());
    ASSERT_EQ(screensOf<StandInScreen>().size(), 1u);
    // Pausing a battle that is already paused must not stack a second pause screen.
    battle->pauseGameAll(true);
    EXPECT_EQ(screensOf<StandInScreen>().size(), 1u);
    const eng::Vec2 at = m->getPosition();
    const float timer = battle->getSpawnTimer();
    advanceFrames(60);
    EXPECT_EQ(m->getPosition(), at);
    EXPECT_EQ(battle->getSpawnTimer(), timer);

    // Removing the screen does not resume the battle. That takes the separate call with false.
    screensOf<StandInScreen>()[0]->removeFromParent();
    battle->pauseGameAll(false);
    EXPECT_FALSE(battle->isPaused());
    advanceFrames(10);
    EXPECT_LT(m->getPositionY(), at.y);
    EXPECT_LT(battle->getSpawnTimer(), timer);
}

TEST_F(BattleTest, ACancelledTouchDropsTheDragOrTheStroke) {
    useConfig(configFor(2, 1, 100, 300));
    PlayerInfo::getInstance()->itemNumMap[2] = 1;
    GameLayer* battle = startBattle();
    touchBegin(kLightningSlot);
    // The reference keeps the sprite readable after the cancel has taken it off the stage.
    eng::RefPtr<eng::Sprite> item(battle->getDraggedItem());
    ASSERT_NE(item, nullptr);
    touchCancel({300, 300});
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(battle->getDraggedItem(), nullptr);
    // A cancelled drag, unlike a drop, uses up nothing.
    EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[2], 1);

    touchBegin({300, 300});
    touchMove({320, 300});
    touchMove({340, 300});
    EXPECT_EQ(main_->getTouchManager()->getStrokePoints().size(), 2u);
    touchCancel({340, 300});
    EXPECT_TRUE(main_->getTouchManager()->getStrokePoints().empty());
}

TEST_F(BattleTest, APausedBattleCanBeLeftForTheHomeScreen) {
    useConfig(configFor(2, 2, 100, 300));
    GameLayer* battle = startBattle();
    // The reference keeps the layer alive after it leaves the stage, so its parent can be checked.
    // The battle runs through ten frames off the stage and is then released while still paused.
    eng::RefPtr<GameLayer> keep(battle);
    advanceFrames(10);
    battle->pauseGameAll(true);
    ASSERT_TRUE(battle->isPaused());
    main_->showHomeView();
    EXPECT_EQ(Battle::running(), nullptr);
    EXPECT_EQ(battle->getParent(), nullptr);
    advanceFrames(10);
    keep = nullptr;
    advanceFrames(1);
    // A new battle after it starts afresh.
    GameLayer* next = startBattle();
    // The pause of the old battle must not carry over, or the next one would never bring its first
    // wave.
    EXPECT_FALSE(next->isPaused());
    advanceFrames(1);
    EXPECT_EQ(monstersOf(next->getObjLayer()).size(), 2u);
}

// ---- Reproducibility

// Seed 169, one level: waves of 3 ... 5, the five types at weight 20 each, the two move patterns
// at 50 each, SPEED 1000. The generator (seed * 214013 + 2531011, bits 16 ... 30) gives from 169:
// 590, 21960, 25627, 5905, 15314, 20054, 10081, 29096, ... In draw order: count 3 + 590 % 3 = 5;
// then for each monster its type (rand % 100 walked down the weights), shape (2 + rand % 21, or a
// row from the pool of nine), x = 150 + rand % 420, y step 1 + rand % 19, pattern, and for a
// sideways walker of type 0 or 2 its speed 100 + rand % 100, every second one negated. The first:
// 60 -> type 2, 2 + 25627 % 21 = 9, 150 + 5905 % 420 = 175, 1330 + 1 + 0 = 1331, 54 -> pattern 1,
// 100 + 81 = 181.
TEST_F(BattleTest, AFixedSeedGivesTheWaveWorkedOutFromTheGenerator) {
    useConfig(R"({"MAX_LEVEL":1,"SCORE":[],"MIN_NUM":[3],"MAX_NUM":[5],"COOL_TIME":[2.5],
        "SPEED":[1000],"RANDOM_TYPE":[[20,20,20,20,20]],"MOVE_TYPE":[[50,50]],
        "MONSTER_SCORE_LIST":[10,15,20,40,70]})");
    GameLayer::setSeedBase(169);
    GameLayer* battle = startBattle();
    battle->unscheduleUpdate();
    battle->createNewMonster();
    EXPECT_FLOAT_EQ(battle->getSpawnTimer(), 2.5f);

    struct Expected {
        int type;
        std::vector<int> shapes;
        eng::Vec2 at;
        bool fromAbove;  // in the object layer, else rising in the back layer
        float sideways;
    };
    // After the first monster's seven draws the next is 29096, and 29096 % 100 = 96 lies past the
    // first four weights (80), which gives type 4, the second row. Rows one, three and five walk
    // sideways, and their signs alternate: 181, -129, 157. Type 4 does not walk sideways here, and
    // pattern 0 leaves the fourth at 0.
    const Expected wave[] = {
        {2, {9}, {175, 1331}, true, 181},   {4, {8, 9, 5, 10, 2}, {560, 800}, false, 0},
        {0, {16}, {406, 800}, false, -129}, {2, {17}, {350, 1377}, true, 0},
        {2, {7}, {316, 1395}, true, 157},
    };
    std::vector<MonsterView*> above = monstersOf(battle->getObjLayer());
    std::vector<MonsterView*> rising = monstersOf(battle->getBackLayer());
    ASSERT_EQ(above.size(), 3u);
    ASSERT_EQ(rising.size(), 2u);
    // Each layer keeps its monsters in the order they were made, so one index per layer puts the
    // wave back into draw order.
    size_t a = 0, r = 0;
    for (const Expected& e : wave) {
        // The x values differ from row to row, so a failure message tells which monster it belongs
        // to.
        SCOPED_TRACE(e.at.x);
        MonsterView* m = e.fromAbove ? above[a++] : rising[r++];
        EXPECT_EQ(m->getType(), e.type);
        EXPECT_EQ(m->getShapes(), e.shapes);
        EXPECT_EQ(m->getPositionX(), e.at.x);
        EXPECT_EQ(m->getPositionY(), e.at.y);
        EXPECT_EQ(m->getSpeed(), 333.0f) << "1000 / 3 in whole numbers";
        EXPECT_EQ(m->getSpeedX(), e.sideways);
        EXPECT_FLOAT_EQ(m->getScale(), 0.5f);
        EXPECT_EQ(m->isRunDown(), e.fromAbove);
    }
}

TEST_F(BattleTest, BattlesAfterASeedBaseFollowItAndWithoutOneTheClockSeeds) {
    GameLayer::setSeedBase(10);
    eng::RefPtr<GameLayer> a(GameLayer::create());
    eng::RefPtr<GameLayer> b(GameLayer::create());
    EXPECT_EQ(a->getSeed(), 10u);
    // Each further battle adds the same constant to the seed in unsigned 32-bit arithmetic, which
    // wraps round without error for a large base.
    EXPECT_EQ(b->getSeed(), 10u + 0x9E3779B9u);
    EXPECT_EQ(a->getRandom()->seed, 10u);
    GameLayer::clearSeedBase();
    clock().advance(3.7);
    eng::RefPtr<GameLayer> c(GameLayer::create());
    // The clock seed is the low 32 bits of the whole seconds, so the fraction left by the 3.7 s
    // advance is cut off.
    EXPECT_EQ(c->getSeed(), uint32_t(int64_t(secondNow())));
}

// ---- Mends

TEST_F(BattleTest, ABattleThatGoesClearsTheRunningRegistration) {
    {
        eng::RefPtr<GameLayer> gone(GameLayer::create());
        EXPECT_EQ(Battle::running(), gone.get());
    }
    // The block has given up its reference. The frame gives the engine the chance to let go of its
    // own before the registration is checked.
    advanceFrames(1);
    EXPECT_EQ(Battle::running(), nullptr);
    // Opening a new battle takes the previous one off the stage.
    GameLayer* first = startBattle();
    eng::RefPtr<GameLayer> keep(first);
    GameLayer* second = startBattle();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(Battle::running(), second);
    main_->showHomeView();
    EXPECT_EQ(Battle::running(), nullptr);
}

TEST_F(BattleTest, WithoutAPauseScreenTheBattleGoesOn) {
    useConfig(configFor(2, 1, 100, 300));
    // Without this loader the pause screen cannot be built. A battle paused without a screen would
    // offer the player no way to resume, so the pause must not take hold.
    eng::NodeLoaderLibrary::getInstance()->unregisterNodeLoader("PauseView");
    GameLayer* battle = startBattle();
    advanceFrames(30);
    MonsterView* m = monstersOf(battle->getObjLayer())[0];
    battle->pauseGameAll(true);
    EXPECT_FALSE(battle->isPaused());
    EXPECT_TRUE(logContains("error create layer PauseView no CustomerLayer"));
    const float y = m->getPositionY();
    advanceFrames(10);
    EXPECT_LT(m->getPositionY(), y);
}

TEST_F(BattleTest, WithoutAGameOverScreenTheSaveHappensAndTheHomeScreenIsAskedFor) {
    useConfig(configFor(2, 1, 0.5, 3000));
    eng::NodeLoaderLibrary::getInstance()->unregisterNodeLoader("OverView");
    int homes = 0;
    // The opener counts its calls and returns no screen, so the test sees both that the home
    // screen was asked for and what happens when it fails too.
    HelloWorld::setHomeViewOpener([&]() -> CustomerLayer* {
        ++homes;
        return nullptr;
    });
    PlayerInfo::getInstance()->maxScore = 0;
    GameLayer* battle = startBattle();
    eng::RefPtr<GameLayer> keep(battle);
    // A type 3 kill is worth 40 points, which beats the old best of 0 and is the value expected
    // from storage at the end.
    battle->monsterKill(MonsterView::createView(3, {2, 3, 4}));
    ASSERT_TRUE(runUntil([&] { return battle->isOver(); }, 20));
    EXPECT_TRUE(logContains("error create layer OverView no CustomerLayer"));
    EXPECT_EQ(homes, 1);
    // Nor does the home screen here: the battle stays on the stage rather than leave it empty.
    EXPECT_NE(battle->getParent(), nullptr);
    EXPECT_EQ(Battle::running(), battle);
    PlayerInfo::reset();
    EXPECT_EQ(PlayerInfo::getInstance()->maxScore, 40);
}

TEST_F(BattleTest, AMonsterThatCannotBeMadeIsSkipped) {
    useConfig(configFor(2, 3, 100, 300));
    // The frame cache is shared beyond this battle. The reference keeps the removed frame alive so
    // that it can be put back at the end.
    eng::RefPtr<eng::SpriteFrame> body(
        eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("0030001.png"));
    ASSERT_NE(body, nullptr);
    eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("0030001.png");
    GameLayer* battle = startBattle();
    advanceFrames(1);
    EXPECT_TRUE(monstersOf(battle->getObjLayer()).empty());
    EXPECT_TRUE(logContains("a monster of type 2 cannot be made"));
    // The cool time starts even though no monster could be made, so the battle does not try again
    // on each frame.
    EXPECT_FLOAT_EQ(battle->getSpawnTimer(), 100);
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(body.get(), "0030001.png");
}

TEST_F(BattleTest, TheDraggedItemNeverOutlivesItsDragAndASecondFingerIsIgnored) {
    useConfig(configFor(2, 1, 100, 300));
    PlayerInfo::getInstance()->itemNumMap[3] = 5;
    GameLayer* battle = startBattle();

    // A second finger while dragging is not the battle's: it neither strokes nor moves the item.
    touchBegin(kBombSlot, 0);
    eng::RefPtr<eng::Sprite> item(battle->getDraggedItem());
    ASSERT_NE(item, nullptr);
    touchMove({200, 200}, 0);
    touchBegin({500, 900}, 1);
    touchMove({520, 900}, 1);
    touchMove({540, 900}, 1);
    EXPECT_TRUE(main_->getTouchManager()->getStrokePoints().empty());
    // The item stays where finger 0 left it while finger 1 moves. Lifting finger 1 does not drop
    // it either, and the count falls from 5 to 4 only when finger 0 is lifted.
    EXPECT_EQ(item->getPosition(), eng::Vec2(200, 200));
    touchEnd({540, 900}, 1);
    EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[3], 5);
    touchEnd({200, 200}, 0);
    EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[3], 4);
    EXPECT_EQ(item->getParent(), nullptr);

    // A drag ended while paused, or after a game over, uses nothing and leaves no sprite.
    struct Case {
        const char* name;
        std::function<void()> interrupt;
    };
    const Case cases[] = {
        {"pause", [&] { battle->pauseGameAll(true); }},
        {"game over", [&] { battle->gameOver(); }},
        {"continue", [&] { battle->jieguan(); }},
    };
    // Each case interrupts a drag half way and then lets the finger move and lift as a player
    // would. The count has to stay at 4 through all three cases.
    for (const Case& c : cases) {
        touchBegin(kBombSlot);
        // The sprite is removed from the stage by the interruption or the end of the touch, so a
        // reference is needed to ask for its parent afterwards.
        eng::RefPtr<eng::Sprite> dragged(battle->getDraggedItem());
        ASSERT_NE(dragged, nullptr) << c.name;
        c.interrupt();
        touchMove({300, 300});
        touchEnd({300, 300});
        EXPECT_EQ(dragged->getParent(), nullptr) << c.name;
        EXPECT_EQ(battle->getDraggedItem(), nullptr) << c.name;
        EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[3], 4) << c.name;
        // A touch that begins now finds nothing left of the drag.
        touchBegin({300, 300});
        touchEnd({300, 300});
        // Puts the battle back into a running state for the next case. A screen left open could
        // take its touches, and a paused or ended battle would not start a drag.
        for (StandInScreen* s : screensOf<StandInScreen>()) s->removeFromParent();
        battle->pauseGameAll(false);
        if (battle->isOver()) battle->jieguan();
    }
}

TEST_F(BattleTest, AnItemWhoseEffectCannotBeMadeStaysWithThePlayer) {
    useConfig(configFor(2, 1, 100, 300));
    PlayerInfo::getInstance()->itemNumMap[3] = 1;
    GameLayer* battle = startBattle();
    auto* frames = eng::SpriteFrameCache::getInstance();
    // The first picture of the bomb's effect is held, taken out of the cache for the drop and put
    // back straight afterwards, before the checks.
    eng::RefPtr<eng::SpriteFrame> first(frames->getSpriteFrameByName("tx30001.png"));
    ASSERT_NE(first, nullptr);
    frames->removeSpriteFrameByName("tx30001.png");
    java_.takeCalls();
    touchBegin(kBombSlot);
    touchEnd({360, 640});
    frames->addSpriteFrame(first.get(), "tx30001.png");
    // With no effect made, nothing that belongs to a use may happen: no item taken, no use counted
    // and no call reported.
    EXPECT_EQ(PlayerInfo::getInstance()->itemNumMap[3], 1);
    EXPECT_EQ(battle->getItemUses(3), 0);
    EXPECT_TRUE(callsWith("PLAYER_USE_BOMB").empty());
    EXPECT_EQ(battle->getDraggedItem(), nullptr);
}

TEST_F(BattleTest, EachBattleCountsItsOwnSidewaysWalkers) {
    // The last argument gives the full weight of 100 to sideways walking, so both monsters must
    // have a sideways speed.
    useConfig(configFor(2, 1, 100, 300, 100));
    for (int battleNo = 0; battleNo < 2; ++battleNo) {
        GameLayer* battle = startBattle();
        battle->unscheduleUpdate();
        battle->createNewMonster();
        battle->createNewMonster();
        std::vector<MonsterView*> monsters = monstersOf(battle->getObjLayer());
        ASSERT_EQ(monsters.size(), 2u);
        std::vector<float> speeds = {monsters[0]->getSpeedX(), monsters[1]->getSpeedX()};
        // Sorting puts the negative speed first, so the check does not depend on the order in the
        // layer. Two walkers in a row have opposite signs.
        std::sort(speeds.begin(), speeds.end());
        EXPECT_LT(speeds[0], 0) << battleNo;
        EXPECT_GT(speeds[1], 0) << battleNo;
        // The first walker of every battle starts with a positive sideways speed.
        float firstSpeed = 0;
        for (MonsterView* m : monsters) {
            if (m->getSpeedX() > 0) firstSpeed = m->getSpeedX();
        }
        // The size of the speed is 100 + rand % 100, so it lies from 100 to 199.
        EXPECT_GE(firstSpeed, 100);
        EXPECT_LT(firstSpeed, 200);
    }
}

// ---- Visual operations

TEST_F(BattleTest, OverlappingShakesEndWithTheForegroundCentred) {
    GameLayer* battle = startBattle();
    // The explosions start four frames apart, sooner than a shake ends, so each new shake begins
    // while the foreground is still displaced.
    battle->addDaoDanBomEffect({300, 300});
    advanceFrames(4);
    battle->addDaoDanBomEffect({300, 300});
    advanceFrames(4);
    battle->addDaoDanBomEffect({300, 300});
    // Checked right after the third explosion, with no frame in between: a new shake first sets
    // the foreground back to the centre. Starting from the displaced position would let the
    // offsets add up and leave the scenery shifted.
    EXPECT_EQ(battle->getForeground()->getPosition(), VisibleRect::center());
    EXPECT_EQ(battle->getEffectBatch()->getChildrenCount(), 3u);
    advanceSeconds(0.6);
    // The moves add up in floating point, so the end position is compared with a small tolerance.
    EXPECT_NEAR(battle->getForeground()->getPositionX(), VisibleRect::center().x, 1e-3);
    EXPECT_NEAR(battle->getForeground()->getPositionY(), VisibleRect::center().y, 1e-3);
    // The explosions removed themselves.
    EXPECT_EQ(battle->getEffectBatch()->getChildrenCount(), 0u);

    battle->addWeiYan({100, 100});
    // The puff removes itself within the second that follows, and the reference allows its parent
    // to be checked after that.
    eng::RefPtr<eng::Node> puff(battle->getEffectBatch()->getChildren().back());
    EXPECT_NE(puff->getActionByTag(1), nullptr);
    MonsterView* m = MonsterView::createView(0, {3});
    // The monster is not added to any layer. The flash takes its place from the monster's
    // position.
    m->setPosition(eng::Vec2(200, 400));
    battle->playMonsterHitEffect(m);
    // The flash is the newest child and has a high z, so it is the last in the list.
    eng::Node* flash = battle->getEffectLayer()->getChildren().back();
    EXPECT_EQ(flash->getLocalZOrder(), 500);
    EXPECT_EQ(flash->getPosition(), eng::Vec2(200, 400));
    EXPECT_FLOAT_EQ(flash->getScale(), 2.0f);
    eng::Sprite* icon = battle->addShapeImage({50, 60}, 12);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getParent(), battle->getShapeBatch());
    EXPECT_EQ(icon->getLocalZOrder(), 100);
    advanceSeconds(1);
    EXPECT_EQ(puff->getParent(), nullptr);
    EXPECT_EQ(GameLayer::getItemImage(1), "ui/ui015.png");
    EXPECT_EQ(GameLayer::getItemImage(3), "ui/ui017.png");
}

}  // namespace

TEST(GameLayerScore, ScoresSaturateInsteadOfWrappingRound) {
    // The largest value of a 32-bit int. Adding beyond it would be signed overflow, which is
    // undefined in C++.
    const int max = 2147483647;
    struct Case {
        int score, points, want;
    } cases[] = {
        {0, 70, 70}, {max - 70, 70, max}, {max - 69, 70, max}, {max, max, max}, {100, -50, 100}, {-5, 10, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameLayer::addScore(c.score, c.points), c.want) << c.score << " + " << c.points;
}
