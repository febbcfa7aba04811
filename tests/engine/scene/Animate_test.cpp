/*
 * Steps animations with fixed time slices and reads which frame a sprite shows. The frames are 4 x
 * 4 cells of one strip, so the x of the sprite's texture rectangle tells them apart without
 * drawing a picture. The tests cover the end of an animation with and without restoring, endless
 * repetition, and the cache of named animations.
 */
#include "engine/actions/actions.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"

namespace {

class AnimateTest : public gftest::GLTest {
protected:
    // The strip is 32 wide, so x may run from 0 to 28 in steps of 4. The tests take 28 as the
    // starting frame because no animation here contains it.
    eng::SpriteFrame* frame(int x) {
        return eng::SpriteFrame::createWithTexture(texture_, eng::Rect(static_cast<float>(x), 0, 4, 4));
    }
    void SetUp() override {
        GLTest::SetUp();
        texture_ =
            eng::TextureCache::getInstance()->addImage(writePng("strip.png", 32, 4, {255, 255, 255, 255}));
    }
    eng::Texture2D* texture_ = nullptr;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndRestoresTheOriginalFrame) {
    eng::SpriteFrame* original = frame(28);
    auto* s = eng::Sprite::createWithSpriteFrame(original);
    scene()->addChild(s);
    auto* anim = eng::Animation::createWithSpriteFrames(
        std::vector<eng::SpriteFrame*>{frame(0), frame(4), frame(8)}, 0.1f);
    anim->setRestoreOriginalFrame(true);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.3f);
    s->runAction(eng::Animate::create(anim));

    std::vector<float> seen;
    // Twenty steps of 0.05 s make one second, well past the 0.3 s of the animation, so the last
    // entry shows the settled state.
    for (int i = 0; i < 20; ++i) {
        advanceFrames(1, 0.05);
        seen.push_back(s->getTextureRect().origin.x);
    }
    // 0.05 s steps: frame 0 until 0.1, frame 4 until 0.2, frame 8 until 0.3, then the original.
    EXPECT_EQ(seen[0], 0);
    // Entry i is taken at (i + 1) * 0.05 s, so this one falls at 0.1 s, the very end of the first
    // delay, where the next frame already shows.
    EXPECT_EQ(seen[1], 4);
    EXPECT_EQ(seen[3], 8);
    EXPECT_EQ(seen[5], 28);
    EXPECT_EQ(seen.back(), 28);
}

TEST_F(AnimateTest, WithoutRestoreTheLastFrameStaysAndRepeatingLoops) {
    auto* s = eng::Sprite::createWithSpriteFrame(frame(28));
    scene()->addChild(s);
    eng::RefPtr<eng::Animation> anim = eng::Animation::create();  // outlives the first frames' pool drains
    anim->addSpriteFrame(frame(0));
    anim->addSpriteFrame(frame(4));
    anim->addSpriteFrame(nullptr);  // ignored
    anim->setDelayPerUnit(0.1f);
    EXPECT_EQ(anim->getFrames().size(), 2u);
    s->runAction(eng::Animate::create(anim.get()));
    // 30 * 0.02 = 0.6 s against a length of 2 * 0.1 = 0.2 s: the action is long finished, and the
    // sprite keeps its last frame instead of returning to 28.
    advanceFrames(30, 0.02);
    EXPECT_EQ(s->getTextureRect().origin.x, 4);

    auto* loop = eng::RepeatForever::create(eng::Animate::create(anim.get()));
    s->runAction(loop);
    // The first 0.02 s of the loop puts the sprite back on frame 0; the times noted below count
    // from the start of this loop.
    advanceFrames(1, 0.02);

    EXPECT_EQ(s->getTextureRect().origin.x, 0);
    advanceFrames(5, 0.02);  // 0.12 s
    EXPECT_EQ(s->getTextureRect().origin.x, 4);
    advanceFrames(5, 0.02);  // 0.22 s: second round
    EXPECT_EQ(s->getTextureRect().origin.x, 0);
    EXPECT_EQ(eng::Animate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, AnimationCacheKeepsAnimationsByName) {
    auto* cache = eng::AnimationCache::getInstance();
    auto* anim = eng::Animation::create();
    cache->addAnimation(anim, "walk");
    EXPECT_EQ(cache->getAnimation("walk"), anim);
    cache->removeAnimation("walk");
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);
}

}  // namespace
