/*
 * Shows a single picture with a close button over it and leaves by one path: the menu callback, an
 * accepted touch and the Back key all end in close(), which starts the closing transition. init()
 * builds the children, and initSucc() plays the opening.
 */
#include "view/TutoView.h"

#include "audio/AudioManager.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/VisibleRect.h"

namespace {

const eng::Vec2 kClosePosition(543, 722);
constexpr float kCloseScale = 0.9f;
// The menu is asked before the screen itself.
constexpr int kMenuPriorityStep = 128;

}  // namespace

TutoView* TutoView::create(int priority) {
    return initWithPriority(new TutoView(), priority);
}

bool TutoView::init() {
    if (!CustomerLayer::init()) return false;
    if (eng::Sprite* picture = eng::Sprite::create(kPicture)) {
        picture->setPosition(VisibleRect::center());
        addChild(picture);
    } else {
        eng::log("TUTORIAL: %s did not load", kPicture);
    }
    MenuItemSingleImage* close =
        MenuItemSingleImage::create(kCloseImage, this, [this](eng::Ref* sender) { menuCallback(sender); });
    // Without the button the screen is refused, whereas a missing picture is only logged.
    if (!close) return false;
    close->setTag(kTagClose);
    close->setPosition(kClosePosition);
    close->setScale(kCloseScale);
    menu_ = eng::Menu::create({close});
    menu_->setPosition(eng::Vec2(0, 0));
    // With a priority of 0 the menu gets -128, so a tap on the button reaches menuCallback and
    // plays its sound.
    menu_->setTouchPriority(touchPriority_ - kMenuPriorityStep);
    addChild(menu_);
    return true;
}

void TutoView::initSucc() {
    showWindowAni(false);
}

void TutoView::menuCallback(eng::Ref* sender) {
    AudioManager::getInstance()->addSoundToList("TAP.wav");
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (item && item->getTag() == kTagClose) close();
}

bool TutoView::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (!CustomerLayer::onTouchBegan(touch, event)) return false;
    close();
    return true;
}

void TutoView::keyBackClicked() {
    close();
}

void TutoView::close() {
    // The flag is never cleared, so a second tap or Back during the transition cannot start it
    // again.
    if (leaving_) return;
    leaving_ = true;
    showDownAni(0);
}
