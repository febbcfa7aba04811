/*
 * Renders small scenes offscreen and checks single pixels against colours worked out by hand, to
 * test blending, shader programs, batching, scaling, context loss and views that share GL objects.
 * A typical test adds nodes to scene(), calls renderFrame() and then reads the captured frame
 * through pixel(), whose y runs upwards from the bottom. Tests that change the view, the current
 * context or the director's view put it back themselves, since later steps rely on it.
 */
#include <EGL/egl.h>

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/platform/OffscreenGLView.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"

namespace {

using eng::Color4B;
using gftest::colorNear;

class RendererTest : public gftest::GLTest {};

// Turns a texel into its luminance and keeps its alpha. v_fragmentColor is declared but not read,
// so a sprite's tint has no effect. Pure red gives 0.299 * 255 = 76.
const char* kGreyFragment = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(g, g, g, c.a);
}
)";

TEST_F(RendererTest, ColourLayerOfOpacity127OverWhiteGivesGrey) {
    scene()->addChild(eng::LayerColor::create({255, 255, 255, 255}));
    scene()->addChild(eng::LayerColor::create({0, 0, 0, 127}));
    renderFrame();
    // Black at 127/255 leaves 1 - 127/255 of the white: 255 - 127 = 128. The corners are read too,
    // to show that the layers fill the whole 720 x 1280 area.
    EXPECT_TRUE(colorNear(pixel(360, 640), {128, 128, 128, 255}, 1));
    EXPECT_TRUE(colorNear(pixel(0, 0), {128, 128, 128, 255}, 1));
    EXPECT_TRUE(colorNear(pixel(719, 1279), {128, 128, 128, 255}, 1));
}

TEST_F(RendererTest, ProgramBuiltFromSourceTextsGreysPureRed) {
    eng::GLProgram* grey = eng::GLProgram::create(eng::shaders::positionTextureColorVert, kGreyFragment);
    ASSERT_NE(grey, nullptr);
    // GL takes attribute bindings into account when a program is linked, so these come before
    // link(). The uniforms are looked up after it, as they have no locations earlier.
    grey->bindAttribLocation("a_position", 0);
    grey->bindAttribLocation("a_color", 1);
    grey->bindAttribLocation("a_texCoord", 2);
    ASSERT_TRUE(grey->link());
    grey->updateUniforms();

    auto* s = eng::Sprite::create(writePng("red.png", 8, 8, {255, 0, 0, 255}));
    s->setPosition(40, 40);
    s->setColor({0, 0, 255});  // the node's colour does not reach a greyed sprite
    s->setShaderProgram(grey);
    scene()->addChild(s);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(40, 40), {76, 76, 76, 255}, 1));

    // The tint goes back to white together with the program, so the expected pixel is the
    // picture's own red.
    s->setShaderProgram(eng::GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor"));
    s->setColor({255, 255, 255});
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(40, 40), {255, 0, 0, 255}));
}

TEST_F(RendererTest, BadShaderSourceIsRefusedWithTheCompilerMessage) {
    EXPECT_EQ(eng::GLProgram::create(eng::shaders::positionTextureColorVert, "void main() { nonsense; }"),
              nullptr);
    EXPECT_TRUE(logContains("SHADER: fragment shader failed to compile"));
}

TEST_F(RendererTest, StandardProgramsAreRegisteredUnderTheirNames) {
    auto* cache = eng::GLProgramCache::getInstance();
    for (const char* name : {"ShaderPositionTextureColor", "ShaderPositionColor", "ShaderPositionTexture",
                             "ShaderPositionTextureColorAlphaTest"}) {
        eng::GLProgram* p = cache->getGLProgram(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->isLinked()) << name;
        // GL gives -1 for a uniform that the program does not have.
        EXPECT_GE(p->getUniformLocation("u_MVPMatrix"), 0) << name;
    }
    EXPECT_EQ(cache->getGLProgram("NoSuchProgram"), nullptr);
}

TEST_F(RendererTest, StandardProgramsAskedForWithoutAContextAreBuiltOnceThereIsOne) {
    // Empties the cache so that the programs have to be built anew, first with no context current,
    // then with one. The first request must give null without that failure being remembered.
    eng::GLProgramCache::reset();
    EGLDisplay display = eglGetCurrentDisplay();
    ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
    EXPECT_EQ(eng::GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor"), nullptr);

    view()->makeCurrent();
    eng::GLProgram* p = eng::GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isLinked());
}

