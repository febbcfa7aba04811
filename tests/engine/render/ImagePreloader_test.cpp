/*
 * Checks that decoding pictures ahead of time on worker threads changes nothing a caller can see.
 * Test pictures are written into the writable folder, decoded through ImagePreloader or
 * TextureCache, and compared with usualPixels, the ordinary decode with alpha premultiplied. On
 * the preloader the order is add, then take, which hands a result over once; cancel drops whatever
 * is still held. The preloader tests pass full paths, while the texture cache tests also use bare
 * names.
 */
#include "engine/render/ImagePreloader.h"

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"
#include "support/TempDir.h"

namespace {

using eng::Color4B;
using eng::ImagePreloader;

class ImagePreloaderTest : public gftest::GLTest {
protected:
    std::string full(const std::string& name) {
        return eng::FileUtils::getInstance()->fullPathForFilename(name);
    }

    // What the usual decode gives, premultiplied as the texture cache uploads it.
    std::vector<unsigned char> usualPixels(const std::string& name) {
        // A file that cannot be decoded gives an empty vector, which no successfully decoded
        // picture can equal.
        eng::Image* image = eng::Image::create();
        if (!image->initWithImageFile(name)) return {};
        image->premultiplyAlpha();
        return {image->getData(), image->getData() + image->getDataLen()};
    }

    // Half-transparent colours, so that premultiplying shows.
    std::string gradient(const std::string& name, int width, int height) {
        // The casts wrap, so red restarts after x = 36 (37 * 7 = 259 becomes 3). Alpha falls by
        // one for each step right or down: 255 at (0, 0), 201 at (36, 18). The result of writePng
        // is passed on as the file to open.
        return writePng(name, width, height, [](int x, int y) {
            return Color4B(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), 200,
                           static_cast<uint8_t>(255 - (x + y) % 256));
        });
    }
};

TEST_F(ImagePreloaderTest, PlainPngsAndJpegsDecodeToTheUsualPixelsOthersAreLeftToTheUsualDecode) {
    eng::Image* rgb = eng::Image::create();
    // 6 x 4 RGB pixels make 72 bytes, with values from 0 to 213, so nothing wraps.
    std::vector<unsigned char> rgbPixels(6 * 4 * 3);
    for (size_t i = 0; i < rgbPixels.size(); ++i) rgbPixels[i] = static_cast<unsigned char>(i * 3);
    ASSERT_TRUE(rgb->initWithRawData(rgbPixels.data(), 6, 4, false));
    ASSERT_TRUE(rgb->saveToFile(writableDir().file("rgb.png")));
    ASSERT_TRUE(rgb->saveToFile(writableDir().file("photo.jpg")));
    gradient("rgba.png", 37, 19);
    // A JPEG under a PNG name and under no format's name (found by its signature), a PNG cut short
    // (fails), a JPEG cut short (libjpeg fills the rest, as the usual decode does), and a sprite
    // sheet and a background of the game.
    const std::string photo = eng::FileUtils::getInstance()->getStringFromFile("photo.jpg");
    gftest::writeFile(writableDir().file("named.png"), photo);
    gftest::writeFile(writableDir().file("photo.data"), photo);
    gftest::writeFile(writableDir().file("cut.jpg"), photo.substr(0, photo.size() / 2));
    std::string whole = eng::FileUtils::getInstance()->getStringFromFile("rgba.png");
    gftest::writeFile(writableDir().file("cut.png"), whole.substr(0, whole.size() / 2));

    struct Case {
        const char* file;
        // False means that decodeFile declines the file and reports it by a width of 0, leaving
        // the usual decode to deal with it and its error.
        bool decodedHere;
        bool alpha;
    } cases[] = {
        {"rgba.png", true, true},   {"rgb.png", true, false},    {"ui/shape.png", true, true},
        {"photo.jpg", true, false}, {"photo.data", true, false}, {"ui/bg1.jpg", true, false},
        {"named.png", true, false}, {"cut.jpg", true, false},    {"cut.png", false, false},
    };
    for (const Case& c : cases) {
        ImagePreloader::Pixels pixels = ImagePreloader::decodeFile(full(c.file));
        if (!c.decodedHere) {
            EXPECT_EQ(pixels.width, 0) << c.file;
            continue;
        }
        EXPECT_EQ(pixels.hasAlpha, c.alpha) << c.file;
        EXPECT_EQ(pixels.data, usualPixels(c.file)) << c.file;
    }
}

