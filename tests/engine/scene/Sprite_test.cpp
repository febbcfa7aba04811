#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"

namespace {

using eng::Color4B;
using eng::Sprite;
using eng::Vec2;
using gftest::colorNear;

class SpriteTest : public gftest::GLTest {};

TEST_F(SpriteTest, LandsWherePositionAndAnchorSayWithItsColourAndOpacity) {
    struct Case {
        Vec2 position, anchor;
        eng::Color3B color;
        uint8_t opacity;
        int left, bottom;  // expected lower-left pixel of the 20 x 10 sprite
        Color4B inside;
    };
    const Case cases[] = {
        {{100, 200}, {0, 0}, {255, 255, 255}, 255, 100, 200, {255, 255, 255, 255}},
        {{100, 200}, {0.5f, 0.5f}, {255, 0, 0}, 255, 90, 195, {255, 0, 0, 255}},
        {{300, 40}, {1, 1}, {0, 255, 0}, 128, 280, 30, {0, 128, 0, 255}},
    };
    std::string file = writePng("white.png", 20, 10, {255, 255, 255, 255});
    for (const Case& c : cases) {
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
    scene()->addChild(white);
    Sprite* s = Sprite::create(writePng("halfred.png", 4, 4, {255, 0, 0, 128}));
    s->setPosition(50, 50);
    scene()->addChild(s);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(50, 50), {255, 127, 127, 255}));
}

TEST_F(SpriteTest, FlipMirrorsThePictureInPlace) {
    // Left half red, right half blue.
    std::string file = writePng("halves.png", 10, 4, [](int x, int) {
        return x < 5 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
    });
    Sprite* s = Sprite::create(file);
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    scene()->addChild(s);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(11, 11), {255, 0, 0, 255}));
    s->setFlipX(true);
    renderFrame();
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
    s->setTexture(eng::TextureCache::getInstance()->addImage(writePng("t.png", 6, 3, {1, 2, 3, 255})));
    EXPECT_EQ(s->getContentSize(), eng::Size(6, 3));
    EXPECT_EQ(s->getTextureRect(), eng::Rect(0, 0, 6, 3));
}

TEST_F(SpriteTest, SpritesOfOneTextureCostOneDrawCallAndAnotherTextureBreaksTheRun) {
    std::string a = writePng("a.png", 4, 4, {255, 0, 0, 255});
    std::string b = writePng("b.png", 4, 4, {0, 255, 0, 255});
    for (int i = 0; i < 1000; ++i) {
        Sprite* s = Sprite::create(a);
        s->setPosition(static_cast<float>(i % 700), static_cast<float>(i / 700 * 10 + 5));
        scene()->addChild(s);
    }
    renderFrame();
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), 1u);
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawnVertices(), 4000u);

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

TEST_F(SpriteTest, HiddenParentHidesItsSprites) {
    auto* parent = eng::Node::create();
    Sprite* s = Sprite::create(writePng("w.png", 4, 4, {255, 255, 255, 255}));
    s->setPosition(20, 20);
    parent->addChild(s);
    scene()->addChild(parent);
    parent->setVisible(false);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(20, 20), {0, 0, 0, 255}));
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), 0u);
}

}  // namespace
