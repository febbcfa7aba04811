// The engine's own readers accept every generated asset and draw it.
#include <gtest/gtest.h>

#include "AssetNames.h"
#include "engine/core/FileUtils.h"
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

class EngineReadsAssets : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        eng::FileUtils::getInstance()->addSearchPath(GLYPHFALL_RESOURCES_DIR);
    }
};

TEST_F(EngineReadsAssets, EverySheetLoadsWithEveryFrameTheGameAnimates) {
    auto* cache = eng::SpriteFrameCache::getInstance();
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

TEST_F(EngineReadsAssets, EveryPictureDecodes) {
    auto* textures = eng::TextureCache::getInstance();
    for (const auto& name : kPictures) {
        auto* t = textures->addImage(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_GT(t->getPixelsWide(), 0) << name;
    }
    EXPECT_EQ(textures->addImage("ui/gamebg2.png")->getContentSize(), eng::Size(720, 1280));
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
    EXPECT_EQ(doc, parseJson(readBteaFile("gameConfig.json", false)));
}

}  // namespace
