/*
 * Checks the short notices that TopLayer floats up the screen: where they start, how they stack,
 * how far they rise and how they avoid buttons. The notices are queued with addShowPiao and become
 * child nodes only when a frame advances, so the cases queue first, advance, and then read the
 * children. A notice is a text label at z-order 10 with an optional backdrop sprite at z-order 0,
 * and two fixture helpers tell them apart by type. Positions are in a visible area of 720 x 1280,
 * whose middle is (360, 640).
 */
#include "ui/TopLayer.h"

#include <cmath>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "support/GLTest.h"
#include "ui/VisibleRect.h"

namespace {

class TopLayerTest : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The visible rectangle is kept once taken, so it is forgotten before TopLayer is created
        // and again after the case, when the view it was measured on is gone.
        VisibleRect::reset();
        eng::FileUtils::getInstance()->createDirectory(writableDir().file("ui/common"));
        top_ = TopLayer::create(-100);
        scene()->addChild(top_);
    }
    void TearDown() override {
        GLTest::TearDown();
        VisibleRect::reset();
    }

    // Keeps the order of the children. Labels share one z-order, so index i is the i-th notice
    // queued, which the cases rely on when they compare shown[i] with its text or height.
    std::vector<eng::LabelTTF*> labels() const {
        std::vector<eng::LabelTTF*> found;
        for (eng::Node* child : top_->getChildren()) {
            if (auto* label = dynamic_cast<eng::LabelTTF*>(child)) found.push_back(label);
        }
        return found;
    }
    std::vector<eng::Sprite*> backdrops() const {
        std::vector<eng::Sprite*> found;
        for (eng::Node* child : top_->getChildren()) {
            // A child that is neither a label nor a sprite goes in as a null pointer instead of
            // being dropped, so a stray node shows up in the size check or the null check of the
            // caller.
            if (!dynamic_cast<eng::LabelTTF*>(child)) found.push_back(dynamic_cast<eng::Sprite*>(child));
        }
        return found;
    }

    TopLayer* top_ = nullptr;
};

TEST_F(TopLayerTest, NoticesOfOneFrameStackALineApartAndRise80In2Seconds) {
    writePng(TopLayer::kNoticeBackdrop, 10, 4, {0, 0, 0, 200});
    top_->addShowPiao("+100", 0);
    top_->addShowPiao("first", 1);
    top_->addShowPiao("second", 2);
    // Queuing alone adds no node. The batch is built on the next frame, which is how notices
    // queued together can be laid out together.
    EXPECT_TRUE(top_->getChildren().empty());

    advanceFrames(1);
    std::vector<eng::LabelTTF*> shown = labels();
    ASSERT_EQ(shown.size(), 3u);
    // The layer removes its labels at the end of the rise. These references keep them alive so
    // that their last position can still be read.
    std::vector<eng::RefPtr<eng::Node>> kept(shown.begin(), shown.end());
    eng::Vec2 start[3];
    for (int i = 0; i < 3; ++i) {
        start[i] = shown[i]->getPosition();
        EXPECT_EQ(start[i].x, 360);
        // The tolerance of 1.5 leaves room for the little the notice may already have risen in its
        // first frame. The gaps between labels are compared exactly below, since the whole batch
        // rises together.
        EXPECT_NEAR(start[i].y, 640 + 34 * i, 1.5) << i;
        EXPECT_EQ(shown[i]->getLocalZOrder(), 10);
    }
    EXPECT_FLOAT_EQ(start[1].y - start[0].y, 34);
    EXPECT_FLOAT_EQ(start[2].y - start[0].y, 68);
    EXPECT_EQ(shown[0]->getColor(), (eng::Color3B{255, 115, 11}));
    EXPECT_EQ(shown[1]->getColor(), (eng::Color3B{233, 217, 26}));
    EXPECT_EQ(shown[2]->getColor(), (eng::Color3B{233, 217, 26}));
    EXPECT_EQ(shown[0]->getFontSize(), 26);
    EXPECT_EQ(shown[0]->getDimensions().width, 300);

    // Each backdrop spans the visible width and the height of its label.
    std::vector<eng::Sprite*> behind = backdrops();
    ASSERT_EQ(behind.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(behind[i], nullptr);
        EXPECT_EQ(behind[i]->getLocalZOrder(), 0);
        // The picture written above is 10 x 4, so 720 / 10 gives a horizontal scale of 72, and the
        // vertical scale is the label's height divided by 4.
        EXPECT_FLOAT_EQ(behind[i]->getScaleX(), 72);
        EXPECT_FLOAT_EQ(behind[i]->getScaleY(), shown[i]->getContentSize().height / 4);
    }

    advanceSeconds(2.0);
    EXPECT_TRUE(top_->getChildren().empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kept[i]->getParent(), nullptr);
        // The rise ends exactly 80 above the start: 720, 754 and 788 for the three notices.
        EXPECT_FLOAT_EQ(kept[i]->getPosition().y, 640 + 34 * i + 80) << i;
    }
}

