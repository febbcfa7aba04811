/*
 * Lays out and draws bitmap-font labels from a tiny font written by the fixture, so that sizes and
 * pixels can be worked out by hand. The font file names the picture, and each label then adds up
 * advances, kerning and line heights from it. The last test feeds in font files that cannot be
 * used.
 */
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"

namespace {

class LabelBMFontTest : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The picture is solid white, so each glyph draws as a filled rectangle in the label's
        // colour, with edges at exact positions.
        writePng("font.png", 64, 16, {255, 255, 255, 255});
        writeText(
            "font.fnt",
            "info face=\"Test\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
            "padding=0,0,0,0 spacing=1,1\n"
            "common lineHeight=18 base=14 scaleW=64 scaleH=16 pages=1 packed=0\n"
            "page id=0 file=\"font.png\"\n"
            "chars count=4\n"
            "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
            "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
            "char id=66 x=12 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
            "char id=49 x=24 y=0 width=6 height=12 xoffset=0 yoffset=2 xadvance=8 page=0 chnl=15\n"
            "kernings count=1\n"
            "kerning first=65 second=66 amount=-2\n");
    }
};

TEST_F(LabelBMFontTest, LaysTextOutWithAdvancesKerningAndLineHeight) {
    auto* label = eng::LabelBMFont::create("AB", "font.fnt");
    ASSERT_NE(label, nullptr);
    // A: 12 advance, kerning -2, B: 10 advance.
    EXPECT_EQ(label->getContentSize(), eng::Size(20, 18));
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    label->setString("A\nA1");
    // The second line is the wider one, 12 + 8 = 20, and two lines of 18 make 36. Kerning applies
    // only to an A followed by a B, so it plays no part here.
    EXPECT_EQ(label->getContentSize(), eng::Size(20, 36));
    label->setString("?");  // unknown characters are skipped
    EXPECT_EQ(label->getContentSize().width, 0);
}

TEST_F(LabelBMFontTest, WrapsBetweenWordsAtItsWidth) {
    auto* label = eng::LabelBMFont::create("AA AA AA", "font.fnt", 60);
    // Each word is 2 * 12 = 24 wide and a space is 6. Two words take 54, a third would make 84,
    // over the limit of 60, so there are two lines. The width reported is the limit, not the 54 in
    // use.
    EXPECT_EQ(label->getContentSize().height, 36);
    EXPECT_EQ(label->getContentSize().width, 60);
}

TEST_F(LabelBMFontTest, DrawsItsGlyphsInOneCallWhereItsAnchorSays) {
    auto* label = eng::LabelBMFont::create("AAAA", "font.fnt");
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    label->setColor({0, 255, 0});
    label->setScale(2);
    scene()->addChild(label);
    renderFrame();
    // Four glyphs from the same font picture must go out as a single batch.
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), 1u);
    // First glyph: x 1..11, y from 18 - 2 - 12 = 4 to 16, doubled.
    EXPECT_TRUE(gftest::colorNear(pixel(100 + 4, 100 + 10), {0, 255, 0, 255}));
    // Doubled and moved by 100, the first glyph covers x 102 to 122 and y 108 to 132. This point
    // lies just left of it and the next one just below it.
    EXPECT_TRUE(gftest::colorNear(pixel(100 + 1, 100 + 10), {0, 0, 0, 255}));
    EXPECT_TRUE(gftest::colorNear(pixel(100 + 4, 100 + 5), {0, 0, 0, 255}));
}

TEST_F(LabelBMFontTest, BrokenFontFilesAreRefused) {
    EXPECT_EQ(eng::LabelBMFont::create("A", "missing.fnt"), nullptr);
    // The text has no page line, so the label would have no picture to draw from, and creation
    // must fail.
    writeText("nopage.fnt", "common lineHeight=18 base=14\nchar id=65 x=0 y=0 width=1 height=1\n");
    EXPECT_EQ(eng::LabelBMFont::create("A", "nopage.fnt"), nullptr);
    EXPECT_TRUE(logContains("no page 0 file"));
}

}  // namespace
