/*
 * Exercises the sprites and buttons of the screen toolkit on a real render surface: greying, press
 * animation, tapping inside a screen and the fitting of captions. Pictures and a one-glyph bitmap
 * font are written to the writable directory by the cases, so sizes and colours are known in
 * advance. Colour checks render a frame and read back a pixel, while animation checks advance a
 * fixed number of frames and compare scales. CustomerSprite carries the grey state that a disabled
 * MenuItemSingleImage shows.
 */
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "support/GLTest.h"
#include "ui/CustomerLayer.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemImageLabel.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/PressAnimation.h"
#include "ui/UiSettings.h"
#include "ui/VisibleRect.h"

namespace {

using gftest::colorNear;

// Background colour as well as picture colour: the pixel checks on half-transparent pictures work
// only over an opaque background of known value.
constexpr eng::Color4B kWhite{255, 255, 255, 255};
// Half-transparent red: grey keeps the alpha, so over white it reads as a light grey.
constexpr eng::Color4B kHalfRed{255, 0, 0, 128};

class WidgetsTest : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The visible rectangle is kept between uses, so it is forgotten on both sides of a case
        // to be measured on the view of the running one.
        VisibleRect::reset();
    }
    void TearDown() override {
        GLTest::TearDown();
        VisibleRect::reset();
    }

    void whiteBackground() { scene()->addChild(eng::LayerColor::create(kWhite), -100); }

    // A bitmap font of one glyph, "A", 8 wide with an advance of 10, at LABEL_FNT_FILE.
    void writeLabelFont() {
        // The folder must exist before the glyph picture and the font description are written into
        // it.
        eng::FileUtils::getInstance()->createDirectory(writableDir().file("fnt"));
        writePng("fnt/labelFnt.png", 16, 16, kWhite);
        writeText(LABEL_FNT_FILE,
                  "info face=\"t\" size=10\n"
                  "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\n"
                  "page id=0 file=\"labelFnt.png\"\n"
                  "chars count=1\n"
                  "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0\n");
    }
};

TEST_F(WidgetsTest, CustomerSpriteComesFromAFileOrASpriteFrame) {
    std::string file = writePng("icon.png", 6, 4, kWhite);
    CustomerSprite* fromFile = CustomerSprite::create(file.c_str());
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), eng::Size(6, 4));

    eng::SpriteFrame* frame = eng::SpriteFrame::create(file, eng::Rect(0, 0, 3, 2));
    // No file is named 3.png here, so this name can be resolved only through the frame cache. The
    // frame is 3 x 2 inside a 6 x 4 picture, which makes the size tell the two sources apart.
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "3.png");
    CustomerSprite* fromFrame = CustomerSprite::create("3.png");
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getContentSize(), eng::Size(3, 2));

    // A name found neither as a file nor as a frame gives null, as does a null frame. Callers must
    // check the result before using it.
    EXPECT_EQ(CustomerSprite::create("nothing.png"), nullptr);
    EXPECT_EQ(CustomerSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_NE(CustomerSprite::createWithSpriteFrame(frame), nullptr);
    // Without a name the sprite is still created, only with an empty size.
    EXPECT_EQ(CustomerSprite::create()->getContentSize(), eng::Size());
}

TEST_F(WidgetsTest, GreySpriteDrawsLuminanceKeepsAlphaAndIgnoresItsColour) {
    whiteBackground();
    CustomerSprite* sprite = CustomerSprite::create(writePng("red.png", 20, 20, kHalfRed).c_str());
    sprite->setPosition({100, 100});
    scene()->addChild(sprite);
    renderFrame();
    eng::Color4B coloured = pixel(100, 100);
    // Red at alpha 128 over white: red stays 128 + 127 = 255, while green and blue keep only the
    // 127 of white that shows through.
    EXPECT_TRUE(colorNear(coloured, {255, 127, 127, 255}, 3));

    sprite->setGray(true);
    // The green tint is set while the sprite is grey, to show that the grey drawing does not take
    // the node's colour into account.
    sprite->setColor({0, 255, 0});
    renderFrame();
    // 0.299 of the premultiplied red (128), plus the white that shows through half the pixel.
    EXPECT_TRUE(colorNear(pixel(100, 100), {165, 165, 165, 255}, 3));

    // Holding a reference keeps this program's address from being reused after the sprite lets go
    // of it, so the pointer comparison at the end of the case means something.
    eng::RefPtr<eng::GLProgram> greyProgram(sprite->getShaderProgram());
    // Greying a sprite that is already grey must leave its program in place.
    sprite->setGray(true);
    EXPECT_EQ(sprite->getShaderProgram(), greyProgram.get());

    // The tint was only ignored, not cleared. Without this the normal program would draw the
    // sprite in green and the comparison with the first pixel would fail.
    sprite->setColor({255, 255, 255});
    sprite->setGray(false);
    EXPECT_EQ(sprite->getShaderProgram(), eng::GLProgramCache::getInstance()->getGLProgram(
                                              eng::GLProgram::SHADER_POSITION_TEXTURE_COLOR));
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(100, 100), coloured, 1));

    // Greying again builds a program of its own.
    sprite->setGray(true);
    EXPECT_NE(sprite->getShaderProgram(), greyProgram.get());
}

