/*
 * Combines one greyable image with a bitmap-font caption and the shared press animation. Each
 * change of text or normal image runs layoutLabel again, since the caption's scale and position
 * depend on both. The touch overrides do nothing while the button is disabled; otherwise they
 * drive the scale through saved_, which holds the size to return to.
 */
#include "ui/MenuItemImageLabelFnt.h"

#include "engine/base/base.h"
#include "ui/CustomerSprite.h"
#include "ui/UiSettings.h"

namespace {
constexpr float kPressedScale = 0.8f;
constexpr float kLabelMargin = 10;
}  // namespace

MenuItemImageLabelFnt* MenuItemImageLabelFnt::create() {
    return create(nullptr, "", nullptr, nullptr);
}

MenuItemImageLabelFnt* MenuItemImageLabelFnt::create(const char* image, const char* text, eng::Ref* target,
                                                     eng::MenuHandler handler) {
    return eng::createWith(new MenuItemImageLabelFnt(), [&](MenuItemImageLabelFnt* item) {
        return item->initWithImage(image, text, target, std::move(handler));
    });
}

bool MenuItemImageLabelFnt::initWithImage(const char* image, const char* text, eng::Ref* target,
                                          eng::MenuHandler handler) {
    // A name that loads nothing gives a null image here, while an empty or null name gives an
    // empty sprite.
    eng::Node* normal = (image && *image) ? CustomerSprite::create(image) : CustomerSprite::create();
    if (!initWithNormalSprite(normal, nullptr, nullptr, target, std::move(handler))) return false;
    // Created empty: the text goes in through setString below, which also fits and centres it.
    label_ = eng::LabelBMFont::create("", LABEL_FNT_FILE);
    if (label_) {
        label_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        addChild(label_, kLabelZOrder, kLabelTag);
    } else {
        eng::log("UI: MenuItemImageLabelFnt: font %s does not load; the button has no caption",
                 LABEL_FNT_FILE);
    }
    setString(text ? text : "");
    return true;
}

void MenuItemImageLabelFnt::setString(const char* text) {
    if (!label_) return;
    label_->setString(text ? text : "");
    layoutLabel();
}

// An image narrower than the margin, or an empty caption, leaves the caption at its scale factor
// (shrinking to fit there would give a zero, negative or infinite scale).
void MenuItemImageLabelFnt::layoutLabel() {
    if (!label_) return;
    eng::Size image = getNormalImage() ? getNormalImage()->getContentSize() : eng::Size();
    float room = image.width - kLabelMargin;
    float width = label_->getContentSize().width;
    // An image 120 wide leaves room for 110, so a caption 220 wide is scaled to 0.5, while one 80
    // wide gets labelScaleFactor_. The content width does not include the label's own scale, so
    // repeated calls do not shrink it further.
    label_->setScale(width > room && room > 0 ? room / width : labelScaleFactor_);
    label_->setPosition(eng::Vec2(image.width * 0.5f, image.height * 0.5f));
}

void MenuItemImageLabelFnt::selected() {
    if (!isEnabled()) return;
    eng::MenuItemImage::selected();
    press::press(this, saved_, kPressedScale);
}

void MenuItemImageLabelFnt::unselected() {
    if (!isEnabled()) return;
    // Calls MenuItem, not MenuItemImage, so only the selected state is cleared and the image
    // handling is skipped.
    eng::MenuItem::unselected();
    press::release(this, saved_);
}

void MenuItemImageLabelFnt::activate() {
    if (!isEnabled()) return;
    // Settled before the handler runs, so the handler finds the button at its resting scale with
    // no action running.
    press::settle(this, saved_);
    eng::MenuItemImage::activate();
}

void MenuItemImageLabelFnt::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    eng::MenuItemImage::setEnabled(enabled);
    // A disabled image already shows the state, so greying is only for buttons without one. The
    // caption is not a CustomerSprite and keeps its colour.
    if (getDisabledImage()) return;
    for (eng::Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<CustomerSprite*>(child)) sprite->setGray(!enabled);
    }
}

// A plain sprite, so a frame set by a scene file is never greyed.
void MenuItemImageLabelFnt::setNormalSpriteFrame(eng::SpriteFrame* frame) {
    setNormalImage(frame ? eng::Sprite::createWithSpriteFrame(frame) : nullptr);
    layoutLabel();
}
