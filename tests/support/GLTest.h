#pragma once
// The engine fixture on a real GL surface: an offscreen OpenGL ES 2.0 view of 720 x 1280 pixels
// (the design size, one pixel per point) attached to the director, with the renderer as its
// draw hook. Draw with renderFrame(), then look at pixels; frames run with advanceFrames() are
// updated, not drawn. The temporary writable folder is also
// the first search path, so files written with writePng() are found by name.
//
//   TEST_F(MyGLTest, RedSquare) {
//       auto* s = eng::Sprite::create(writePng("red.png", 8, 8, {255, 0, 0, 255}));
//       s->setPosition({100, 100});
//       scene()->addChild(s);
//       renderFrame();
//       EXPECT_EQ(pixel(100, 100), eng::Color4B(255, 0, 0, 255));
//   }

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/platform/OffscreenGLView.h"
#include "engine/render/Image.h"
#include "support/EngineTest.h"

namespace gftest {

class GLTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::OffscreenGLView* view() const;
    // Other frames are updated only (advanceFrames); these two are drawn. renderFrame() then reads
    // the surface back.
    void drawFrame();
    void renderFrame();
    // The last frame read back at GL pixel (x, y): origin at the bottom left.
    eng::Color4B pixel(int x, int y) const;
    eng::Image* frameImage() const { return frame_.get(); }

    // Writes a PNG of one colour (or of a function of the pixel, rows from the top) into the
    // writable folder and returns its name.
    std::string writePng(const std::string& name, int width, int height, eng::Color4B color);
    std::string writePng(const std::string& name, int width, int height,
                         const std::function<eng::Color4B(int x, int y)>& color);
    // Writes a text file into the writable folder and returns its name.
    std::string writeText(const std::string& name, const std::string& text);

private:
    eng::RefPtr<eng::Image> frame_;
};

// Colours within tolerance per channel.
::testing::AssertionResult colorNear(const eng::Color4B& actual, const eng::Color4B& expected,
                                     int tolerance = 2);

}  // namespace gftest
