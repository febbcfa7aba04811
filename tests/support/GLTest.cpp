/*
 * Runs the engine fixture on one GL view shared by all tests, and gets pictures into and out of
 * it. SetUp attaches the view to the freshly reset director and turns drawing off; drawFrame()
 * turns it on for one frame, and renderFrame() also reads the surface into frame_, where pixel()
 * looks. The write helpers put files in the temporary folder and return the bare name for loading.
 */
#include "support/GLTest.h"

#include <fstream>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"

namespace gftest {

namespace {

// One view for the whole test program: contexts are cheap, but not free under llvmpipe.
eng::OffscreenGLView* sharedView() {
    // Made once, on first use. The extra retain is never given back, so draining the pool leaves
    // the view alive between tests. A failed creation is remembered as null and fails SetUp of
    // every later test too.
    static eng::OffscreenGLView* view = [] {
        eng::OffscreenGLView* v = eng::OffscreenGLView::create(720, 1280);
        if (v) v->retain();
        return v;
    }();
    return view;
}

void dropCaches() {
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    eng::AnimationCache::reset();
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::BMFontConfiguration::purgeCachedData();
    eng::AutoreleasePool::getInstance()->drain();
}

}  // namespace

void GLTest::SetUp() {
    EngineTest::SetUp();
    eng::OffscreenGLView* v = sharedView();
    ASSERT_NE(v, nullptr) << "no offscreen GL surface";
    v->makeCurrent();
    v->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
    director()->setOpenGLView(v);
    eng::Director::getInstance()->installRendererDrawHook();
    // Frames are drawn only where a test looks at them: an emulated software rasteriser takes
    // seconds for each 720 x 1280 frame.
    director()->setDrawingSkipped(true);
    eng::Renderer::getInstance()->setDefaultGLValues();
    eng::FileUtils::getInstance()->addSearchPath(writableDir().path(), true);
}

void GLTest::TearDown() {
    frame_ = nullptr;
    // Once while the scene and the director still exist, and once more below for what the engine
    // reset leaves in the caches.
    dropCaches();
    EngineTest::TearDown();
    dropCaches();
}

eng::OffscreenGLView* GLTest::view() const {
    return sharedView();
}

void GLTest::drawFrame() {
    director()->setDrawingSkipped(false);
    // This is a full frame that moves the clock by kFrame, so advanceFrames(5) followed by
    // renderFrame() makes six steps.
    advanceFrames(1);
    director()->setDrawingSkipped(true);
}

void GLTest::renderFrame() {
    drawFrame();
    frame_ = view()->readPixels();
}

eng::Color4B GLTest::pixel(int x, int y) const {
    // Transparent black differs from the opaque black background, so a probe off the surface or
    // before the first renderFrame() does not pass for an empty pixel.
    if (!frame_ || x < 0 || y < 0 || x >= frame_->getWidth() || y >= frame_->getHeight()) return {0, 0, 0, 0};
    // Rows are stored from the top: GL pixel (10, 0) of a 720 x 1280 frame is in row 1279, at byte
    // (1279 * 720 + 10) * 4 = 3683560.
    const unsigned char* p =
        frame_->getData() + (static_cast<size_t>(frame_->getHeight() - 1 - y) * frame_->getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::string GLTest::writePng(const std::string& name, int width, int height, eng::Color4B color) {
    return writePng(name, width, height, [color](int, int) { return color; });
}

std::string GLTest::writePng(const std::string& name, int width, int height,
                             const std::function<eng::Color4B(int, int)>& color) {
    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            eng::Color4B c = color(x, y);
            unsigned char* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    eng::Image* image = eng::Image::create();
    image->initWithRawData(px.data(), width, height, true, false);
    EXPECT_TRUE(image->saveToFile(writableDir().file(name)));
    return name;
}

std::string GLTest::writeText(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the file is written out
    // before the name is returned.
    std::ofstream(writableDir().file(name), std::ios::binary) << text;
    return name;
}

::testing::AssertionResult colorNear(const eng::Color4B& a, const eng::Color4B& e, int tolerance) {
    auto near = [&](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    if (near(a.r, e.r) && near(a.g, e.g) && near(a.b, e.b) && near(a.a, e.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", " << int(a.a)
           << "), expected (" << int(e.r) << ", " << int(e.g) << ", " << int(e.b) << ", " << int(e.a)
           << ") within " << tolerance;
}

}  // namespace gftest
