/*
 * Checks labels drawn from scalable fonts: how their size follows text, font size and box, and
 * where their ink lands. Glyph shapes depend on the fonts installed, so the tests compare sizes
 * with each other or count coloured pixels instead of expecting exact values. Sizes are read
 * straight after a change, without rendering a frame in between.
 */
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"

namespace {

class LabelTTFTest : public gftest::GLTest {};

TEST_F(LabelTTFTest, SizeGrowsWithItsText) {
    auto* label = eng::LabelTTF::create("1", "", 20);
    ASSERT_NE(label, nullptr);
    eng::Size one = label->getContentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);
    label->setString("1234567");
    // Seven digits against one: the factor 3 leaves ample room for side bearings and rounding.
    EXPECT_GT(label->getContentSize().width, one.width * 3);
    EXPECT_EQ(label->getContentSize().height, one.height);
    label->setString("12\n34");
    EXPECT_GT(label->getContentSize().height, one.height * 1.5f);
    label->setFontSize(40);
    // The text still has two lines, and the font size has doubled, so about four times the first
    // height is due; 3 leaves a margin.
    EXPECT_GT(label->getContentSize().height, one.height * 3);
}

TEST_F(LabelTTFTest, BoxOfUnboundedHeightWrapsAndGrowsDownward) {
    // Height 0 leaves the box open: the width stays at 300 and the height follows the number of
    // wrapped lines.
    auto* label = eng::LabelTTF::create("short", "", 16, eng::Size(300, 0), eng::TextHAlignment::CENTER);
    EXPECT_EQ(label->getContentSize().width, 300);
    float oneLine = label->getContentSize().height;
    label->setString("a much longer notice that cannot possibly fit in three hundred points of width");
    EXPECT_EQ(label->getContentSize().width, 300);
    EXPECT_GE(label->getContentSize().height, oneLine * 2);

    auto* fixed = eng::LabelTTF::create("x", "", 16, eng::Size(100, 80), eng::TextHAlignment::LEFT,
                                        eng::TextVAlignment::CENTER);
    // With both sides given, the box keeps its size however little text it holds.
    EXPECT_EQ(fixed->getContentSize(), eng::Size(100, 80));
}

TEST_F(LabelTTFTest, DrawsInItsColourAndAlignsInItsBox) {
    auto* label = eng::LabelTTF::create("IIIIIIII", "", 40, eng::Size(400, 60), eng::TextHAlignment::RIGHT,
                                        eng::TextVAlignment::CENTER);
    label->setColor({255, 0, 0});
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    scene()->addChild(label);
    renderFrame();
    int leftInk = 0, rightInk = 0, otherColour = 0;
    for (int y = 100; y < 160; ++y)
        for (int x = 100; x < 500; ++x) {
            eng::Color4B p = pixel(x, y);
            // The condition chooses which counter is incremented. x 300 is the middle of the box
            // from 100 to 500, so right-aligned text must leave the left half empty. The low
            // threshold of 40 also catches faint, smoothed edges.
            if (p.r > 40) (x < 300 ? leftInk : rightInk)++;
            // Red text on black must stay without green or blue, even at its edges.
            if (p.g > 10 || p.b > 10) ++otherColour;
        }
    EXPECT_EQ(leftInk, 0);
    EXPECT_GT(rightInk, 50);
    EXPECT_EQ(otherColour, 0);
}

TEST_F(LabelTTFTest, ChineseTextFallsBackToAFontThatHasIt) {
    auto* latin = eng::LabelTTF::create("", "DejaVu Sans", 24);
    EXPECT_NE(latin, nullptr);
    // Set after creation, so the fallback has to work for a label that was already made with a
    // named font.
    latin->setString("\xe9\x87\x91\xe5\xb8\x81");  // two CJK characters
    latin->setPosition(300, 300);
    scene()->addChild(latin);
    renderFrame();
    int ink = 0;
    for (int y = 280; y < 320; ++y)
        for (int x = 260; x < 340; ++x) ink += pixel(x, y).r > 100;
    // Tofu boxes would be two thin outlines; real glyphs have many strokes.
    EXPECT_GT(ink, 80);
    EXPECT_FALSE(eng::FontCache::getInstance()->fontFileForCharacter(0x91D1).empty());
}

TEST_F(LabelTTFTest, EmptyTextHasNoTextureButKeepsItsBox) {
    auto* label = eng::LabelTTF::create("", "", 16, eng::Size(300, 0), eng::TextHAlignment::CENTER);
    EXPECT_EQ(label->getContentSize().width, 300);
    scene()->addChild(label);
    // There is nothing to compare here: the test passes if a label without a texture gets through
    // a frame.
    renderFrame();
}

}  // namespace
