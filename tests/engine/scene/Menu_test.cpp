/*
 * Sends simulated touches through a menu and compares the hooks that the menu calls on its item.
 * The fixture places one 100 x 50 button centred on (200, 300), so it covers x 150 to 250 and y
 * 275 to 325. The item and its handler write to one shared log, which makes the order of calls
 * visible. Other tests check which touches pass to a layer below and which picture an item shows.
 */
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"

namespace {

// Records the hooks the menu calls, as the game's buttons override them.
class RecordingItem : public eng::MenuItemImage {
public:
    static RecordingItem* create(const std::string& image, std::vector<std::string>* log) {
        auto* item = new RecordingItem();
        // The item and the handler keep the same raw pointer, so the log has to outlive the item.
        // The handler captures the log and not the item, and so holds no reference back to its
        // owner.
        item->log_ = log;
        item->initWithNormalImage(image, "", "", nullptr, [log](eng::Ref*) { log->push_back("handler"); });
        item->autorelease();
        return item;
    }
    void selected() override {
        MenuItemImage::selected();
        log_->push_back("selected");
    }
    void unselected() override {
        MenuItemImage::unselected();
        log_->push_back("unselected");
    }
    void activate() override {
        // Logged before the base call, because that call runs the handler; the other way round,
        // "handler" would come before "activate".
        log_->push_back("activate");
        MenuItemImage::activate();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

class MenuTest : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        image_ = writePng("button.png", 100, 50, {200, 200, 200, 255});
        item_ = RecordingItem::create(image_, &log_);
        item_->setPosition(200, 300);  // in the menu's space; the menu sits at (0, 0)
        menu_ = eng::Menu::create({item_});
        // With the menu at the origin, item positions and touch positions use the same numbers.
        menu_->setPosition(0, 0);
        scene()->addChild(menu_);
    }
    std::string image_;
    std::vector<std::string> log_;
    RecordingItem* item_ = nullptr;
    eng::Menu* menu_ = nullptr;
};

TEST_F(MenuTest, PressAndReleaseInsideActivatesOnce) {
    EXPECT_EQ(menu_->getTouchPriority(), -128);
    touchBegin({210, 310});
    EXPECT_TRUE(item_->isSelected());
    touchMove({220, 305});
    touchEnd({220, 305});
    // The item is unselected before it is activated, so a handler already finds it in its normal
    // state.
    EXPECT_EQ(log_, (std::vector<std::string>{"selected", "unselected", "activate", "handler"}));
}

TEST_F(MenuTest, LeavingTheItemUnselectsItAndReleaseOutsideDoesNothing) {
    touchBegin({200, 300});
    touchMove({400, 300});
    EXPECT_FALSE(item_->isSelected());
    // The touch still belongs to the menu after leaving the item, so coming back selects it again
    // without a new press.
    touchMove({201, 301});  // back on it
    EXPECT_TRUE(item_->isSelected());
    touchMove({400, 600});
    touchEnd({400, 600});
    EXPECT_EQ(log_, (std::vector<std::string>{"selected", "unselected", "selected", "unselected"}));
}

TEST_F(MenuTest, TouchesMissingEveryEnabledItemAreNotClaimed) {
    struct Recorder : eng::Layer {
        ENG_CREATE_FUNC(Recorder)
        int began = 0;
        // The comma expression counts the touch and then returns true to claim it.
        bool onTouchBegan(eng::Touch*, eng::Event*) override { return ++began, true; }
    };
    auto* below = Recorder::create();
    below->setTouchEnabled(true);
    scene()->addChild(below);
    tap({600, 1000});  // outside: goes on to the layer
    EXPECT_EQ(below->began, 1);
    tap({200, 300});  // on the item: the menu swallows it
    EXPECT_EQ(below->began, 1);
    item_->setEnabled(false);
    tap({200, 300});
    EXPECT_EQ(below->began, 2);
    // Enabled again before being hidden, so that invisibility alone is what lets the next tap
    // through.
    item_->setEnabled(true);
    item_->setVisible(false);
    tap({200, 300});
    EXPECT_EQ(below->began, 3);
    // Four taps, but only the one on the enabled and visible item left entries.
    EXPECT_EQ(log_, (std::vector<std::string>{"selected", "unselected", "activate", "handler"}));
}

TEST_F(MenuTest, ImagesFollowSelectionAndEnabledState) {
    auto* normal = eng::Sprite::create(image_);
    auto* selected = eng::Sprite::create(image_);
    auto* disabled = eng::Sprite::create(image_);
    auto* item = eng::MenuItemSprite::create(normal, selected, disabled);
    // The item takes its size from the normal picture.
    EXPECT_EQ(item->getContentSize(), eng::Size(100, 50));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    item->selected();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    item->unselected();
    // The disabled picture must replace the normal one, which unselected() has just brought back.
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());
    item->activate();  // no handler: nothing happens

    eng::Texture2D* t = eng::TextureCache::getInstance()->addImage(image_);
    item->setNormalSpriteFrame(eng::SpriteFrame::createWithTexture(t, eng::Rect(0, 0, 40, 20)));
    // The touchable size follows the new frame, 40 x 20, and does not stay at the 100 x 50 of the
    // first picture.
    EXPECT_EQ(item->getContentSize(), eng::Size(40, 20));
}

TEST_F(MenuTest, MenuPriorityInsideAScreenMovesWithTheScreen) {
    // Changed after the menu joined the scene; the tap below shows that touches still reach it at
    // the new priority.
    menu_->setTouchPriority(-801000 - 128);
    EXPECT_EQ(menu_->getTouchPriority(), -801128);
    tap({200, 300});
    EXPECT_EQ(log_.back(), "handler");
}

}  // namespace
