/*
 * Checks how a sprite sheet, a property list plus its texture, turns into named frames and how
 * sprites show them. The fixture writes one small sheet; tests load it at once with
 * addSpriteFramesWithFile, or announce it with preloadSpriteFramesWithFile and let the first
 * lookup of a frame load it. Both ways must give the same frames, the same winner for a shared
 * name and the same error lines. The sprite frame cache, the texture cache and the log are the
 * shared state in which the results are read, and some tests also compare rendered pixels.
 */
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"
#include "support/TempDir.h"

namespace {

using eng::Color4B;
using gftest::colorNear;

class SpriteFrameCacheTest : public gftest::GLTest {
protected:
    // A 32 x 16 sheet: "plain.png" is the red 8 x 4 block at (0, 0); "turned.png" is a picture of
    // 6 x 4 (left half green, right half blue) stored turned 90 degrees clockwise at (16, 0),
    // so it occupies 4 x 6 pixels there; "trimmed.png" is the plain block inside a 12 x 8 picture.
    void SetUp() override {
        GLTest::SetUp();
        writePng("sheet.png", 32, 16, [](int x, int y) {
            if (x < 8 && y < 4) return Color4B(255, 0, 0, 255);
            // A clockwise quarter turn brings the left half of the picture to the top, so green
            // fills the upper three rows and blue the lower three.
            if (x >= 16 && x < 20 && y < 6) return y < 3 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 255, 255);
            return Color4B(0, 0, 0, 0);
        });
        // The frame size of "turned.png" is given upright, {6,4}, although it takes up 4 x 6 in
        // the sheet. The offset of "trimmed.png" runs from picture centre to block centre with y
        // up: the block's centre is (4 + 4, 3 + 2) = (8, 5) from the top left, the picture's is
        // (6, 4), which gives (2, -1).
        writeText("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>plain.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{8,4}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{8,4}}</string>
      <key>sourceSize</key><string>{8,4}</string>
    </dict>
    <key>turned.png</key>
    <dict>
      <key>frame</key><string>{{16,0},{6,4}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{6,4}}</string>
      <key>sourceSize</key><string>{6,4}</string>
    </dict>
    <key>trimmed.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{8,4}}</string>
      <key>offset</key><string>{2,-1}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{4,3},{8,4}}</string>
      <key>sourceSize</key><string>{12,8}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
    <key>size</key><string>{32,16}</string>
  </dict>
</dict>
</plist>
)");
    }
    eng::SpriteFrameCache* cache() { return eng::SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, LoadsTheSheetsFramesWithTheirTexture) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet.plist"));
    eng::SpriteFrame* plain = cache()->getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), eng::Rect(0, 0, 8, 4));
    EXPECT_FALSE(plain->isRotated());
    // The frame shares the texture cache's own object, stored under the name in textureFileName,
    // and does not hold a second copy.
    EXPECT_EQ(plain->getTexture(), eng::TextureCache::getInstance()->getTextureForKey("sheet.png"));
    eng::SpriteFrame* trimmed = cache()->getSpriteFrameByName("trimmed.png");
    EXPECT_EQ(trimmed->getOffset(), eng::Vec2(2, -1));
    EXPECT_EQ(trimmed->getOriginalSize(), eng::Size(12, 8));
    EXPECT_TRUE(cache()->getSpriteFrameByName("turned.png")->isRotated());
    // An unknown name gives null and a log line naming it.
    EXPECT_EQ(cache()->getSpriteFrameByName("absent.png"), nullptr);
    EXPECT_TRUE(logContains("no frame named \"absent.png\""));
}

