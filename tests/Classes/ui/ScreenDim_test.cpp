/*
 * Checks the dark backdrop a CustomerLayer can put under itself when it opens, first by its
 * properties and then by the pixels it produces over a white layer. Each test adds the screen to
 * the scene before starting the opening animation, and the pixel tests advance time and render a
 * frame before reading colours.
 */
#include "engine/render/render.h"
#include "support/GLTest.h"
#include "ui/CustomerLayer.h"
#include "ui/VisibleRect.h"

namespace {

using gftest::colorNear;

class ScreenDimTest : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        VisibleRect::reset();
    }
    void TearDown() override {
        GLTest::TearDown();
        VisibleRect::reset();
    }
};

TEST_F(ScreenDimTest, DimmedOpeningPutsABlackHalfOpaqueBackdropUnderTheScreen) {
    CustomerLayer* screen = CustomerLayer::create();
    scene()->addChild(screen);
    screen->showWindowAni(true);
    eng::LayerColor* dim = screen->getDimLayer();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getParent(), screen);
    EXPECT_EQ(dim->getLocalZOrder(), -10);
    EXPECT_EQ(dim->getColor(), eng::Color3B::BLACK);
    // 127 of 255 leaves 128/255 of what lies below, so white comes out as 255 - 127 = 128 in the
    // pixel tests.
    EXPECT_EQ(dim->getOpacity(), 127);
    EXPECT_EQ(dim->getContentSize(), eng::Size(720, 1280));
    EXPECT_EQ(dim->getPosition(), eng::Vec2(0, 0));
}

TEST_F(ScreenDimTest, DimmedScreenSlidesInOverWhatIsBelowWithHalfBlack) {
    // The screen below: white all over.
    scene()->addChild(eng::LayerColor::create({255, 255, 255, 255}));
    CustomerLayer* screen = CustomerLayer::create();
    scene()->addChild(screen);
    screen->showWindowAni(true);

    // A third of the way in, the backdrop covers the lower part only.
    advanceFrames(4);
    renderFrame();
    // The screen is 1280 high, so its upper edge is its current y plus 1280; y is negative while
    // it is still sliding up.
    float top = screen->getPosition().y + 1280;
    ASSERT_GT(top, 100);
    // These bounds keep both probes, 50 below and 50 above the edge, inside the 1280-high picture.
    ASSERT_LT(top, 1180);
    EXPECT_TRUE(colorNear(pixel(360, static_cast<int>(top) - 50), {128, 128, 128, 255}));
    EXPECT_TRUE(colorNear(pixel(360, static_cast<int>(top) + 50), {255, 255, 255, 255}));

    advanceSeconds(0.3);
    renderFrame();
    // Two opposite corners and the middle show that the backdrop has come to rest over the full
    // 720x1280 area.
    for (auto [x, y] : {std::pair{0, 0}, {360, 640}, {719, 1279}}) {
        EXPECT_TRUE(colorNear(pixel(x, y), {128, 128, 128, 255})) << x << ", " << y;
    }
}

TEST_F(ScreenDimTest, UndimmedScreenLeavesWhatIsBelowAsItIs) {
    scene()->addChild(eng::LayerColor::create({255, 255, 255, 255}));
    CustomerLayer* screen = CustomerLayer::create();
    scene()->addChild(screen);
    screen->showWindowAni(false);
    advanceSeconds(0.3);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(360, 640), {255, 255, 255, 255}));
}

}  // namespace
