// The engine's own readers accept every generated asset and draw it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "AssetNames.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "storage/BteaFile.h"
#include "support/GLTest.h"

using namespace gfassets;

namespace {

// Adds the resource folder to the engine's search paths, so the tests can name assets by the same
// relative names as the lists in gfassets.
class EngineReadsAssets : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        eng::FileUtils::getInstance()->addSearchPath(GLYPHFALL_RESOURCES_DIR);
    }
};

TEST_F(EngineReadsAssets, EverySheetLoadsWithEveryFrameTheGameAnimates) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    // All sheets are loaded before any frame is looked up, since a frame is found by its name
    // alone, whichever sheet holds it.
    for (const auto& sheet : kSheets) EXPECT_TRUE(cache->addSpriteFramesWithFile(sheet)) << sheet;
    for (const FrameRange& r : kFrameRanges) {
        for (int i = r.first; i <= r.last; ++i) {
            EXPECT_NE(cache->findSpriteFrame(frameName(r, i)), nullptr) << frameName(r, i);
        }
    }
    // a monster drawn from its sheet covers the middle of its frame
    auto* monster = eng::Sprite::createWithSpriteFrameName("0040001.png");
    ASSERT_NE(monster, nullptr);
    monster->setPosition({360, 640});
    scene()->addChild(monster);
    renderFrame();
    EXPECT_EQ(pixel(360, 640).a, 255);
}

// A trimmed frame's pixels land where they were in the untrimmed picture: the sheet's offsets and
// the renderer agree (y grows upward in the offset).
TEST_F(EngineReadsAssets, TrimmedFramesDrawWhereTheirPixelsWere) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("ui/npc.plist"));
    for (const char* name : {"npc0001.png", "npc0011.png"}) {
        SCOPED_TRACE(name);
        // Takes the previous sprite away, or its pixels would widen the box measured for this one.
        scene()->removeAllChildren();
        eng::SpriteFrame* frame = cache->findSpriteFrame(name);
        ASSERT_NE(frame, nullptr);
        auto* sprite = eng::Sprite::createWithSpriteFrame(frame);
        // With the anchor at the lower left corner, the untrimmed frame starts exactly at (100,
        // 100), which is where the expected edges below are counted from.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition({100, 100});
        scene()->addChild(sprite);
        renderFrame();
        // This point lies outside the scanned square and shows plain background. Only colour is
        // compared with it, not alpha.
        const eng::Color4B bg = pixel(5, 5);
        // The box starts inside out, so the first differing pixel sets all four sides. If nothing
        // is drawn it stays that way and the comparisons fail.
        int x0 = 10000, y0 = 10000, x1 = -1, y1 = -1;
        // The scan begins 10 pixels before the anchor, to catch pixels that land too far left or
        // low. It stops before 300, so the frames tested must fit within 200 pixels.
        for (int y = 90; y < 300; ++y) {
            for (int x = 90; x < 300; ++x) {
                eng::Color4B p = pixel(x, y);
                if (p.r != bg.r || p.g != bg.g || p.b != bg.b) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            }
        }
        eng::Size full = frame->getOriginalSize();
        eng::Rect r = frame->getRect();
        // Half the size difference centres the trimmed part, then the offset shifts it. A full
        // width of 100, a trimmed width of 60 and an offset of 10 give 100 + 20 + 10 = 130.
        float left = 100 + (full.width - r.size.width) / 2 + frame->getOffset().x;
        float bottom = 100 + (full.height - r.size.height) / 2 + frame->getOffset().y;
        // the drawn pixels fill the trimmed rect (its border pixels may be nearly transparent)
        EXPECT_NEAR(x0, left, 3);
        // x1 is the last pixel covered, so the edge after it is x1 + 1.
        EXPECT_NEAR(x1 + 1, left + r.size.width, 3);
        EXPECT_NEAR(y0, bottom, 3);
        EXPECT_NEAR(y1 + 1, bottom + r.size.height, 3);
    }
}

TEST_F(EngineReadsAssets, EveryPictureDecodes) {
    auto* textures = eng::TextureCache::getInstance();
    for (const auto& name : kPictures) {
        auto* t = textures->addImage(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_GT(t->getPixelsWide(), 0) << name;
    }
    EXPECT_EQ(textures->addImage("ui/gamebg2.png")->getContentSize(), eng::Size(720, 1280));
}

// The tutorial page of each language: the art the same in all, its texts their own. Rows 240 to 463
// hold only the first card's drawing; rows 176 to 223 hold its caption (both runs of whole 16-row
// blocks of the JPEG, so they decode alike wherever their pixels are alike).
TEST_F(EngineReadsAssets, EveryLanguageHasATutorialPageWithItsOwnTexts) {
    const char* const pages[] = {"ui/tuto.jpg",         "lang/cn/ui/tuto.jpg", "lang/tw/ui/tuto.jpg",
                                 "lang/jp/ui/tuto.jpg", "lang/es/ui/tuto.jpg", "lang/fr/ui/tuto.jpg",
                                 "lang/ge/ui/tuto.jpg", "lang/it/ui/tuto.jpg", "lang/kr/ui/tuto.jpg",
                                 "lang/pu/ui/tuto.jpg"};
    auto rows = [](const eng::Image& image, int from, int to) {
        const size_t row = size_t(image.getWidth()) * size_t(image.getBytesPerPixel());
        return std::string(reinterpret_cast<const char*>(image.getData()) + size_t(from) * row,
                           size_t(to - from) * row);
    };
    std::string art;
    std::set<std::string> captions;
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        eng::Image* image = eng::Image::create();
        ASSERT_TRUE(image->initWithImageFile(page));
        ASSERT_EQ(image->getWidth(), 720);
        ASSERT_EQ(image->getHeight(), 1280);
        if (art.empty()) art = rows(*image, 240, 464);
        EXPECT_TRUE(rows(*image, 240, 464) == art) << "the art differs from the English page's";
        EXPECT_TRUE(captions.insert(rows(*image, 176, 224)).second) << "the caption is another page's";
    }
}

TEST_F(EngineReadsAssets, TouchGlowAndBitmapFontLoad) {
    auto* glow = eng::ParticleSystem::create("TouchEffect/TouchEffect.plist");
    ASSERT_NE(glow, nullptr);
    auto* label = eng::LabelBMFont::create("Score: 1234!", "fnt/labelFnt.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getContentSize().width, 100);
}

TEST_F(EngineReadsAssets, EncryptedConfigurationDecryptsToTheSameCompleteDocument) {
    Json::Value doc = parseJson(readBteaFile("config.bin", true));
    expectComplete(doc);
    // Parsed documents are compared, so spacing and the order of keys in the text make no
    // difference.
    EXPECT_EQ(doc, parseJson(readBteaFile("gameConfig.json", false)));
}

}  // namespace