// A node with its own GL code: flushes the batch and draws a quad with its own program.
class CustomDrawNode : public eng::Node {
public:
    ENG_CREATE_FUNC(CustomDrawNode)
    eng::RefPtr<eng::GLProgram> program;
    void draw(eng::Renderer* renderer, const eng::AffineTransform& world) override {
        // Sprites visited earlier may still be waiting in the batch. Drawing them now keeps the
        // order of the scene and lets them use their own program and blending.
        renderer->flush();
        program->use();
        // Uniform values go to the program in use, so this has to come after use().
        program->setUniformsForBuiltins(world);
        // A strip over the corners (0, 0), (10, 0), (0, 10), (10, 10) gives a 10 x 10 square in
        // the node's own coordinates.
        const GLfloat verts[] = {0, 0, 10, 0, 0, 10, 10, 10};
        // Only the position array is enabled. The colour attribute then takes the constant set by
        // glVertexAttrib4f for every vertex. Going through the state cache keeps its record in
        // step with GL for the batches that follow.
        eng::GLStateCache::enableVertexAttribs(eng::GLStateCache::VERTEX_ATTRIB_FLAG_POSITION);
        eng::GLStateCache::blendFunc(GL_ONE, GL_ZERO);
        // With no buffer bound, the pointer below is an address in memory; with one bound, GL
        // would read it as an offset into that buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, verts);
        glVertexAttrib4f(1, 1, 1, 0, 1);  // yellow for the disabled colour attribute
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // The renderer cannot see direct GL calls, so the node reports its one call and four
        // vertices itself.
        renderer->addDrawCallStats(1, 4);
    }
};

TEST_F(RendererTest, NodesWithTheirOwnGLCodeDrawBetweenBatches) {
    std::string red = writePng("r.png", 4, 4, {255, 0, 0, 255});
    auto* before = eng::Sprite::create(red);
    before->setPosition(5, 5);
    scene()->addChild(before);
    auto* custom = CustomDrawNode::create();
    custom->program = eng::GLProgramCache::getInstance()->getGLProgram("ShaderPositionColor");
    custom->setPosition(100, 100);
    scene()->addChild(custom);
    auto* after = eng::Sprite::create(red);
    after->setPosition(205, 5);
    scene()->addChild(after);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(105, 105), {255, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(205, 5), {255, 0, 0, 255}));
    // One call for the first sprite, one for the custom node, one for the last sprite. The two
    // sprites share a texture but cannot share a batch, because the node between them forces a
    // flush.
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), 3u);
}

TEST_F(RendererTest, TexturesAndProgramsSurviveARecreatedContext) {
    eng::GLProgram* grey =
        eng::GLProgram::createStandard(eng::shaders::positionTextureColorVert, kGreyFragment);
    auto* s = eng::Sprite::create(writePng("red.png", 8, 8, {255, 0, 0, 255}));
    s->setPosition(40, 40);
    scene()->addChild(s);
    auto* g = eng::Sprite::create("red.png");
    g->setShaderProgram(grey);
    g->setPosition(80, 40);
    scene()->addChild(g);
    auto* label = eng::LabelTTF::create("Hi", "", 30);
    label->setPosition(300, 300);
    scene()->addChild(label);
    renderFrame();
    // The exact colour of rendered text is not known in advance, so the frame before the loss
    // serves as the reference.
    eng::Color4B labelBefore = pixel(300, 300);

    // The GL objects of the old context are gone after this; the next frame must come out the same
    // from the sprite, the custom program and the label.
    ASSERT_TRUE(view()->recreateContext());
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(40, 40), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(80, 40), {76, 76, 76, 255}, 1));
    EXPECT_EQ(pixel(300, 300), labelBefore);
}

TEST_F(RendererTest, DesignAreaIsScaledOntoASmallerSurfaceWithBorders) {
    // 400 x 640 pixels for the 720 x 1280 design: scale 0.5, 20-pixel borders left and right.
    view()->setFrameSize(400, 640);
    view()->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
    auto* s = eng::Sprite::create(writePng("w.png", 20, 10, {255, 255, 255, 255}));
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 200);
    scene()->addChild(s);
    renderFrame();
    // Restored before the checks, because a failing ASSERT leaves the test at once. The captured
    // frame is not affected and is still 400 pixels wide.
    view()->setFrameSize(720, 1280);
    view()->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
    ASSERT_EQ(frameImage()->getWidth(), 400);
    // The sprite at (100, 200), 20 x 10, shrinks to 10 x 5 pixels at (50, 100) and moves right by
    // the border of 20. It covers columns 70 to 79, so 69 and 80 must be black.
    EXPECT_TRUE(colorNear(pixel(20 + 50, 100), {255, 255, 255, 255}));
    EXPECT_TRUE(colorNear(pixel(20 + 59, 104), {255, 255, 255, 255}));
    EXPECT_TRUE(colorNear(pixel(20 + 60, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(20 + 49, 100), {0, 0, 0, 255}));
}