TEST_F(WidgetsTest, DisabledSingleImageButtonIsGreyUntilEnabled) {
    whiteBackground();
    std::string file = writePng("btn.png", 40, 40, kHalfRed);
    MenuItemSingleImage* item = MenuItemSingleImage::create(file.c_str(), nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    eng::Menu* menu = eng::Menu::create({item});
    menu->setPosition({0, 0});
    item->setPosition({200, 200});
    scene()->addChild(menu);

    item->setEnabled(false);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(200, 200), {165, 165, 165, 255}, 3));
    // The button's normal image must be a CustomerSprite, since that is the type that can turn
    // grey. The pointer stays valid for the second half because enabling reuses the same image.
    auto* image = dynamic_cast<CustomerSprite*>(item->getNormalImage());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isGray());

    item->setEnabled(true);
    renderFrame();
    EXPECT_TRUE(colorNear(pixel(200, 200), {255, 127, 127, 255}, 3));
    EXPECT_FALSE(image->isGray());
}

// Presses and releases the buttons while an earlier press animation is still running. If a button
// took its momentary scale as the original one, the error would remain after the last release, so
// the case interrupts the animation at several points and then compares with the starting scale.
TEST_F(WidgetsTest, ButtonPressedTwiceQuicklyReturnsToItsOriginalScale) {
    struct Case {
        const char* name;
        // The second button joins the scene only after the first has run many frames. The
        // reference keeps it alive until then.
        eng::RefPtr<eng::MenuItem> item;
        float pressed;
    };
    std::string file = writePng("btn.png", 40, 40, kWhite);
    writeLabelFont();
    Case cases[] = {
        {"single image", MenuItemSingleImage::create(file.c_str(), nullptr, nullptr), 1.2f},
        {"bitmap caption", MenuItemImageLabelFnt::create(file.c_str(), "A", nullptr, nullptr), 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::MenuItem* item = c.item.get();
        scene()->addChild(item);
        // A resting scale other than 1 shows that the press is relative: 0.9 * 1.2 = 1.08 for the
        // image button and 0.9 * 0.8 = 0.72 for the captioned one.
        item->setScale(0.9f);

        item->selected();
        advanceFrames(3);  // half-way through the press
        item->unselected();
        advanceFrames(2);  // half-way back
        // Pressed again before the way back is finished, so the scale at this moment is neither
        // the resting nor the pressed one.
        item->selected();
        eng::Action* running = item->getActionByTag(press::kActionTag);
        ASSERT_NE(running, nullptr);
        advanceFrames(10);
        // Ten frames are enough for the animation to end, and the pressed scale is still measured
        // from 0.9.
        EXPECT_FLOAT_EQ(item->getScaleX(), 0.9f * c.pressed);
        item->unselected();
        advanceFrames(3);
        item->selected();
        // A second interruption, now only one frame into the press.
        advanceFrames(1);
        item->unselected();
        advanceFrames(10);
        EXPECT_FLOAT_EQ(item->getScaleX(), 0.9f);
        EXPECT_FLOAT_EQ(item->getScaleY(), 0.9f);
        // A finished animation leaves no action under the tag, so nothing goes on changing the
        // scale.
        EXPECT_EQ(item->getActionByTag(press::kActionTag), nullptr);
    }
}

TEST_F(WidgetsTest, TappedButtonInsideAScreenFiresAtItsOriginalScale) {
    std::string file = writePng("btn.png", 40, 40, kWhite);
    CustomerLayer* screen = CustomerLayer::create();
    int fired = 0;
    MenuItemSingleImage* item = MenuItemSingleImage::create(file.c_str(), screen, [&](eng::Ref* sender) {
        ++fired;
        // Checked inside the callback: the scale must be back before the action fires, not only
        // once the animation has run out.
        EXPECT_EQ(dynamic_cast<MenuItemSingleImage*>(sender)->getScaleX(), 1.0f);
    });
    item->setPosition({300, 300});
    eng::Menu* menu = eng::Menu::create({item});
    menu->setPosition({0, 0});
    screen->addChild(menu);
    scene()->addChild(screen);
    // The screen passes its priority on to the menu already inside it. The menu keeps its own
    // offset of -128 in front of the screen, hence -801000 - 128 = -801128.
    screen->setTouchPriority(-801000);
    EXPECT_EQ(menu->getTouchPriority(), -801128);

    touchBegin({300, 300});
    advanceFrames(3);
    EXPECT_GT(item->getScaleX(), 1.0f);
    touchEnd({300, 300});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(item->getScaleX(), 1.0f);
    // A leftover press animation would move the scale during these frames, although it was right
    // when the finger lifted.
    advanceFrames(10);
    EXPECT_EQ(item->getScaleX(), 1.0f);

    // A disabled button neither reacts nor fires.
    item->setEnabled(false);
    touchBegin({300, 300});
    advanceFrames(3);
    touchEnd({300, 300});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(item->getScaleX(), 1.0f);
}

TEST_F(WidgetsTest, BitmapCaptionShrinksToFitItsImage) {
    writeLabelFont();
    std::string file = writePng("wide.png", 100, 30, kWhite);
    MenuItemImageLabelFnt* item = MenuItemImageLabelFnt::create(file.c_str(), "AA", nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    eng::LabelBMFont* label = item->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), item);
    EXPECT_EQ(label->getLocalZOrder(), 2);
    EXPECT_EQ(label->getTag(), 0);
    // Two glyphs with an advance of 10 are about 20 wide, well within the 90 that a caption may
    // take of this 100-wide image, so there is no shrinking.
    EXPECT_EQ(label->getScale(), 1.0f);
    EXPECT_EQ(label->getPosition(), eng::Vec2(50, 15));

    item->setString("AAAAAAAAAAAA");
    float width = label->getContentSize().width;
    // Makes sure that the text is really too wide, as the check below would otherwise expect a
    // scale above 1.
    ASSERT_GT(width, 90);
    // Twelve glyphs are about 120 wide, so the scale comes to roughly 90 / 120 = 0.75. The caption
    // stays centred on (50, 15).
    EXPECT_FLOAT_EQ(label->getScale(), 90 / width);
    EXPECT_EQ(label->getPosition(), eng::Vec2(50, 15));

    // The factor is the scale of a caption that fits. It is set before the text, because the check
    // reads the scale that setString works out.
    item->setLabelScaleFactor(0.5f);
    item->setString("A");
    EXPECT_EQ(label->getScale(), 0.5f);
}

