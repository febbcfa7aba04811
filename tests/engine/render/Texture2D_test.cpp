/*
 * Checks the way from image bytes to textures: decoding and encoding, uploading raw pixels, and
 * sharing textures through the cache. Test files are written first and then loaded by name or full
 * path. One test draws its texture to see which way up the rows land, while the others examine the
 * objects directly. Refused input is expected to give false or null.
 */
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"

namespace {

using eng::Color4B;
using gftest::colorNear;

class Texture2DTest : public gftest::GLTest {};

TEST_F(Texture2DTest, RawPixelsAndSubImageWritesShowUp) {
    std::vector<unsigned char> blue(16 * 16 * 4);
    // The vector starts as zeros, so setting bytes 2 and 3 of every group of four gives opaque
    // blue.
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    auto* t = eng::Texture2D::create();
    ASSERT_TRUE(t->initWithData(blue.data(), eng::Texture2D::PixelFormat::RGBA8888, 16, 16));
    EXPECT_EQ(t->getContentSize(), eng::Size(16, 16));
    // A red 4 x 4 block in the texture's top-left corner (rows from the top).
    std::vector<unsigned char> red(4 * 4 * 4);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    EXPECT_TRUE(t->updateWithData(red.data(), 0, 0, 4, 4));
    // 14 + 4 = 18 goes past the edge of 16, so the whole write is refused.
    EXPECT_FALSE(t->updateWithData(red.data(), 14, 14, 4, 4));  // outside

    auto* s = eng::Sprite::createWithTexture(t);
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    scene()->addChild(s);
    renderFrame();
    // The sprite covers y 100 to 115 on the screen, counted from the bottom. The texture's first
    // four rows are at its top, y 112 to 115, so 114 is red while 101 keeps the blue.
    EXPECT_TRUE(colorNear(pixel(101, 114), {255, 0, 0, 255}));  // top-left
    EXPECT_TRUE(colorNear(pixel(101, 101), {0, 0, 255, 255}));  // bottom-left
}

TEST_F(Texture2DTest, CacheSharesByPathAndForgetsOnRemoval) {
    auto* cache = eng::TextureCache::getInstance();
    std::string name = writePng("c.png", 3, 3, {1, 2, 3, 255});
    eng::Texture2D* a = cache->addImage(name);
    ASSERT_NE(a, nullptr);
    // The short name and the full path lead to the same file and must give the same cache entry,
    // not a second texture.
    EXPECT_EQ(cache->addImage(writableDir().file("c.png")), a);
    EXPECT_EQ(cache->getTextureForKey(name), a);
    cache->removeTextureForKey(name);
    EXPECT_EQ(cache->getTextureForKey(name), nullptr);

    eng::Image* image = eng::Image::create();
    ASSERT_TRUE(image->initWithImageFile(name));
    eng::Texture2D* keyed = cache->addImage(image, "some@key");
    EXPECT_EQ(cache->getTextureForKey("some@key"), keyed);
    EXPECT_EQ(cache->getKeyForTexture(keyed), "some@key");
    // Removal by texture has to find the key itself; the lookup after it shows that the entry is
    // gone.
    cache->removeTexture(keyed);
    EXPECT_EQ(cache->getTextureForKey("some@key"), nullptr);

    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_TRUE(logContains("TEXTURE: missing.png: no such file"));
}

TEST_F(Texture2DTest, ImagesDecodeByDetectionOrByNamedFormatAndRoundTripThroughPng) {
    std::string name = writePng("grad.png", 5, 2, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 7,
                       static_cast<uint8_t>(255 - x));
    });
    std::vector<unsigned char> bytes = eng::FileUtils::getInstance()->getDataFromFile(name);
    // UNKNOWN makes the loader recognise the format from the bytes, PNG names it outright; both
    // must give the same pixels.
    for (auto format : {eng::Image::Format::UNKNOWN, eng::Image::Format::PNG}) {
        eng::Image* image = eng::Image::create();
        ASSERT_TRUE(image->initWithImageData(bytes.data(), bytes.size(), format));
        EXPECT_EQ(image->getWidth(), 5);
        EXPECT_EQ(image->getHeight(), 2);
        ASSERT_TRUE(image->hasAlpha());
        // Byte offset (1 * 5 + 3) * 4 = 32. The generator gives this pixel red 3 * 50 = 150, green
        // 1 * 100 = 100 and alpha 255 - 3 = 252.
        const unsigned char* p = image->getData() + (1 * 5 + 3) * 4;  // x 3, y 1
        EXPECT_EQ(p[0], 150);
        EXPECT_EQ(p[1], 100);
        EXPECT_EQ(p[3], 252);
    }
    eng::Image* half = eng::Image::create();
    const unsigned char px[4] = {200, 100, 50, 128};
    ASSERT_TRUE(half->initWithRawData(px, 1, 1));
    // 200 * 128 / 255 = 100.4 is stored as 100. Going back gives 100 * 255 / 128 = 199.2, so the
    // original 200 returns only to within 1.
    half->premultiplyAlpha();
    EXPECT_TRUE(half->isPremultipliedAlpha());
    EXPECT_EQ(half->getData()[0], 100);
    half->unpremultiplyAlpha();
    EXPECT_NEAR(half->getData()[0], 200, 1);

    eng::Image* wrong = eng::Image::create();
    // The bytes are a valid PNG, but a named format is binding: there is no falling back to
    // detection.
    EXPECT_FALSE(wrong->initWithImageData(bytes.data(), bytes.size(), eng::Image::Format::JPG));
    EXPECT_FALSE(wrong->initWithImageData(reinterpret_cast<const unsigned char*>("junk"), 4));
    EXPECT_EQ(eng::Image::formatForName("A/B.JPEG"), eng::Image::Format::JPG);
    EXPECT_EQ(eng::Image::formatForName("x.webp"), eng::Image::Format::WEBP);
    EXPECT_EQ(eng::Image::formatForName("x.tif"), eng::Image::Format::TIFF);
}

TEST_F(Texture2DTest, JpegWithoutAlphaBecomesAnRgbImage) {
    eng::Image* src = eng::Image::create();
    std::vector<unsigned char> rgb(8 * 8 * 3, 200);
    // The last argument says that there is no alpha, so the buffer holds three bytes per pixel, 8
    // * 8 * 3 = 192.
    ASSERT_TRUE(src->initWithRawData(rgb.data(), 8, 8, false));
    ASSERT_TRUE(src->saveToFile(writableDir().file("p.jpg")));
    eng::Image* back = eng::Image::create();
    ASSERT_TRUE(back->initWithImageFile("p.jpg"));
    // JPEG is lossy, so only the layout is compared and not the colours.
    EXPECT_FALSE(back->hasAlpha());
    EXPECT_EQ(back->getDataLen(), 8u * 8 * 3);
    EXPECT_NE(eng::TextureCache::getInstance()->addImage("p.jpg"), nullptr);
}

}  // namespace