TEST_F(SpriteFrameCacheTest, RotatedFrameIsDrawnUpright) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet.plist"));
    auto* s = eng::Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(s, nullptr);
    // The size is the upright one, not the 4 x 6 the block takes up in the sheet.
    EXPECT_EQ(s->getContentSize(), eng::Size(6, 4));
    // With the anchor in the lower left corner, the sprite's position is the first pixel it
    // covers.
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    scene()->addChild(s);
    renderFrame();
    // Upright: 6 wide, 4 high, green on the left, blue on the right.
    EXPECT_TRUE(colorNear(pixel(100, 100), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(102, 103), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(105, 100), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(pixel(105, 103), {0, 0, 255, 255}));
    // One pixel past the right edge and one past the top edge show the background. A frame drawn
    // still turned, 4 wide and 6 high, would cover (100, 104).
    EXPECT_TRUE(colorNear(pixel(106, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(100, 104), {0, 0, 0, 255}));
}

TEST_F(SpriteFrameCacheTest, TrimmedFrameSitsAtItsOffsetInsideTheUntrimmedSize) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet.plist"));
    auto* s = eng::Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(s->getContentSize(), eng::Size(12, 8));
    // Centred picture 12 x 8, block 8 x 4 offset by (2, -1) from the centre: lower left at (4, 1).
    EXPECT_EQ(s->getOffsetPosition(), eng::Vec2(4, 1));
    s->setAnchorPoint({0, 0});
    s->setPosition(200, 200);
    scene()->addChild(s);
    renderFrame();
    // The block covers x 204 to 211 and y 201 to 204. Its two opposite corners are red, while
    // (203, 201) lies in the trimmed margin and shows the background.
    EXPECT_TRUE(colorNear(pixel(204, 201), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(203, 201), {0, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(211, 204), {255, 0, 0, 255}));
}

TEST_F(SpriteFrameCacheTest, DisplayFrameChangesWhatTheSpriteShows) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet.plist"));
    auto* s = eng::Sprite::createWithSpriteFrameName("plain.png");
    eng::SpriteFrame* turned = cache()->getSpriteFrameByName("turned.png");
    EXPECT_FALSE(s->isFrameDisplayed(turned));
    s->setDisplayFrame(turned);
    EXPECT_TRUE(s->isFrameDisplayed(turned));
    EXPECT_EQ(s->displayFrame(), turned);
    // The sprite takes on the new frame's size as well, going from 8 x 4 to 6 x 4.
    EXPECT_EQ(s->getContentSize(), eng::Size(6, 4));
}

