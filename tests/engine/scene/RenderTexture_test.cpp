/*
 * Draws into off-screen canvases and checks the result in the window, in images read back and in a
 * saved file. Drawing of nodes goes between begin and end, after which the canvas keeps its pixels
 * until cleared. Images read back hold colour multiplied by alpha, while the saved file holds
 * straight colour, so the same stamp has different bytes in each.
 */
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"

namespace {

using eng::Color4B;
using gftest::colorNear;

class RenderTextureTest : public gftest::GLTest {};

TEST_F(RenderTextureTest, CanvasClearedToTransparentReadsBackAllZero) {
    auto* canvas = eng::RenderTexture::create(64, 32);
    ASSERT_NE(canvas, nullptr);
    // Filled with opaque white first, so the zeros below must come from the second clear and not
    // from a fresh canvas.
    canvas->clear(1, 1, 1, 1);
    canvas->clear(0, 0, 0, 0);
    eng::Image* image = canvas->readImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 64);
    EXPECT_EQ(image->getHeight(), 32);
    size_t nonZero = 0;
    // Each comparison adds 0 or 1, counting non-zero bytes over all channels.
    for (size_t i = 0; i < image->getDataLen(); ++i) nonZero += image->getData()[i] != 0;
    EXPECT_EQ(nonZero, 0u);
}

TEST_F(RenderTextureTest, StampsStayInTheCanvasAndShowWhereTheyWereDrawn) {
    // A full-window canvas centred on the window, as a finger trail uses it.
    auto* canvas = eng::RenderTexture::create(720, 1280);
    canvas->setPosition(360, 640);
    scene()->addChild(canvas);
    // The brush never joins a parent, so the RefPtr is what holds it across the draws.
    eng::RefPtr<eng::Sprite> brush = eng::Sprite::create(writePng("brush.png", 10, 10, {255, 255, 255, 255}));
    brush->setColor({255, 0, 0});
    canvas->begin();
    for (float x : {100.f, 200.f}) {
        brush->setPosition(x, 50);
        // Each call leaves pixels behind, so moving the brush for the second stamp does not move
        // the first.
        canvas->drawNode(brush.get());
    }
    canvas->end();
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(100, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(200, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(150, 50), {0, 0, 0, 255}));
    renderFrame();  // still there a frame later
    EXPECT_TRUE(colorNear(pixel(100, 50), {255, 0, 0, 255}));

    // Read back: rows from the top, so y = 50 from the bottom is row 1229.
    eng::Image* image = canvas->readImage();
    const unsigned char* p = image->getData() + (static_cast<size_t>(1280 - 1 - 50) * 720 + 100) * 4;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[3], 255);

    canvas->clear(0, 0, 0, 0);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(100, 50), {0, 0, 0, 255}));
}

TEST_F(RenderTextureTest, TranslucentStampsKeepTrueCoverage) {
    auto* canvas = eng::RenderTexture::create(16, 16);
    eng::RefPtr<eng::Sprite> brush = eng::Sprite::create(writePng("b.png", 16, 16, {255, 255, 255, 255}));
    brush->setAnchorPoint({0, 0});
    brush->setOpacity(20);
    canvas->begin();
    canvas->drawNode(brush.get());
    canvas->end();
    eng::Image* image = canvas->readImage();
    EXPECT_TRUE(image->isPremultipliedAlpha());
    EXPECT_NEAR(image->getData()[3], 20, 1);
    // White at opacity 20 is stored as colour 255 * 20 / 255 = 20, equal to its alpha.
    EXPECT_NEAR(image->getData()[0], 20, 1);
    ASSERT_TRUE(canvas->saveToFile(writableDir().file("canvas.png")));
    eng::Image* saved = eng::Image::create();
    ASSERT_TRUE(saved->initWithImageFile("canvas.png"));
    // Dividing by so small an alpha is coarse: one step in 20 shifts the result by about 255 / 20,
    // or 13.
    EXPECT_NEAR(saved->getData()[0], 255, 13);  // straight alpha on disk
    EXPECT_NEAR(saved->getData()[3], 20, 1);
}

TEST_F(RenderTextureTest, BadSizeIsRefused) {
    EXPECT_EQ(eng::RenderTexture::create(0, 10), nullptr);
    EXPECT_TRUE(logContains("RENDERTEXTURE: bad size"));
}

}  // namespace
