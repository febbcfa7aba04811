/*
 * Makes a button from a single image, using scale for the pressed state and grey for the disabled
 * one. The image is a CustomerSprite so that setGray can find it among the children. Press,
 * release and activation share saved_, so they all work from the same resting scale.
 */
#include "ui/MenuItemSingleImage.h"

#include "ui/CustomerSprite.h"

namespace {
constexpr float kPressedScale = 1.2f;
}

MenuItemSingleImage* MenuItemSingleImage::create() {
    return create(nullptr, nullptr, nullptr);
}

MenuItemSingleImage* MenuItemSingleImage::create(const char* image, eng::Ref* target,
                                                 eng::MenuHandler handler) {
    return eng::createWith(new MenuItemSingleImage(), [&](MenuItemSingleImage* item) {
        return item->initWithImage(image, target, std::move(handler));
    });
}

bool MenuItemSingleImage::initWithImage(const char* image, eng::Ref* target, eng::MenuHandler handler) {
    eng::Node* normal = (image && *image) ? CustomerSprite::create(image) : CustomerSprite::create();
    return initWithNormalSprite(normal, nullptr, nullptr, target, std::move(handler));
}

void MenuItemSingleImage::selected() {
    if (!isEnabled()) return;
    eng::MenuItemImage::selected();
    // A resting scale of 0.5 grows to 0.6. A second press during the animation still aims at 0.6,
    // because the factor applies to the saved scale, not the current one.
    press::press(this, saved_, kPressedScale);
}

void MenuItemSingleImage::unselected() {
    if (!isEnabled()) return;
    // The selected state clears; the images stay as they are.
    eng::MenuItem::unselected();
    press::release(this, saved_);
}

void MenuItemSingleImage::activate() {
    if (!isEnabled()) return;
    press::settle(this, saved_);
    // Cleared before the handler is called, so callbacks that the handler schedules on this item
    // are kept.
    unscheduleAllCallbacks();
    eng::MenuItemImage::activate();
}

void MenuItemSingleImage::setEnabled(bool enabled) {
    // An unchanged state returns early, leaving the children's grey as it is.
    if (enabled == isEnabled()) return;
    eng::MenuItemImage::setEnabled(enabled);
    setGray(!enabled);
}

void MenuItemSingleImage::setNormalSpriteFrame(eng::SpriteFrame* frame) {
    // A null frame gives a null sprite, which is passed on as no image.
    setNormalImage(CustomerSprite::createWithSpriteFrame(frame));
}

void MenuItemSingleImage::setGray(bool grey) {
    for (eng::Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<CustomerSprite*>(child)) sprite->setGray(grey);
    }
}