TEST_F(WidgetsTest, BitmapCaptionWithoutAnImageKeepsAUsableScale) {
    writeLabelFont();
    MenuItemImageLabelFnt* item = MenuItemImageLabelFnt::create();
    ASSERT_NE(item->getLabel(), nullptr);
    item->setString("AAAA");
    // With no image there is no width to fit into. Dividing a limit of zero by the text width
    // would give a scale of 0 and make the caption vanish, so the scale has to stay at 1.
    EXPECT_EQ(item->getLabel()->getScale(), 1.0f);
    EXPECT_EQ(item->getLabel()->getPosition(), eng::Vec2(0, 0));
}

TEST_F(WidgetsTest, SystemCaptionTakesTheSelectedColourWhilePressed) {
    // Created without image or text: the label exists from the start, so the colours can be
    // checked without any picture.
    MenuItemImageLabel* item = MenuItemImageLabel::create();
    ASSERT_NE(item, nullptr);
    eng::LabelTTF* label = item->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(label->getLocalZOrder(), 2);
    EXPECT_EQ(label->getColor(), MenuItemImageLabel::kUnselectedColour);
    item->selected();
    EXPECT_EQ(label->getColor(), MenuItemImageLabel::kSelectedColour);
    item->unselected();
    EXPECT_EQ(label->getColor(), MenuItemImageLabel::kUnselectedColour);
}

}  // namespace
