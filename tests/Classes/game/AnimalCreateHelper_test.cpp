/*
 * Checks how animations are built from numbered sprite frames: over an inclusive range, counting
 * up or down, and with names that have no frame. The fixture loads a small sheet texture, the
 * tests register numbered frames on it in the shared SpriteFrameCache, and the built animation is
 * read back through the x of its frames' rectangles. That cache is a singleton, so it is emptied
 * before the GL base is torn down; otherwise one test's names would still resolve in the next.
 */
#include "game/AnimalCreateHelper.h"

#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "storage/TextureUtils.h"
#include "support/GLTest.h"

namespace {

class AnimalCreateHelperTest : public gftest::GLTest {
protected:
    void SetUp() override {
        gftest::GLTest::SetUp();
        sheet_ = vexaGetTexture(writePng("sheet.png", 64, 8, {255, 255, 255, 255}));
        ASSERT_NE(sheet_, nullptr);
    }
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        gftest::GLTest::TearDown();
    }
    // A frame per name, each at its own x so the frames can be told apart.
    void addFrames(const char* format, int from, int to) {
        char name[100];
        for (int i = from; i <= to; ++i) {
            std::snprintf(name, sizeof name, format, i);
            // The x is the frame's number, so a list of x values reads as the list of numbers
            // used. The sheet is 64 wide, which leaves room for numbers up to 63.
            auto* frame = eng::SpriteFrame::createWithTexture(sheet_, eng::Rect(float(i), 0, 1, 8));
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        }
    }
    static std::vector<float> frameXs(eng::Animation* a) {
        std::vector<float> xs;
        for (const auto& f : a->getFrames()) xs.push_back(f->getRect().origin.x);
        return xs;
    }

    eng::Texture2D* sheet_ = nullptr;
};

}  // namespace

TEST_F(AnimalCreateHelperTest, RangeOfNumberedFrames) {
    addFrames("npc%04d.png", 1, 20);
    eng::Animation* a =
        AnimalCreateHelper::getInstance()->createAnimation(10, 15, 1.0f / 24, "npc%04d.png", "", true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(frameXs(a), (std::vector<float>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(a->getFrames()[0].get(),
              eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("npc0010.png"));
    EXPECT_FLOAT_EQ(a->getDelayPerUnit(), 1.0f / 24);
    EXPECT_TRUE(a->getRestoreOriginalFrame());
}

TEST_F(AnimalCreateHelperTest, CountingUpOrDown) {
    addFrames("tx400%02d.png", 1, 5);
    AnimalCreateHelper* helper = AnimalCreateHelper::getInstance();
    // This overload takes a frame count instead of a range: 3 means the numbers 1 to 3, here taken
    // from the top down.
    eng::Animation* down = helper->createAnimation(3, 0.1f, "tx400%02d.png", "", true, false);
    EXPECT_EQ(frameXs(down), (std::vector<float>{3, 2, 1}));
    EXPECT_FALSE(down->getRestoreOriginalFrame());
    eng::Animation* up = helper->createAnimation(5, 0.1f, "tx400%02d.png", "", false, true);
    EXPECT_EQ(frameXs(up), (std::vector<float>{1, 2, 3, 4, 5}));
    // Five frames at 0.1 s each.
    EXPECT_FLOAT_EQ(up->getDuration(), 0.5f);
}

TEST_F(AnimalCreateHelperTest, MissingFramesAreSkippedAndReported) {
    addFrames("m%d.png", 1, 2);
    // Frames 3 and 4 of the range were never added. They leave no gap or null entry, and the order
    // of the rest is kept.
    eng::Animation* a = AnimalCreateHelper::getInstance()->createAnimation(1, 4, 0.1f, "m%d.png", "", false);
    EXPECT_EQ(frameXs(a), (std::vector<float>{1, 2}));
    EXPECT_TRUE(logContains("m3.png"));
    // The name comes to 121 characters and no such frame is registered. The result is still an
    // animation, with an empty frame list.
    eng::Animation* tooLong = AnimalCreateHelper::getInstance()->createAnimation(
        1, 1, 0.1f, std::string(120, 'x') + "%d", "", false);
    EXPECT_TRUE(tooLong->getFrames().empty());
}

TEST_F(AnimalCreateHelperTest, VexaGetTextureSharesTheCachedTexture) {
    EXPECT_EQ(vexaGetTexture("sheet.png"), sheet_);
    EXPECT_EQ(vexaGetTexture("missing.png"), nullptr);
}
