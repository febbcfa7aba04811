/*
 * Puts a system-font caption on an image button and recolours it with the pressed state. Both
 * factories end in initWithImages, which sets up the images first because the caption's box is
 * measured from the normal one. The selected and unselected overrides let the base class act, then
 * change the caption's colour.
 */
#include "ui/MenuItemImageLabel.h"

#include "ui/UiSettings.h"

MenuItemImageLabel* MenuItemImageLabel::create() {
    return create("", "", "", "", nullptr, nullptr);
}

MenuItemImageLabel* MenuItemImageLabel::create(const std::string& normal, const std::string& selected,
                                               const std::string& disabled, const std::string& text,
                                               eng::Ref* target, eng::MenuHandler handler) {
    return eng::createWith(new MenuItemImageLabel(), [&](MenuItemImageLabel* item) {
        return item->initWithImages(normal, selected, disabled, text, target, std::move(handler));
    });
}

bool MenuItemImageLabel::initWithImages(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, const std::string& text,
                                        eng::Ref* target, eng::MenuHandler handler) {
    if (!initWithNormalImage(normal, selected, disabled, target, std::move(handler))) return false;
    // Centred in a box the size of the normal image; without one the label is as big as its text.
    eng::Size box = getNormalImage() ? getNormalImage()->getContentSize() : eng::Size();
    // A normal image of 100 by 40 gives a caption box of 100 by 40, with the text centred inside
    // it.
    label_ = eng::LabelTTF::create(text, FONT_ZH_USE, fontSize_, box, eng::TextHAlignment::CENTER,
                                   eng::TextVAlignment::CENTER);
    // A missing label does not fail the button: it works without a caption, which is why
    // selected() and unselected() test label_.
    if (!label_) return true;
    // With its lower left corner as anchor and no position set, the box lies over the image from
    // the item's origin.
    label_->setAnchorPoint(eng::Vec2(0, 0));
    label_->setColor(unselectedColour_);
    addChild(label_, kLabelZOrder, kLabelTag);
    return true;
}

void MenuItemImageLabel::selected() {
    eng::MenuItemImage::selected();
    if (label_) label_->setColor(selectedColour_);
}

void MenuItemImageLabel::unselected() {
    eng::MenuItemImage::unselected();
    if (label_) label_->setColor(unselectedColour_);
}

// A null frame passes on a null image. The caption keeps the box it got in initWithImages.
void MenuItemImageLabel::setNormalSpriteFrame(eng::SpriteFrame* frame) {
    setNormalImage(frame ? eng::Sprite::createWithSpriteFrame(frame) : nullptr);
}
