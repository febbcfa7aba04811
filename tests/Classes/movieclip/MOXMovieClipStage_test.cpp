/*
 * Draws movie clip stages through OpenGL and compares single pixels of the result. Animations and
 * small coloured pictures are written to a writable directory, a stage is loaded from them and put
 * into the scene, instances are created on it, and pixels are read after a frame is drawn. The y
 * coordinate counts upwards, so the top row of a picture shows at the larger y. Further tests
 * paint new content into the atlas, mix the stage with sprites, recreate the GL context and switch
 * between two views.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "MovieClipFixtures.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "movieclip/MOXAtlasRegion.h"
#include "support/GLTest.h"

namespace {

const eng::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// An 8 x 8 atlas of four 4 x 4 squares: red, green (top), blue, white (bottom).
eng::Color4B quadrant(int x, int y) {
    return y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
}

// The quad of one quadrant (0 red, 1 green, 2 blue, 3 white) of the 8 x 8 atlas.
moxtool::Quad square(float x, float y, float size, int which) {
    // The remainder picks the column and the whole-number division the row, so 3 gives u = 0.5, v
    // = 0.5. The corners are drawn in by 0.0625, half a texel of an 8 texel atlas, to keep
    // filtering from mixing in the neighbouring colour.
    const float u = (which % 2) * 0.5f, v = (which / 2) * 0.5f;
    return moxtool::makeQuad(x, y, size, size, u + 0.0625f, v + 0.0625f, u + 0.4375f, v + 0.4375f);
}

moxtool::Clip still(const std::string& name, std::vector<moxtool::Quad> quads) {
    moxtool::Clip c;
    c.name = name;
    c.frames.push_back(std::move(quads));
    return c;
}

class StageGL : public gftest::GLTest {
protected:
    // Returns the name, not the full path; atlasBytes() joins it to the writable directory to read
    // the same file back.
    std::string atlas() { return writePng("atlas.png", 8, 8, quadrant); }
    std::vector<uint8_t> atlasBytes() {
        std::vector<uint8_t> png;
        EXPECT_TRUE(moxtool::readFile(writableDir().file(atlas()), &png));
        return png;
    }
    std::string writeAni(const std::string& name, const moxtool::Animation& a) {
        EXPECT_TRUE(moxtool::writeFile(writableDir().file(name), mcfix::bytes(a)));
        return name;
    }
    // A null stage is recorded as a failure and handed back, so the caller still has to check it
    // with ASSERT_TRUE before use.
    MOXMovieClipStage* show(MOXMovieClipStage* stage) {
        EXPECT_NE(stage, nullptr);
        if (stage) scene()->addChild(stage);
        return stage;
    }
};

// "red" covers 100 to 200 and "blue" 150 to 250 on both axes, so they overlap from 150 to 200.
// "four" is a 100 x 100 block with red and green in its lower half, the reverse of the atlas,
// where they are on top.
moxtool::Animation squares() {
    moxtool::Animation a;
    a.version = 1;
    a.clips.push_back(still("red", {square(100, 100, 100, 0)}));
    a.clips.push_back(still("blue", {square(150, 150, 100, 2)}));
    a.clips.push_back(still(
        "four", {square(0, 0, 50, 0), square(50, 0, 50, 1), square(0, 50, 50, 2), square(50, 50, 50, 3)}));
    return a;
}

}  // namespace

TEST_F(StageGL, DrawsEveryInstanceInOneCall) {
    auto* stage = show(
        MOXMovieClipStage::createWithANIFileAndTextureFile(writeAni("sq.ani", squares()), atlas().c_str()));
    ASSERT_TRUE(stage);
    EXPECT_TRUE(stage->isTextureShared());
    stage->createMovieClipInstanceByName("four")->setPosition(eng::Vec2(400, 400));
    stage->createMovieClipInstanceByName("red");
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(150, 120), kRed));
    // "four" was moved to (400, 400) and its squares are 50 wide, so their centres lie at 425 and
    // 475.
    EXPECT_TRUE(gftest::colorNear(pixel(425, 425), kRed));
    EXPECT_TRUE(gftest::colorNear(pixel(475, 425), kGreen));
    EXPECT_TRUE(gftest::colorNear(pixel(425, 475), kBlue));
    EXPECT_TRUE(gftest::colorNear(pixel(475, 475), kWhite));
    EXPECT_TRUE(gftest::colorNear(pixel(300, 300), kBlack));
    // Four quads from "four" and one from "red", drawn together because they use the same atlas.
    EXPECT_EQ(stage->getQuadCount(), 5);
    EXPECT_EQ(stage->getLastDrawCalls(), 1);
}

TEST_F(StageGL, HigherZOrderDrawsOver) {
    auto* stage = show(
        MOXMovieClipStage::createWithANIFileAndTextureFile(writeAni("sq.ani", squares()), atlas().c_str()));
    ASSERT_TRUE(stage);
    MOXMovieClipInstance* red = stage->createMovieClipInstanceByName("red");
    stage->createMovieClipInstanceByName("blue");
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(175, 175), kBlue));  // the overlap: later instance on top
    // Both instances had the same z-order, so creation order decided. Raising red has to reorder
    // them by the next frame; (225, 225) lies outside red and stays blue.
    red->setZorder(1);
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(175, 175), kRed));
    EXPECT_TRUE(gftest::colorNear(pixel(225, 225), kBlue));
}

TEST_F(StageGL, DisabledOrDelayedInstancesDrawNothing) {
    auto* stage = show(
        MOXMovieClipStage::createWithANIFileAndTextureFile(writeAni("sq.ani", squares()), atlas().c_str()));
    ASSERT_TRUE(stage);
    MOXMovieClipInstance* red = stage->createMovieClipInstanceByName("red");
    MOXMovieClipInstance* blue = stage->createMovieClipInstanceByName("blue");
    red->setEnable(false);
    // 24 frames are one second at 24 frames a second, so blue is still hidden in the first frames
    // and shows after the 1.1 seconds below.
    blue->delay(24);
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(150, 120), kBlack));
    EXPECT_TRUE(gftest::colorNear(pixel(200, 200), kBlack));
    // With nothing to show, the stage must skip the draw call altogether, not submit an empty one.
    EXPECT_EQ(stage->getLastDrawCalls(), 0);
    red->setEnable(true);
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(150, 120), kRed));
    advanceSeconds(1.1);
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(225, 225), kBlue));
}

TEST_F(StageGL, GreyFactorTurnsTheStageGreyAndBack) {
    auto* stage = show(
        MOXMovieClipStage::createWithANIFileAndTextureFile(writeAni("sq.ani", squares()), atlas().c_str()));
    ASSERT_TRUE(stage);
    stage->createMovieClipInstanceByName("four")->setPosition(eng::Vec2(400, 400));
    // The three weights turn each colour into one brightness: red gives 255 * 0.299 = 76, green
    // 255 * 0.587 = 150, and white stays 255 because the weights add up to 1.
    stage->setGrey(0.299f, 0.587f, 0.114f);
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(425, 425), {76, 76, 76, 255}));
    EXPECT_TRUE(gftest::colorNear(pixel(475, 425), {150, 150, 150, 255}));
    EXPECT_TRUE(gftest::colorNear(pixel(475, 475), kWhite));
    // All weights at zero switch the effect off; they do not turn the stage black.
    stage->setGrey(0, 0, 0);
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(425, 425), kRed));
    EXPECT_TRUE(gftest::colorNear(pixel(475, 425), kGreen));
}

TEST_F(StageGL, TwoStagesShareTheEmbeddedAtlasAndFiles) {
    moxtool::Animation a = squares();
    a.version = 2;
    a.files.push_back({"level.txt", {'4', '2'}});
    a.hasTexture = true;
    a.texture = atlasBytes();
    const std::string file = writeAni("shared.ani", a);
    // Held by the test alone and not added to the scene, so clearing the pointer later drops this
    // reference while the second stage lives on.
    eng::RefPtr<MOXMovieClipStage> first(MOXMovieClipStage::createWithANIFile(file));
    auto* second = show(MOXMovieClipStage::createWithANIFile(file));
    ASSERT_TRUE(first && second);
    // Pointers are compared, not contents: both stages must use the very same texture and the same
    // packed file object.
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_EQ(first->getMemFile("level.txt"), second->getMemFile("level.txt"));
    EXPECT_EQ(second->getMemFile("level.txt")->getLen(), 2u);
    // The second stage needs its own hold on the shared atlas, or the frame drawn next would use a
    // texture that went away with the first.
    first = nullptr;
    second->createMovieClipInstanceByName("red");
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(150, 120), kRed));
}

TEST_F(StageGL, ZipContainerCarriesTheAtlas) {
    const std::string zip = writableDir().file("sq.zip");
    std::string error;
    ASSERT_TRUE(moxtool::writeZip(zip, mcfix::bytes(squares()), atlasBytes(), &error)) << error;
    auto* stage = show(MOXMovieClipStage::createWithZipFile(zip));
    ASSERT_TRUE(stage);
    stage->createMovieClipInstanceByName("red");
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(150, 120), kRed));

    const std::string bare = writableDir().file("bare.zip");
    // An empty picture makes a zip that can be written but has no atlas, and loading it must give
    // null and a log message.
    ASSERT_TRUE(moxtool::writeZip(bare, mcfix::bytes(squares()), {}, &error));
    EXPECT_EQ(MOXMovieClipStage::createWithZipFile(bare), nullptr);
    EXPECT_TRUE(logContains("texture is NULL"));
}

TEST_F(StageGL, MoreThan16384QuadsStillDrawWhole) {
    // 20000 quads of 2 x 2 pixels in 200 columns and 100 rows.
    std::vector<moxtool::Quad> quads;
    // 16384 quads have 65536 vertices, as many as a 16-bit index can address, so the rest need a
    // second draw call. The colour changes at that very quad, which shows whether the second call
    // starts at the right place.
    for (int i = 0; i < 20000; ++i)
        quads.push_back(square(float(i % 200) * 2, float(i / 200) * 2, 2, i < 16384 ? 0 : 1));
    moxtool::Animation a;
    a.version = 1;
    a.clips.push_back(still("many", quads));
    auto* stage =
        show(MOXMovieClipStage::createWithANIFileAndTextureFile(writeAni("many.ani", a), atlas().c_str()));
    ASSERT_TRUE(stage);
    stage->createMovieClipInstanceByName("many")->setPosition(eng::Vec2(10, 10));
    renderFrame();
    EXPECT_EQ(stage->getQuadCount(), 20000);
    EXPECT_EQ(stage->getLastDrawCalls(), 2);
    EXPECT_TRUE(gftest::colorNear(pixel(11, 11), kRed));                             // quad 0
    // Quad 16383 is 81 * 200 + 183, so row 81, column 183. Each column or row is 2 pixels, 10 is
    // the instance's position, and the last 1 steps inside the quad.
    EXPECT_TRUE(gftest::colorNear(pixel(10 + 183 * 2 + 1, 10 + 81 * 2 + 1), kRed));  // quad 16383
    EXPECT_TRUE(gftest::colorNear(pixel(10 + 184 * 2 + 1, 10 + 81 * 2 + 1), kGreen));
    EXPECT_TRUE(gftest::colorNear(pixel(10 + 199 * 2 + 1, 10 + 99 * 2 + 1), kGreen));  // quad 19999
}

TEST(MOXAtlasRegion, OrientationFromTheCornerCoordinates) {
    // The corners are those of vertex 0 and vertex 3. On a 16 x 16 atlas 0.5 is 8 texels and 0.25
    // is 4. Width and height are those of the upright picture, so a region lying 4 wide and 8 tall
    // is still reported as 8 x 4 with a turn of 90 or -90. In the last case u does not change: the
    // width is 0, and the height keeps its sign, (0.25 - 0.5) * 16 = -4.
    const struct {
        float ua, va, ub, vb;
        MOXAtlasRegion expected;
    } cases[] = {
        {0, 0, 0.5f, 0.25f, {0, 0, 8, 4, 0}},        {0.25f, 0, 0, 0.5f, {0, 0, 8, 4, -90}},
        {0, 0.5f, 0.25f, 0, {0, 0, 8, 4, 90}},       {0.5f, 0.25f, 0, 0, {0, 0, 8, 4, 180}},
        {0.5f, 0.5f, 0.5f, 0.25f, {8, 4, 0, -4, 0}},
    };
    for (const auto& c : cases) {
        const MOXAtlasRegion r = moxAtlasRegion(c.ua, c.va, c.ub, c.vb, 16, 16);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
        EXPECT_EQ(r.rotation, c.expected.rotation) << c.ua << " " << c.va << " " << c.ub << " " << c.vb;
    }
}

namespace {

// A single-quad clip "slot" drawn 80 x 40 at (100, 100), whose 8 x 4 picture is stored in the
// 16 x 16 atlas's top-left corner turned as `rotation` says.
moxtool::Animation slot(int rotation) {
    // The texture coordinates given here are placeholders; the loop at the end sets all four
    // corners from the table chosen below.
    moxtool::Quad q = moxtool::makeQuad(100, 100, 80, 40, 0, 0, 0, 0);
    // (u, v) of vertices 0 (top left), 1 (bottom left), 2 (top right), 3 (bottom right).
    float uv[4][2];
    if (rotation == 0) {
        const float s[4][2] = {{0, 0}, {0, 0.25f}, {0.5f, 0}, {0.5f, 0.25f}};
        std::memcpy(uv, s, sizeof uv);
    } else if (rotation == -90) {
        // The picture's top edge, vertex 0 to vertex 2, runs from texel (4, 0) down to (4, 8),
        // along the right side of a region 4 wide and 8 tall.
        const float s[4][2] = {{0.25f, 0}, {0, 0}, {0.25f, 0.5f}, {0, 0.5f}};
        std::memcpy(uv, s, sizeof uv);
    } else if (rotation == 90) {
        // Turned the other way: the top edge runs up the left side of the region, from texel (0,
        // 8) to (0, 0).
        const float s[4][2] = {{0, 0.5f}, {0.25f, 0.5f}, {0, 0}, {0.25f, 0}};
        std::memcpy(uv, s, sizeof uv);
    } else {
        // Upside down: the top edge runs from right to left along the region's lower side, from
        // texel (8, 4) to (0, 4).
        const float s[4][2] = {{0.5f, 0.25f}, {0.5f, 0}, {0, 0.25f}, {0, 0}};
        std::memcpy(uv, s, sizeof uv);
    }
    for (int k = 0; k < 4; ++k) q.v[k].u = uv[k][0], q.v[k].v = uv[k][1];
    moxtool::Animation a;
    a.version = 0;
    a.clips.push_back(still("slot", {q}));
    return a;
}

}  // namespace

TEST_F(StageGL, ReplacedPicturesShowUprightInTurnedRegions) {
    const std::string blank = writePng("blank.png", 16, 16, kBlack);
    // Pictures as seen: red, green on top; blue, white below. One of the region's size, one
    // within a pixel of it (clipped) and one twice as large (scaled down).
    const std::string exact = writePng("exact.png", 8, 4, [](int x, int y) { return quadrant(x, y * 2); });
    // The ninth column and fifth row are black and must be cut off. Shrinking this picture to 8 x
    // 4 would mix that black into the colours at the edge.
    const std::string near = writePng(
        "near.png", 9, 5, [](int x, int y) { return x >= 8 || y >= 4 ? kBlack : quadrant(x, y * 2); });
    const std::string big = writePng("big.png", 16, 8, [](int x, int y) { return quadrant(x / 2, y); });
    for (int rotation : {0, -90, 90, 180}) {
        for (const std::string& picture : {exact, near, big}) {
            SCOPED_TRACE(std::to_string(rotation) + " " + picture);
            // Each round rewrites files under the same names, so the cache is emptied to keep
            // textures of an earlier round from being used again.
            eng::TextureCache::getInstance()->removeAllTextures();
            auto* stage = show(MOXMovieClipStage::createWithANIFileAndTextureFile(
                writeAni("slot.ani", slot(rotation)), blank.c_str()));
            ASSERT_TRUE(stage);
            stage->createMovieClipInstanceByName("slot");
            stage->replaceMovieClip("slot", picture);
            EXPECT_FALSE(stage->isTextureShared());
            renderFrame();
            // The slot covers 100 to 180 by 100 to 140, and the four points are the centres of its
            // quarters. The wider tolerance leaves room for filtering when the picture is scaled.
            EXPECT_TRUE(gftest::colorNear(pixel(120, 130), kRed, 8));
            EXPECT_TRUE(gftest::colorNear(pixel(160, 130), kGreen, 8));
            EXPECT_TRUE(gftest::colorNear(pixel(120, 110), kBlue, 8));
            EXPECT_TRUE(gftest::colorNear(pixel(160, 110), kWhite, 8));
            // Each stage draws at the same place, so the old one has to leave the scene before the
            // next round adds its own.
            stage->removeFromParent();
        }
    }
}

TEST_F(StageGL, PaintingCopiesASharedAtlasFirst) {
    const std::string blank = writePng("blank.png", 16, 16, kBlack);
    const std::string file = writeAni("slot.ani", slot(0));
    auto* painted = show(MOXMovieClipStage::createWithANIFileAndTextureFile(file, blank.c_str()));
    auto* other = show(MOXMovieClipStage::createWithANIFileAndTextureFile(file, blank.c_str()));
    ASSERT_TRUE(painted && other);
    EXPECT_EQ(painted->getTexture(), other->getTexture());
    other->setPosition(eng::Vec2(200, 0));
    painted->createMovieClipInstanceByName("slot");
    other->createMovieClipInstanceByName("slot");
    // Both stages start on one cached atlas. The painted one must take a copy first, or the new
    // red would show in the other stage as well.
    painted->replaceMovieClip("slot", writePng("red.png", 8, 4, kRed));
    EXPECT_NE(painted->getTexture(), other->getTexture());
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(140, 120), kRed));
    // The other stage is shifted by 200, so (340, 120) is the same point of the slot as (140, 120)
    // on the painted one.
    EXPECT_TRUE(gftest::colorNear(pixel(340, 120), kBlack));
    // Clips that are not a single quad on a single frame are left alone.
    painted->replaceMovieClip("missing", writePng("green.png", 8, 4, kGreen));
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(140, 120), kRed));
}

TEST_F(StageGL, TextAndSpritesPaintTheRegion) {
    const std::string blank = writePng("blank.png", 16, 16, kBlack);
    auto* stage = show(
        MOXMovieClipStage::createWithANIFileAndTextureFile(writeAni("slot.ani", slot(-90)), blank.c_str()));
    ASSERT_TRUE(stage);
    stage->createMovieClipInstanceByName("slot");
    eng::Sprite* sprite = eng::Sprite::create(writePng("white.png", 8, 4, kWhite));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(eng::Vec2(33, 44));
    stage->replaceMovieClip("slot", sprite);
    // Painting a sprite into the atlas may need it moved for the moment; the caller must get it
    // back where it stood.
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(33, 44));
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(120, 130), kWhite));
    EXPECT_TRUE(gftest::colorNear(pixel(160, 110), kWhite));
    // Paints over the white left by the sprite. The region has to be emptied first, since the
    // glyphs alone would leave white between them.
    stage->replaceMovieClip("slot", "WWWW", "", 12, eng::Color3B{255, 0, 0});
    renderFrame();
    // The text covers the region in red on transparent: some red, no white left.
    int red = 0;
    // Samples every second pixel inside the slot. A pixel counts as red from a strong red part
    // with little green; high green and blue together would be a remnant of the white.
    for (int y = 101; y < 140; y += 2)
        for (int x = 101; x < 180; x += 2) {
            const eng::Color4B p = pixel(x, y);
            red += p.r > 128 && p.g < 64;
            EXPECT_FALSE(p.g > 200 && p.b > 200) << x << " " << y;
        }
    EXPECT_GT(red, 10);
}

TEST_F(StageGL, AJumpOfAStoppedInstanceShowsItsNewFrame) {
    moxtool::Animation a;
    a.version = 1;
    moxtool::Clip c;
    c.name = "flip";
    c.frames = {{square(100, 100, 50, 0)}, {square(100, 100, 50, 2)}};
    a.clips.push_back(c);
    auto* stage =
        show(MOXMovieClipStage::createWithANIFileAndTextureFile(writeAni("flip.ani", a), atlas().c_str()));
    ASSERT_TRUE(stage);
    MOXMovieClipInstance* inst = stage->createMovieClipInstanceByName("flip");
    inst->gotoAndStop(0);
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(125, 125), kRed));
    // The instance is stopped, so no clock step will bring a new frame. The jump itself has to
    // mark the geometry for a rebuild, or the old red quad would be drawn again.
    inst->gotoAndStop(1);
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(125, 125), kBlue));
}

TEST_F(StageGL, SpritesBeforeAndAfterTheStageKeepTheirOwnState) {
    auto* stage = show(
        MOXMovieClipStage::createWithANIFileAndTextureFile(writeAni("sq.ani", squares()), atlas().c_str()));
    ASSERT_TRUE(stage);
    stage->createMovieClipInstanceByName("red");  // 100..200
    eng::Sprite* below = eng::Sprite::create(writePng("g.png", 40, 40, kGreen));
    eng::Sprite* above = eng::Sprite::create(writePng("w.png", 20, 20, kWhite));
    ASSERT_TRUE(below && above);
    // The 40 pixel sprite covers 80 to 120, so (90, 90) sees it alone while (110, 110) also lies
    // under the red square that starts at 100. The white one covers 140 to 160.
    below->setPosition(eng::Vec2(100, 100));  // centred on the red square's corner
    above->setPosition(eng::Vec2(150, 150));
    scene()->addChild(below, -1);
    scene()->addChild(above, 1);
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(90, 90), kGreen));    // the sprite below, outside the stage
    EXPECT_TRUE(gftest::colorNear(pixel(110, 110), kRed));    // the stage over it
    EXPECT_TRUE(gftest::colorNear(pixel(150, 150), kWhite));  // the sprite drawn after the stage
    EXPECT_TRUE(gftest::colorNear(pixel(180, 180), kRed));
    // One call each for the sprite below, the stage and the sprite above. The stage comes between
    // them, so the two sprites cannot be joined in one batch.
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), 3u);
}

TEST_F(StageGL, DrawsAgainAfterTheGLContextIsRecreated) {
    moxtool::Animation a = squares();
    a.version = 2;
    // The atlas is packed in the animation and has no picture file of its own to be loaded from
    // again after the context is lost.
    a.hasTexture = true;
    a.texture = atlasBytes();
    auto* stage = show(MOXMovieClipStage::createWithANIFile(writeAni("embedded.ani", a)));
    ASSERT_TRUE(stage);
    stage->createMovieClipInstanceByName("four")->setPosition(eng::Vec2(400, 400));
    stage->setGrey(0.299f, 0.587f, 0.114f);
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(425, 425), {76, 76, 76, 255}));
    // The textures, buffers and shader programs of the old context are gone. The grey drawing has
    // to work again first, then the normal one, so both ways of drawing are covered.
    ASSERT_TRUE(view()->recreateContext());
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(425, 425), {76, 76, 76, 255}));
    stage->setGrey(0, 0, 0);
    renderFrame();
    EXPECT_TRUE(gftest::colorNear(pixel(475, 425), kGreen));
}

// A second view shares the first one's objects: the stage's vertex buffer and the index buffer
// all stages share were made on whichever view drew first and serve both.
TEST_F(StageGL, DrawsOnASecondViewAndBackInTurn) {
    eng::RefPtr<eng::OffscreenGLView> second(eng::OffscreenGLView::create(720, 1280));
    ASSERT_NE(second.get(), nullptr);
    auto* stage = show(
        MOXMovieClipStage::createWithANIFileAndTextureFile(writeAni("sq.ani", squares()), atlas().c_str()));
    ASSERT_TRUE(stage);
    stage->createMovieClipInstanceByName("four")->setPosition(eng::Vec2(400, 400));
    // The pixel at GL (x, y) of a frame drawn on the given view.
    auto frameOn = [&](eng::OffscreenGLView* on, int x, int y) {
        // The view is set first, so that the resolution, the frame and the pixel read all apply to
        // the same one.
        director()->setOpenGLView(on);
        on->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
        drawFrame();
        eng::RefPtr<eng::Image> shot(on->readPixels());
        // The image keeps its top row first while y counts from the bottom, so the row is flipped:
        // y = 425 is row 854 of 1280. Each row has 720 pixels of 4 bytes.
        const unsigned char* p = shot->getData() + (static_cast<size_t>(1279 - y) * 720 + x) * 4;
        return eng::Color4B{p[0], p[1], p[2], p[3]};
    };
    // The second view draws first, so the shared buffers are made in its context.
    EXPECT_TRUE(gftest::colorNear(frameOn(second.get(), 425, 425), kRed));
    EXPECT_TRUE(gftest::colorNear(frameOn(view(), 475, 425), kGreen));
    // The geometry is next uploaded while the second view draws; the first view then has to show
    // correct pixels from the same buffer.
    stage->createMovieClipInstanceByName("red");  // the geometry changes while the first is current
    EXPECT_TRUE(gftest::colorNear(frameOn(second.get(), 150, 120), kRed));
    EXPECT_TRUE(gftest::colorNear(frameOn(second.get(), 475, 475), kWhite));
    EXPECT_TRUE(gftest::colorNear(frameOn(view(), 425, 475), kBlue));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The last frame was drawn on the fixture's own view, so the director no longer points at the
    // second one when it goes. The first context is then made current again for whatever the
    // fixture does at the end.
    second = nullptr;
    view()->makeCurrent();
    director()->setOpenGLView(view());
}