TEST_F(RendererTest, StatisticsDisplayShowsInTheCornerWithoutCountingItself) {
    auto* renderer = eng::Renderer::getInstance();
    renderer->setDisplayStats(true);
    renderFrame();
    renderer->setDisplayStats(false);
    // The scene is empty, so any call counted here would come from the display itself.
    EXPECT_EQ(renderer->getDrawCalls(), 0u);
    auto ink = [&] {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x) n += pixel(x, y).r > 100;
        return n;
    };
    // This still reads the frame drawn with the display on; switching it off shows only from the
    // next frame.
    EXPECT_GT(ink(), 50);
    renderFrame();
    EXPECT_EQ(ink(), 0);
}

TEST_F(RendererTest, ReadBackRowsRunFromTheTop) {
    auto* s = eng::Sprite::create(writePng("w.png", 1, 1, {255, 255, 255, 255}));
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 1279);  // the top-left pixel
    scene()->addChild(s);
    renderFrame();
    const unsigned char* first = frameImage()->getData();
    EXPECT_EQ(first[0], 255);
    EXPECT_EQ(frameImage()->getWidth(), 720);
    EXPECT_EQ(frameImage()->getHeight(), 1280);
}

}  // namespace

// Two offscreen views in one process: textures, buffers and programs are shared between their
// contexts; framebuffers are made per context.
class TwoViewsTest : public gftest::GLTest {
protected:
    // Creating the second view may change the current context, so the first is made current again
    // before a test makes GL objects.
    void SetUp() override {
        GLTest::SetUp();
        second_ = eng::OffscreenGLView::create(180, 320);
        ASSERT_NE(second_.get(), nullptr);
        view()->makeCurrent();
    }
    void TearDown() override {
        // The second view is let go first; then the first view becomes current and goes back to
        // the director, as the base class's clean-up expects to find it.
        second_ = nullptr;
        view()->makeCurrent();
        director()->setOpenGLView(view());
        GLTest::TearDown();
    }
    // The centre pixel of a view after one frame of the running scene on it.
    Color4B centreAfterFrame(eng::OffscreenGLView* on) {
        director()->setOpenGLView(on);
        on->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
        drawFrame();
        eng::RefPtr<eng::Image> shot(on->readPixels());
        const int w = shot->getWidth(), h = shot->getHeight();
        // Row h / 2, column w / 2, at 4 bytes a pixel. For the 180 x 320 view that is (160 * 180 +
        // 90) * 4 = 115560.
        const unsigned char* p = shot->getData() + (static_cast<size_t>(h / 2) * w + w / 2) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    eng::RefPtr<eng::OffscreenGLView> second_;
};

TEST_F(TwoViewsTest, EachViewReadsBackWhatItDrewInTurn) {
    auto* sprite = eng::Sprite::create(writePng("green.png", 64, 64, {0, 255, 0, 255}));
    sprite->setPosition(360, 640);
    // 64 * 20 = 1280 design units, enough to cover the centre of either view whatever its size in
    // pixels.
    sprite->setScale(20);
    scene()->addChild(sprite);
    // The second round returns to the first view after the other has drawn, which would show state
    // carried over from one context to the other.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(colorNear(centreAfterFrame(view()), {0, 255, 0, 255})) << "first view, round " << round;
        EXPECT_TRUE(colorNear(centreAfterFrame(second_.get()), {0, 255, 0, 255}))
            << "second view, round " << round;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(TwoViewsTest, ACanvasPaintedOnEitherViewShowsOnIt) {
    auto* canvas = eng::RenderTexture::create(64, 64);
    ASSERT_NE(canvas, nullptr);
    canvas->setPosition(360, 640);
    canvas->setScale(20);
    scene()->addChild(canvas);
    canvas->clear(1, 0, 0, 1);
    EXPECT_TRUE(colorNear(centreAfterFrame(view()), {255, 0, 0, 255}));
    // clear paints through a framebuffer, and those belong to one context, so the canvas needs one
    // that is valid here. The new colour shows that this painting, not the earlier red, reached
    // the shared texture.
    second_->makeCurrent();
    canvas->clear(0, 0, 1, 1);
    EXPECT_TRUE(colorNear(centreAfterFrame(second_.get()), {0, 0, 255, 255}));
    // Back on the first view, where the canvas has painted before, with a third colour to tell it
    // from both earlier ones.
    view()->makeCurrent();
    canvas->clear(0, 1, 0, 1);
    EXPECT_TRUE(colorNear(centreAfterFrame(view()), {0, 255, 0, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
