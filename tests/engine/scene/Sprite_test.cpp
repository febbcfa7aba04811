/*
 * Draws sprites on the offscreen surface and checks where they land, in what colour and in how
 * many draw calls. A test writes small PNG files, builds nodes under the running scene, calls
 * renderFrame() and then reads pixel() or the renderer's counters, which describe the last frame
 * drawn. The background is opaque black, so a black pixel stands for nothing drawn there. Some
 * tests change nodes between two frames and look both at the new place and at the old one, to
 * catch positions kept from the frame before.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"

namespace {

using eng::Color4B;
using eng::Sprite;
using eng::Vec2;
using gftest::colorNear;

// Adds nothing to GLTest and only gives the tests their suite name; each TEST_F still gets a fresh
// fixture object, so no scene or node passes from one test to the next.
class SpriteTest : public gftest::GLTest {};

TEST_F(SpriteTest, LandsWherePositionAndAnchorSayWithItsColourAndOpacity) {
    struct Case {
        Vec2 position, anchor;
        eng::Color3B color;
        uint8_t opacity;
        // Position minus anchor times size: for the second case 100 - 0.5 * 20 = 90 and 200 - 0.5
        // * 10 = 195. The sprite then covers left to left + 19 and bottom to bottom + 9.
        int left, bottom;  // expected lower-left pixel of the 20 x 10 sprite
        // Green at opacity 128 over black gives 255 * 128 / 255 = 128; the alpha read back stays
        // 255 because the background is opaque.
        Color4B inside;
    };
    const Case cases[] = {
        {{100, 200}, {0, 0}, {255, 255, 255}, 255, 100, 200, {255, 255, 255, 255}},
        {{100, 200}, {0.5f, 0.5f}, {255, 0, 0}, 255, 90, 195, {255, 0, 0, 255}},
        {{300, 40}, {1, 1}, {0, 255, 0}, 128, 280, 30, {0, 128, 0, 255}},
    };
    std::string file = writePng("white.png", 20, 10, {255, 255, 255, 255});
    for (const Case& c : cases) {
        // The cases share one scene, so the sprite of the case before has to go. Left in place,
        // the first one (100..119 by 200..209) would turn the second case's outside pixel (110,
        // 204) white.
        scene()->removeAllChildren();
        Sprite* s = Sprite::create(file);
        ASSERT_NE(s, nullptr);
        s->setPosition(c.position);
        s->setAnchorPoint(c.anchor);
        s->setColor(c.color);
        s->setOpacity(c.opacity);
        scene()->addChild(s);
        renderFrame();
        SCOPED_TRACE(testing::Message() << "sprite at " << c.position.x << "," << c.position.y);
        // Two opposite corners inside and three pixels just beyond the left, right and top edges
        // pin the sprite down: a shift of one pixel in any direction fails at least one of them.
        EXPECT_TRUE(colorNear(pixel(c.left, c.bottom), c.inside));
        EXPECT_TRUE(colorNear(pixel(c.left + 19, c.bottom + 9), c.inside));
        EXPECT_TRUE(colorNear(pixel(c.left - 1, c.bottom), {0, 0, 0, 255}));
        EXPECT_TRUE(colorNear(pixel(c.left + 20, c.bottom + 9), {0, 0, 0, 255}));
        EXPECT_TRUE(colorNear(pixel(c.left, c.bottom + 10), {0, 0, 0, 255}));
    }
}

TEST_F(SpriteTest, HalfTransparentPictureIsBlendedOnce) {
    // Straight alpha 128 in the file: drawn over white it must give 50 % red, not less.
    auto* white = eng::LayerColor::create({255, 255, 255, 255});
    // Added first and so drawn first, as both children have the same z order; it is the backdrop
    // the sprite blends with.
    scene()->addChild(white);
    Sprite* s = Sprite::create(writePng("halfred.png", 4, 4, {255, 0, 0, 128}));
    s->setPosition(50, 50);
    scene()->addChild(s);
    renderFrame();
    // Red is 128 + 127 = 255, while green and blue are 255 * (1 - 128 / 255) = 127. Were alpha
    // applied twice, red would drop to about 64 + 127 = 191.
    EXPECT_TRUE(colorNear(pixel(50, 50), {255, 127, 127, 255}));
}

TEST_F(SpriteTest, FlipMirrorsThePictureInPlace) {
    // Left half red, right half blue.
    std::string file = writePng("halves.png", 10, 4, [](int x, int) {
        return x < 5 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
    });
    Sprite* s = Sprite::create(file);
    // With its corner as the anchor the picture covers 10..19 by 10..13. Mirroring about the
    // anchor would throw it to the left of x = 10, and the pixels read after the flip would show
    // that.
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    scene()->addChild(s);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(11, 11), {255, 0, 0, 255}));
    s->setFlipX(true);
    renderFrame();
    // Pixel 11 shows column 1 before the flip and column 9 - 1 = 8 after it, so red turns to blue;
    // pixel 18 goes the other way.
    EXPECT_TRUE(colorNear(pixel(11, 11), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(pixel(18, 11), {255, 0, 0, 255}));
    EXPECT_EQ(s->getContentSize(), eng::Size(10, 4));
}

TEST_F(SpriteTest, MissingFileGivesNullAndALogLine) {
    EXPECT_EQ(Sprite::create("no/such.png"), nullptr);
    EXPECT_TRUE(logContains("no/such.png"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, EmptySpriteTakesTheWholeTextureWhenGivenOne) {
    Sprite* s = Sprite::create();
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), eng::Size(0, 0));
    // The sprite had no texture and a size of 0 x 0 until here, so the size and rectangle expected
    // below can only come from this texture.
    s->setTexture(eng::TextureCache::getInstance()->addImage(writePng("t.png", 6, 3, {1, 2, 3, 255})));
    EXPECT_EQ(s->getContentSize(), eng::Size(6, 3));
    EXPECT_EQ(s->getTextureRect(), eng::Rect(0, 0, 6, 3));
}

TEST_F(SpriteTest, SpritesOfOneTextureCostOneDrawCallAndAnotherTextureBreaksTheRun) {
    std::string a = writePng("a.png", 4, 4, {255, 0, 0, 255});
    std::string b = writePng("b.png", 4, 4, {0, 255, 0, 255});
    for (int i = 0; i < 1000; ++i) {
        Sprite* s = Sprite::create(a);
        // Integer division puts i = 0..699 in a row at y = 5 and i = 700..999 in a second one at y
        // = 15, which keeps every centre on the 720 x 1280 surface.
        s->setPosition(static_cast<float>(i % 700), static_cast<float>(i / 700 * 10 + 5));
        scene()->addChild(s);
    }
    renderFrame();
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), 1u);
    // Four corners for each of the 1000 sprites: none was left out to reach the single call.
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawnVertices(), 4000u);

    // The order is now a thousand of a, one b, one a. The last a cannot join the first run without
    // being drawn before b, so three calls are needed. Three, not four, also shows that the count
    // starts anew with each frame.
    scene()->addChild(Sprite::create(b));
    scene()->addChild(Sprite::create(a));
    renderFrame();
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), 3u);
}

TEST_F(SpriteTest, BatchNodeDrawsItsChildrenInOneCall) {
    auto* batch = eng::SpriteBatchNode::create(writePng("sheet.png", 16, 16, {9, 9, 9, 255}), 29);
    ASSERT_NE(batch, nullptr);
    scene()->addChild(batch);
    for (int i = 0; i < 50; ++i) {
        // The rectangles step through x = 0, 4, 8 and 12 and start again at i = 4. They differ,
        // but the texture is the batch's own, so one call can serve all 50 sprites.
        Sprite* s =
            Sprite::createWithTexture(batch->getTexture(), eng::Rect(static_cast<float>(i % 4) * 4, 0, 4, 4));
        s->setPosition(static_cast<float>(10 + i * 5), 100);
        batch->addChild(s);
    }
    renderFrame();
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), 1u);
    EXPECT_EQ(eng::SpriteBatchNode::create("missing.png"), nullptr);
}

TEST_F(SpriteTest, SpritesFollowTheirParentsChangesFromFrameToFrame) {
    const Color4B white{255, 255, 255, 255}, black{0, 0, 0, 255};
    std::string file = writePng("w4.png", 4, 4, {255, 255, 255, 255});
    auto* parent = eng::Node::create();
    parent->setPosition(100, 100);
    Sprite* s = Sprite::create(file);  // 4 x 4 about its centre: 108..111 at first
    s->setPosition(10, 10);
    parent->addChild(s);
    scene()->addChild(parent);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(108, 108), white));
    EXPECT_TRUE(colorNear(pixel(111, 111), white));

    // Only the parent is touched. The sprite's own position stays (10, 10), so its place must be
    // worked out again from the parent: 200 + 10 - 2 = 208.
    parent->setPosition(200, 300);  // 208..211 by 308..311
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(110, 110), black));
    EXPECT_TRUE(colorNear(pixel(208, 308), white));
    EXPECT_TRUE(colorNear(pixel(211, 311), white));

    // Added to the moved parent: 228..231 by 328..331.
    Sprite* t = Sprite::create(file);
    t->setPosition(30, 30);
    parent->addChild(t);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(228, 328), white));
    EXPECT_TRUE(colorNear(pixel(231, 331), white));
    EXPECT_TRUE(colorNear(pixel(232, 331), black));

    // Doubled: the first now 8 x 8 about (220, 320), the second about (260, 360).
    parent->setScale(2);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(208, 308), black));
    EXPECT_TRUE(colorNear(pixel(216, 316), white));
    EXPECT_TRUE(colorNear(pixel(223, 323), white));
    EXPECT_TRUE(colorNear(pixel(224, 323), black));
    EXPECT_TRUE(colorNear(pixel(256, 356), white));
    EXPECT_TRUE(colorNear(pixel(263, 363), white));
}

// Sprites side by side under one parent are drawn as one run; each change below, made between
// two frames, must show in the next one. The parent starts at (100, 100); A, B and C are 4 x 4
// white sprites about their centres at (10, 10), (30, 10) and (50, 10) in it, so first at
// 108..111, 128..131 and 148..151 by 108..111; an empty sprite E sits between A and B.
TEST_F(SpriteTest, RunOfSpritesFollowsEveryChangeOfItsSpritesAndTheirParent) {
    const Color4B white{255, 255, 255, 255}, black{0, 0, 0, 255}, yellow{255, 255, 0, 255},
        green{0, 255, 0, 255};
    std::string file = writePng("w4.png", 4, 4, {255, 255, 255, 255});
    auto* parent = eng::Node::create();
    parent->setPosition(100, 100);
    Sprite* a = Sprite::create(file);
    Sprite* b = Sprite::create(file);
    Sprite* c = Sprite::create(file);
    a->setPosition(10, 10);
    b->setPosition(30, 10);
    c->setPosition(50, 10);
    parent->addChild(a);
    // E has no texture and draws nothing, yet it comes between A and B in child order. The single
    // draw call expected from the first step on means that it must not split the run.
    parent->addChild(Sprite::create());
    parent->addChild(b);
    parent->addChild(c);
    scene()->addChild(parent);
    // D has no parent until the step that adds it, and none again once C drops its children, so
    // this reference keeps it alive. A, B and C are held by the parent.
    eng::RefPtr<Sprite> d = Sprite::create(file);  // C's child for a while

    struct Probe {
        int x, y;
        Color4B color;
    };
    // The steps build on one another: each starts from what the earlier ones left, so moving,
    // removing or inserting one changes the numbers expected after it.
    struct Step {
        const char* change;
        std::function<void()> make;
        std::vector<Probe> probes;
        unsigned drawCalls;
    };
    const Step steps[] = {
        {"nothing yet",
         [] {},
         {{108, 108, white}, {131, 111, white}, {148, 108, white}, {112, 108, black}},
         1},
        // Clockwise about the parent's origin: (x, y) goes to (100 + y, 100 - x).
        {"the parent turned a quarter",
         [&] { parent->setRotation(90); },
         {{109, 89, white}, {109, 69, white}, {109, 49, white}, {128, 108, black}},
         1},
        {"the parent turned back, A anchored at its corner",
         [&] {
             // While turned, A covered 108..111 by 88..91, so (109, 89) must be empty again. With
             // its corner as the anchor, A starts right at its position, 100 + 10 = 110, and
             // covers 110..113.
             parent->setRotation(0);
             a->setAnchorPoint(Vec2(0, 0));
         },
         {{110, 110, white}, {113, 113, white}, {109, 109, black}, {109, 89, black}},
         1},
        {"B shows a 2 x 2 rectangle: 129..130",
         [&] { b->setTextureRect(eng::Rect(0, 0, 2, 2)); },
         {{129, 109, white}, {130, 110, white}, {128, 108, black}, {131, 110, black}},
         1},
        {"a yellow parent cascades, C green",
         [&] {
             // A and B are white, so they take the parent's yellow as it is. C's green times
             // yellow is green again, so it is A and B that show the cascade.
             parent->setCascadeColorEnabled(true);
             parent->setColor({255, 255, 0});
             c->setColor({0, 255, 0});
         },
         {{110, 110, yellow}, {129, 109, yellow}, {148, 108, green}},
         1},
        {"the parent cascades no more",
         [&] { parent->setCascadeColorEnabled(false); },
         {{110, 110, white}, {129, 109, white}, {148, 108, green}},
         1},
        {"B hidden, the parent moved up by 100",
         [&] {
             // B is hidden while the parent moves. The next step only shows it again and expects
             // it at 129..130 by 209..210, so the move must not be lost on a hidden sprite.
             b->setVisible(false);
             parent->setPosition(100, 200);
         },
         {{110, 210, white}, {129, 209, black}, {148, 208, green}, {110, 110, black}},
         1},
        {"B shown again where the parent went",
         [&] { b->setVisible(true); },
         {{129, 209, white}, {130, 210, white}, {129, 109, black}},
         1},
        // D about C's corner (148, 208): 146..149 by 206..209.
        {"C has a child",
         [&] { c->addChild(d.get()); },
         {{146, 206, white}, {151, 211, green}, {110, 210, white}},
         1},
        {"C has no child again", [&] { c->removeAllChildren(); }, {{146, 206, black}, {148, 208, green}}, 1},
        // About A's anchor (110, 210): 110..113 by 206..209.
        {"A turned a quarter",
         [&] { a->setRotation(90); },
         {{110, 206, white}, {113, 209, white}, {111, 211, black}},
         1},
        {"nothing changed", [] {}, {{110, 206, white}, {113, 209, white}, {111, 211, black}}, 1},
        {"C placed by its corner",
         [&] { c->ignoreAnchorPointForPosition(true); },
         {{150, 210, green}, {153, 213, green}, {149, 209, black}},
         1},
        {"B added its colours (another blend)",
         [&] { b->setBlendFunc(eng::BlendFunc::ADDITIVE); },
         {{110, 206, white}, {129, 209, white}, {150, 210, green}},
         3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        renderFrame();
        for (const Probe& p : step.probes) {
            SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
            EXPECT_TRUE(colorNear(pixel(p.x, p.y), p.color));
        }
        // One call is enough while texture and blend stay the same, even with D under C. Once B is
        // additive, A, B and C each need their own call to keep their order, hence 3.
        EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), step.drawCalls);
    }
}

TEST_F(SpriteTest, HiddenParentHidesItsSprites) {
    auto* parent = eng::Node::create();
    Sprite* s = Sprite::create(writePng("w.png", 4, 4, {255, 255, 255, 255}));
    s->setPosition(20, 20);
    parent->addChild(s);
    scene()->addChild(parent);
    parent->setVisible(false);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(20, 20), {0, 0, 0, 255}));
    // The sprite's own visible flag was never cleared; zero calls show that the whole branch is
    // skipped, not drawn unseen.
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), 0u);
}

}  // namespace