TEST_F(TopLayerTest, EachFramesBatchStartsFromTheMiddleAgain) {
    writePng(TopLayer::kNoticeBackdrop, 10, 4, {0, 0, 0, 200});
    top_->addShowPiao("one", 0);
    top_->addShowPiao("two", 0);
    advanceFrames(30);
    top_->addShowPiao("three", 0);
    advanceFrames(1);
    std::vector<eng::LabelTTF*> shown = labels();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2]->getString(), "three");
    // Two notices are still on screen, but the third starts at 640 and not at 640 + 2 * 34 = 708,
    // because the stacking offset counts only notices of the same batch.
    EXPECT_NEAR(shown[2]->getPosition().y, 640, 1.5);
    EXPECT_GT(shown[0]->getPosition().y, 650);
}

TEST_F(TopLayerTest, NoticeShowsWithoutItsBackdropPicture) {
    // Hide the packaged picture.
    eng::FileUtils::getInstance()->setResourceRoot(writableDir().file("nothing"));
    // File lookups are cached, so a path found earlier could still lead to the picture after the
    // root has changed.
    eng::FileUtils::getInstance()->purgeCachedEntries();
    top_->addShowPiao("gold", 0);
    advanceFrames(1);
    EXPECT_EQ(labels().size(), 1u);
    EXPECT_TRUE(backdrops().empty());
}

}  // namespace

// A button across the middle: the batch rises from just above it, its whole sweep clear of it; a
// button filling the screen leaves the notice in the middle.
TEST_F(TopLayerTest, NoticeKeepsClearOfAButtonInTheMiddle) {
    writePng(TopLayer::kNoticeBackdrop, 10, 4, {0, 0, 0, 200});
    auto* button = eng::MenuItem::create(nullptr, {});
    button->setContentSize({300, 100});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition({360, 640});  // 590 .. 690
    auto* menu = eng::Menu::create();
    menu->setPosition({0, 0});
    menu->addChild(button);
    scene()->addChild(menu);

    top_->addShowPiao("Get 30 Gold", 0);
    advanceFrames(1);
    std::vector<eng::LabelTTF*> shown = labels();
    ASSERT_EQ(shown.size(), 1u);
    const float half = shown[0]->getContentSize().height / 2;
    // Below the button the sweep (the label's height plus the rise of 80) would need
    // 590 - 80 - half; above it starts at 690 + half: the nearer one to the middle.
    const float above = std::ceil(690 + half + 1), below = std::floor(590 - 80 - half - 1);
    // The upper place wins whatever the label's height: it lies about 51 + half from the middle,
    // the lower one about 131 + half, because only the lower one must leave room for the rise of
    // 80.
    const float expected = (above - 640 <= 640 - below) ? above : below;
    EXPECT_NEAR(shown[0]->getPosition().y, expected, 1.5);
    // Lets the first notice finish and leave, so that the next size check sees only the second
    // one.
    advanceSeconds(2.0);

    // The button now covers 0 to 1280 in height and the full width, so no start leaves the sweep
    // clear and the notice falls back to the middle.
    button->setContentSize({720, 1280});
    button->setPosition({360, 640});
    top_->addShowPiao("nowhere free", 0);
    advanceFrames(1);
    shown = labels();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0]->getPosition().y, 640, 1.5);
}

// A button that turns up under a rising notice (a screen opened below it) sends the notice back
// to start again clear of it, the text kept.
TEST_F(TopLayerTest, ANoticeStartsAgainClearOfAButtonThatTurnsUpBelowIt) {
    writePng(TopLayer::kNoticeBackdrop, 10, 4, {0, 0, 0, 200});
    top_->addShowPiao("Get 30 Gold", 0);
    advanceFrames(10);
    std::vector<eng::LabelTTF*> shown = labels();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GT(shown[0]->getPosition().y, 640);

    auto* button = eng::MenuItem::create(nullptr, {});
    button->setContentSize({300, 100});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition({360, 700});  // 650 .. 750, in the notice's way up
    auto* menu = eng::Menu::create();
    menu->setPosition({0, 0});
    menu->addChild(button);
    scene()->addChild(menu);
    advanceFrames(2);

    shown = labels();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getString(), "Get 30 Gold");
    // Starting again must not leave the earlier backdrop behind, so there is still one backdrop
    // for the one label.
    ASSERT_EQ(backdrops().size(), 1u);
    const float half = shown[0]->getContentSize().height / 2;
    // The area the label covers from where it is now through a full rise of 80, taken over the
    // whole width of 720.
    eng::Rect sweep(0, shown[0]->getPosition().y - half, 720, 2 * half + 80);
    EXPECT_FALSE(sweep.intersectsRect(button->getBoundingBox()))
        << "at " << shown[0]->getPosition().y << ", the button 650..750";
}
