/*
 * Steps a PlayerView through its animations and checks the sprite frame shown, the action under
 * kAnimTag and the queued sounds. The first test is one continuous timeline: each expected frame
 * depends on the time advanced before it, so its steps can't be reordered. The second covers
 * creation failing when a needed sprite frame is gone.
 */
#include "game/PlayerView.h"

#include <gtest/gtest.h>

#include "BattleObjectsTest.h"

namespace {

class PlayerViewTest : public gftest::BattleObjectsTest {
protected:
    bool shows(const char* frame) const {
        return player_->isFrameDisplayed(eng::SpriteFrameCache::getInstance()->findSpriteFrame(frame));
    }
    PlayerView* player_ = nullptr;
};

}  // namespace

TEST_F(PlayerViewTest, IdlesThenFiresAndIdlesAgain) {
    player_ = PlayerView::createView();
    ASSERT_NE(player_, nullptr);
    scene()->addChild(player_);
    EXPECT_TRUE(shows("npc0001.png"));
    // One sprite frame lasts 1/24 s, so three steps lead from npc0001 to npc0004.
    advanceFrames(3, 1.0 / 24);
    EXPECT_TRUE(shows("npc0004.png"));
    eng::Action* idle = player_->getActionByTag(PlayerView::kAnimTag);
    EXPECT_NE(dynamic_cast<eng::RepeatForever*>(idle), nullptr);

    player_->runFireAction();
    EXPECT_EQ(pendingSounds(), std::vector<std::string>{"SHOOT.wav"});
    EXPECT_NE(player_->getActionByTag(PlayerView::kAnimTag), idle);
    // 1 ms is far below 1/24 s (about 42 ms): enough to show the new animation's first frame
    // without moving past it.
    advanceFrames(1, 1e-3);
    EXPECT_TRUE(shows("npc0010.png"));
    advanceFrames(2, 1.0 / 24);
    EXPECT_TRUE(shows("npc0012.png"));

    // A second gesture cuts the firing short and starts it again at frame 10.
    player_->fire(nullptr);
    advanceFrames(1, 1e-3);
    EXPECT_TRUE(shows("npc0010.png"));
    EXPECT_EQ(player_->getNumberOfRunningActions(), 1u);

    // Six frames later the idle loop is back.
    advanceFrames(5, 1.0 / 24);
    EXPECT_TRUE(shows("npc0015.png"));
    EXPECT_EQ(dynamic_cast<eng::RepeatForever*>(player_->getActionByTag(PlayerView::kAnimTag)), nullptr);
    advanceFrames(2, 1.0 / 24);
    EXPECT_EQ(player_->getNumberOfRunningActions(), 1u);
    EXPECT_NE(dynamic_cast<eng::RepeatForever*>(player_->getActionByTag(PlayerView::kAnimTag)), nullptr);
}

TEST_F(PlayerViewTest, IsNotMadeWithoutItsFrames) {
    eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("npc0001.png");
    EXPECT_EQ(PlayerView::createView(), nullptr);
    EXPECT_TRUE(logContains("PLAYER: no frame npc0001.png"));
}