TEST_F(ImagePreloaderTest, AFileAskedForBeforeItsTurnIsDecodedAtOnceAndIdentical) {
    // One worker and four files: the last one, asked for first, has not been begun (the caller
    // decodes it); the first is being decoded or done (the caller waits for it or takes it).
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) gradient(name, 800, 600);
    // With a single worker the files are worked on one at a time, which is what leaves the last
    // one waiting when it is asked for first.
    ImagePreloader preloader(1);
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) preloader.add(full(name));
    preloader.add(full("a.png"));  // once only
    for (const char* name : {"d.png", "a.png", "c.png", "b.png"}) {
        ImagePreloader::Pixels pixels;
        ASSERT_TRUE(preloader.take(full(name), pixels)) << name;
        EXPECT_EQ(pixels.width, 800);
        EXPECT_EQ(pixels.data, usualPixels(name)) << name;
        // A successful take removes the entry, so the preloader does not go on holding the pixels.
        EXPECT_FALSE(preloader.has(full(name)));
    }
    ImagePreloader::Pixels none;
    // a.png was added twice and taken once. Had the second add queued it again, this take would
    // succeed.
    EXPECT_FALSE(preloader.take(full("a.png"), none));
}

TEST_F(ImagePreloaderTest, CancelDropsWhatWasNotTaken) {
    gradient("a.png", 64, 64);
    gradient("b.png", 64, 64);
    ImagePreloader preloader(2);
    preloader.add(full("a.png"));
    preloader.add(full("b.png"));
    // Depending on timing the workers may have finished, begun or not touched these files. The
    // outcome must be the same in each case: nothing left to take.
    preloader.cancel();
    ImagePreloader::Pixels pixels;
    EXPECT_FALSE(preloader.take(full("a.png"), pixels));
    // Usable again after a cancel.
    preloader.add(full("b.png"));
    ASSERT_TRUE(preloader.take(full("b.png"), pixels));
    EXPECT_EQ(pixels.data, usualPixels("b.png"));
}

TEST_F(ImagePreloaderTest, TextureCacheGivesTheSameTextureWithOrWithoutAPreload) {
    auto* cache = eng::TextureCache::getInstance();
    gradient("sheet.png", 40, 30);
    // The same picture under a second name, because the cache would answer a second request for
    // sheet.png with the texture it already has.
    gradient("copy.png", 40, 30);
    cache->preloadImage("sheet.png");
    eng::Texture2D* preloaded = cache->addImage("sheet.png");
    ASSERT_NE(preloaded, nullptr);
    EXPECT_EQ(preloaded->getContentSize(), eng::Size(40, 30));
    EXPECT_TRUE(preloaded->hasPremultipliedAlpha());
    // The bare name and the full path must lead to one cache entry.
    EXPECT_EQ(cache->addImage(full("sheet.png")), preloaded);
    eng::Texture2D* usual = cache->addImage("copy.png");
    ASSERT_NE(usual, nullptr);

    // The sprites are 40 x 30, anchored at their corner, at x = 100 and x = 200. They cover
    // columns 100 to 139 and 200 to 239, so the same offset in both reads the same texel.
    int x = 100;
    for (eng::Texture2D* texture : {preloaded, usual}) {
        auto* s = eng::Sprite::createWithTexture(texture);
        s->setAnchorPoint({0, 0});
        s->setPosition(static_cast<float>(x), 100);
        scene()->addChild(s);
        x += 100;
    }
    auto same = [&] {
        for (int y = 100; y < 130; ++y)
            for (int dx = 0; dx < 40; ++dx)
                if (!(pixel(100 + dx, y) == pixel(200 + dx, y))) return false;
        return true;
    };
    renderFrame();
    EXPECT_TRUE(same());
    // Column 150 lies in the gap between the sprites. Without this check two blank areas would
    // also count as the same.
    EXPECT_FALSE(pixel(110, 110) == pixel(150, 110));  // something drawn

    // After a context loss both are rebuilt from their files.
    cache->reloadAllTextures();
    renderFrame();
    EXPECT_TRUE(same());
}

TEST_F(ImagePreloaderTest, ADamagedFileGivesTheSameErrorWithOrWithoutAPreload) {
    auto* cache = eng::TextureCache::getInstance();
    std::string whole = eng::FileUtils::getInstance()->getStringFromFile(gradient("good.png", 16, 16));
    // A PNG ends with a 12-byte IEND chunk, so cutting 40 bytes also takes away part of what
    // stands before it.
    gftest::writeFile(writableDir().file("bad.png"), whole.substr(0, whole.size() - 40));
    // Returns copies, so the lines kept from the first attempt are unaffected by later logging.
    auto linesSince = [&](size_t from) {
        return std::vector<std::string>(logLines().begin() + static_cast<long>(from), logLines().end());
    };
    size_t start = logLines().size();
    EXPECT_EQ(cache->addImage("bad.png"), nullptr);
    std::vector<std::string> without = linesSince(start);
    start = logLines().size();
    cache->preloadImage("bad.png");
    // The earlier failure must not be remembered silently: this request has to fail again and log
    // the same lines as the first.
    EXPECT_EQ(cache->addImage("bad.png"), nullptr);
    EXPECT_EQ(linesSince(start), without);
    // Two empty lists would also be equal, so the message itself is looked for.
    EXPECT_TRUE(logContains("bad.png: cannot decode"));
}

}  // namespace
