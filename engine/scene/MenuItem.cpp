/*
 * Provides clickable items that call a handler when activated, and variants that show a different
 * child image for the normal, pressed and disabled states. A menu calls selected() and
 * unselected() as the finger moves, then activate() when it lifts. The image variants keep their
 * pictures as children and switch visibility between them; the file-name variant just builds
 * sprites and hands them to the sprite variant.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/Sprite.h"

namespace eng {

MenuItem* MenuItem::create(Ref* target, MenuHandler handler) {
    auto* item = new MenuItem();
    item->initWithTarget(target, std::move(handler));
    item->autorelease();
    return item;
}

bool MenuItem::initWithTarget(Ref* target, MenuHandler handler) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The handler is called with the item itself, not with the target, which is merely stored
    // here.
    target_ = target;
    handler_ = std::move(handler);
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::setTarget(Ref* target, MenuHandler handler) {
    target_ = target;
    handler_ = std::move(handler);
}

Rect MenuItem::rect() const {
    // The box is in the parent's coordinates, the space in which Menu tests the touch point.
    return getBoundingBox();
}

void MenuItem::activate() {
    // A disabled item, or one without a handler, ignores activation silently.
    if (!enabled_ || !handler_) return;
    // The handler may remove the item: keep it alive for the call.
    RefPtr<Ref> keep(this);
    handler_(this);
}

// ---- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       MenuHandler handler) {
    return createWith(new MenuItemSprite(), [&](MenuItemSprite* item) {
        return item->initWithNormalSprite(normal, selected, disabled, target, std::move(handler));
    });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          MenuHandler handler) {
    // Must run before the images are set, since it sets enabled_, which decides which of them is
    // shown.
    if (!MenuItem::initWithTarget(target, std::move(handler))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Swaps the child held in one of the three image slots; the slot is passed by reference so that
// all three setters share this code. Slot and child list must change together, because the slot is
// a plain pointer to a child. A null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (image) {
        addChild(image, 0);
        // The zero anchor and position line up the lower left corners of all images with the
        // item's origin, so switching between them causes no shift.
        image->setAnchorPoint(Vec2());
        image->setPosition(Vec2());
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // The normal image alone sets the item's size and therefore its touch area. Clearing it leaves
    // the last size in place.
    if (normal_) setContentSize(normal_->getContentSize());
    // The new child has to be shown or hidden to suit the current state, or it could appear on top
    // of the image already showing.
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setNormalSpriteFrame(SpriteFrame* frame) {
    // A null frame clears the slot instead of creating a sprite.
    setNormalImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemSprite::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemSprite::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    // Without a normal image the press is recorded but no visibility changes.
    if (!normal_) return;
    if (disabled_) disabled_->setVisible(false);
    if (selectedImage_) {
        normal_->setVisible(false);
        selectedImage_->setVisible(true);
    } else {
        // With no pressed image the normal one stays up, so the item does not vanish under the
        // finger.
        normal_->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (!normal_) return;
    normal_->setVisible(true);
    if (selectedImage_) selectedImage_->setVisible(false);
    if (disabled_) disabled_->setVisible(false);
}

void MenuItemSprite::setEnabled(bool enabled) {
    // An unchanged value returns early, so repeating setEnabled(true) during a press does not
    // switch the pressed image off.
    if (enabled_ == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Picks the resting image: normal when enabled, the disabled image when there is one, otherwise
// normal again. It does not look at the pressed state, so replacing an image during a press brings
// back the normal look until selected() is called again.
void MenuItemSprite::updateImagesVisibility() {
    if (enabled_) {
        if (normal_) normal_->setVisible(true);
        if (selectedImage_) selectedImage_->setVisible(false);
        if (disabled_) disabled_->setVisible(false);
    } else if (disabled_) {
        if (normal_) normal_->setVisible(false);
        if (selectedImage_) selectedImage_->setVisible(false);
        disabled_->setVisible(true);
    } else {
        if (normal_) normal_->setVisible(true);
        if (selectedImage_) selectedImage_->setVisible(false);
    }
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    // Passes the value on to the images present now; replaceImage() does not copy it to one set
    // later.
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setOpacity(opacity);
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setColor(color);
}

// ---- MenuItemImage

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target, MenuHandler handler) {
    return createWith(new MenuItemImage(), [&](MenuItemImage* item) {
        return item->initWithNormalImage(normal, selected, disabled, target, std::move(handler));
    });
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, Ref* target, MenuHandler handler) {
    auto image = [](const std::string& file) -> Node* {
        // An empty name means no image for that state, so an item can be built from a normal
        // picture alone and use the fallbacks above.
        return file.empty() ? nullptr : Sprite::create(file);
    };
    return initWithNormalSprite(image(normal), image(selected), image(disabled), target, std::move(handler));
}

}  // namespace eng