TEST_F(SpriteFrameCacheTest, BadSheetsAreRefusedWithAReasonAndLoseNothing) {
    // A good sheet goes in first, so that the end of the test can show that no refused sheet
    // pushed its frames out.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet.plist"));
    struct Case {
        const char* name;
        const char* text;
        // A piece of the text that the log must contain after the refusal.
        const char* reason;
    } cases[] = {
        {"notxml.plist", "this is not xml <", "not XML"},
        {"noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>",
         "no \"frames\" dictionary"},
        {"notexture.plist",
         "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>2</integer>"
         "<key>textureFileName</key><string>gone.png</string></dict></dict></plist>",
         "texture"},
    };
    for (const Case& c : cases) {
        writeText(c.name, c.text);
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(c.name)) << c.name;
        EXPECT_TRUE(logContains(c.reason)) << c.name;
        // The reason is already in the log from the call above, so only a growing line count can
        // show that preloading reports it too.
        size_t before = logLines().size();
        // Preloading checks the list right away, and also that the texture file is there, so these
        // sheets fail here and not at a later lookup.
        EXPECT_FALSE(cache()->preloadSpriteFramesWithFile(c.name)) << c.name;
        EXPECT_GT(logLines().size(), before) << c.name;
    }
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("missing.plist"));
    EXPECT_FALSE(cache()->preloadSpriteFramesWithFile("missing.plist"));
    // The frames loaded before all the refusals are still there.
    EXPECT_NE(cache()->getSpriteFrameByName("plain.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, PreloadedSheetJoinsTheCacheWhenAFrameIsFirstAskedFor) {
    ASSERT_TRUE(cache()->preloadSpriteFramesWithFile("sheet.plist"));
    // Announcing the same sheet again is accepted and counts as success.
    EXPECT_TRUE(cache()->preloadSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureForKey("sheet.png"), nullptr);  // not yet
    // This lookup brings in the whole sheet: the texture is in its cache afterwards, and the other
    // frames are there as well.
    eng::SpriteFrame* trimmed = cache()->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getOffset(), eng::Vec2(2, -1));
    EXPECT_EQ(trimmed->getOriginalSize(), eng::Size(12, 8));
    EXPECT_EQ(trimmed->getTexture(), eng::TextureCache::getInstance()->getTextureForKey("sheet.png"));
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png")->getRect(), eng::Rect(0, 0, 8, 4));
    EXPECT_TRUE(cache()->addSpriteFramesWithFile("sheet.plist"));  // loaded already
    // The repeated load kept the texture; a second one would leave older and newer frames on
    // different objects, which could not be drawn together.
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png")->getTexture(), trimmed->getTexture());

    // Drawn as in the test of the rotated frame, to show that the turn survives the later loading.
    auto* s = eng::Sprite::createWithSpriteFrameName("turned.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    scene()->addChild(s);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(100, 100), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixel(105, 103), {0, 0, 255, 255}));
}

TEST_F(SpriteFrameCacheTest, PreloadedSheetsAnswerAsIfLoadedInTheirOrder) {
    // "other.plist" holds a "plain.png" of its own, on a texture of its own.
    writePng("other.png", 8, 8, {9, 9, 9, 255});
    // The metadata names no texture, so the sheet's own name with .png is used. Frames without
    // offset, rotation or source size are accepted too.
    writeText("other.plist", R"(<plist><dict><key>frames</key><dict>
<key>plain.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>
<key>other.png</key><dict><key>frame</key><string>{{2,2},{2,2}}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>)");
    // The same steps run twice, first with direct loading as the reference, then with preloading.
    struct Case {
        const char* name;
        bool preload;
    } cases[] = {{"loaded", false}, {"preloaded", true}};
    std::vector<eng::Rect> seen[2];
    for (int i = 0; i < 2; ++i) {
        // Each round starts without frames or announced sheets from the one before.
        cache()->removeSpriteFrames();
        for (const char* sheet : {"sheet.plist", "other.plist"})
            ASSERT_TRUE(cases[i].preload ? cache()->preloadSpriteFramesWithFile(sheet)
                                         : cache()->addSpriteFramesWithFile(sheet));
        // The later sheet's frame wins; a frame added afterwards wins over both.
        seen[i].push_back(cache()->getSpriteFrameByName("plain.png")->getRect());
        seen[i].push_back(cache()->getSpriteFrameByName("turned.png")->getRect());
        // Puts the turned frame under a name the second sheet also uses. The lookup below must
        // return this one, (16, 0, 6, 4), and not the sheet's (2, 2, 2, 2).
        cache()->addSpriteFrame(cache()->getSpriteFrameByName("turned.png"), "other.png");
        seen[i].push_back(cache()->getSpriteFrameByName("other.png")->getRect());
        // A removed frame has to stay away in both rounds; its sheet must not bring it back on the
        // next lookup.
        cache()->removeSpriteFrameByName("trimmed.png");
        EXPECT_EQ(cache()->findSpriteFrame("trimmed.png"), nullptr) << cases[i].name;
    }
    EXPECT_EQ(seen[0], seen[1]);
    // Equal rounds could still be equally wrong, so the winners are also checked by value:
    // "plain.png" from the later sheet, and "other.png" as added by hand.
    EXPECT_EQ(seen[1][0], eng::Rect(0, 0, 2, 2));
    EXPECT_EQ(seen[1][2], eng::Rect(16, 0, 6, 4));

    // Dropping every frame drops the preloaded sheets too.
    cache()->removeSpriteFrames();
    ASSERT_TRUE(cache()->preloadSpriteFramesWithFile("other.plist"));
    // No frame was looked up in between, so the sheet is still only announced when everything is
    // dropped.
    cache()->removeSpriteFrames();
    EXPECT_EQ(cache()->findSpriteFrame("other.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, LookupLoadsOnlyThePreloadedSheetsItsNameNeeds) {
    // "other.plist" shares "plain.png" with "sheet.plist"; "third.plist" shares nothing.
    writePng("other.png", 8, 8, {9, 9, 9, 255});
    writeText("other.plist", R"(<plist><dict><key>frames</key><dict>
<key>plain.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>
<key>other.png</key><dict><key>frame</key><string>{{2,2},{2,2}}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>)");
    writePng("third.png", 4, 4, {7, 7, 7, 255});
    writeText("third.plist", R"(<plist><dict><key>frames</key><dict>
<key>third.png</key><dict><key>frame</key><string>{{1,1},{3,3}}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>)");
    // The unrelated sheet stands in the middle, so loading everything announced before it would
    // show up as "sheet.png" in the texture cache.
    for (const char* sheet : {"sheet.plist", "third.plist", "other.plist"})
        ASSERT_TRUE(cache()->preloadSpriteFramesWithFile(sheet));
    eng::TextureCache* textures = eng::TextureCache::getInstance();

    // No other sheet has this name or shares one with its sheet, so one texture is loaded and the
    // other two stay out.
    ASSERT_NE(cache()->findSpriteFrame("third.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey("third.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("sheet.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("other.png"), nullptr);

    // "other.png" is in the last sheet only, which takes the first along for their shared name,
    // loaded first so that the last one's "plain.png" wins.
    ASSERT_NE(cache()->findSpriteFrame("other.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey("sheet.png"), nullptr);
    EXPECT_EQ(cache()->findSpriteFrame("plain.png")->getRect(), eng::Rect(0, 0, 2, 2));
    EXPECT_EQ(cache()->findSpriteFrame("plain.png")->getTexture(), textures->getTextureForKey("other.png"));
    // The first sheet lost only the shared name; its other frames are still its own.
    EXPECT_EQ(cache()->findSpriteFrame("turned.png")->getRect(), eng::Rect(16, 0, 6, 4));
}

TEST_F(SpriteFrameCacheTest, SheetPreloadedForLaterDecodesWhenAskedOrWhenFirstNeeded) {
    writePng("third.png", 4, 4, {7, 7, 7, 255});
    writeText("third.plist", R"(<plist><dict><key>frames</key><dict>
<key>third.png</key><dict><key>frame</key><string>{{1,1},{3,3}}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>)");
    eng::TextureCache* textures = eng::TextureCache::getInstance();
    // Passing false announces the sheet without starting to decode its texture.
    ASSERT_TRUE(cache()->preloadSpriteFramesWithFile("sheet.plist", false));
    ASSERT_TRUE(cache()->preloadSpriteFramesWithFile("third.plist", false));
    EXPECT_FALSE(textures->isPreloading("sheet.png"));
    EXPECT_FALSE(textures->isPreloading("third.png"));

    // Needed before its decode was asked for: loaded here.
    ASSERT_NE(cache()->findSpriteFrame("third.png"), nullptr);
    EXPECT_EQ(cache()->findSpriteFrame("third.png")->getRect(), eng::Rect(1, 1, 3, 3));
    EXPECT_FALSE(textures->isPreloading("third.png"));

    // Starts the decoding that was put off, for the sheets still waiting.
    cache()->decodePreloadedSheets();
    EXPECT_TRUE(textures->isPreloading("sheet.png"));
    EXPECT_FALSE(textures->isPreloading("third.png"));  // loaded already
    // The lookup takes over the started decode: afterwards the texture is in the cache and no
    // longer counts as preloading.
    ASSERT_NE(cache()->findSpriteFrame("plain.png"), nullptr);
    EXPECT_FALSE(textures->isPreloading("sheet.png"));
    EXPECT_EQ(cache()->findSpriteFrame("plain.png")->getTexture(), textures->getTextureForKey("sheet.png"));
}

TEST_F(SpriteFrameCacheTest, PreloadedSheetWhoseTextureDoesNotDecodeIsReportedWhenNeeded) {
    // Half of the PNG is cut away. The file still exists, so preloading accepts the sheet, and the
    // damage comes to light only when the texture is needed.
    std::string whole = eng::FileUtils::getInstance()->getStringFromFile("sheet.png");
    gftest::writeFile(writableDir().file("sheet.png"), whole.substr(0, whole.size() / 2));
    // Returns the lines logged from the given index on, so that two stretches of the log can be
    // compared as a whole.
    auto linesSince = [&](size_t from) {
        return std::vector<std::string>(logLines().begin() + static_cast<long>(from), logLines().end());
    };
    size_t start = logLines().size();
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("sheet.plist"));
    // What a direct load reports, used below as the exact text expected from the delayed one.
    std::vector<std::string> loaded = linesSince(start);
    EXPECT_TRUE(logContains("texture")) << "no reason given";

    start = logLines().size();
    EXPECT_TRUE(cache()->preloadSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(logLines().size(), start);
    // This lookup adds no line of its own for a missing name, as getSpriteFrameByName does, so the
    // log holds just the loading error.
    EXPECT_EQ(cache()->findSpriteFrame("plain.png"), nullptr);
    EXPECT_EQ(linesSince(start), loaded);
    // Another frame of the same sheet is missing as well, but the failed load is not tried and
    // reported a second time.
    EXPECT_EQ(cache()->findSpriteFrame("turned.png"), nullptr);
    EXPECT_EQ(linesSince(start), loaded);  // reported once
}

TEST_F(SpriteFrameCacheTest, ScreenFullOfIconsFromOneSheetIsOneDrawCall) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet.plist"));
    const char* names[] = {"plain.png", "turned.png", "trimmed.png"};
    for (int i = 0; i < 1000; ++i) {
        auto* s = eng::Sprite::createWithSpriteFrameName(names[i % 3]);
        // 36 columns 20 apart and rows 40 apart keep all of them on the 720 x 1280 screen: the
        // last, i = 999, is in column 27 of row 27, at (540, 1080).
        s->setPosition(static_cast<float>(i % 36) * 20, static_cast<float>(i / 36) * 40);
        // Every sprite gets an angle of its own and the frames include a turned and a trimmed one,
        // so neither may break the batch; the shared texture is what allows a single call.
        s->setRotation(static_cast<float>(i));
        scene()->addChild(s);
    }
    renderFrame();
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), 1u);
}

}  // namespace
