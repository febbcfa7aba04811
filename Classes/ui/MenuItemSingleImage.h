#pragma once
// A button of one image that grows by 20 % while pressed and is drawn grey while disabled.

#include "engine/scene/scene.h"
#include "ui/PressAnimation.h"

class MenuItemSingleImage : public eng::MenuItemImage {
public:
    // No image and no target: the scene-file loader's form.
    static MenuItemSingleImage* create();
    // The normal image from `image` (a file or a sprite frame name); no image when the name is
    // empty or null, or names nothing loadable. The target is not retained.
    static MenuItemSingleImage* create(const char* image, eng::Ref* target, eng::MenuHandler handler);

    bool init() override { return initWithImage(nullptr, nullptr, nullptr); }
    bool initWithImage(const char* image, eng::Ref* target, eng::MenuHandler handler);

    void selected() override;
    void unselected() override;
    void activate() override;
    void setEnabled(bool enabled) override;
    void setNormalSpriteFrame(eng::SpriteFrame* frame) override;

    // Greys or restores every direct child that is a CustomerSprite.
    void setGray(bool grey);

    MenuItemSingleImage() = default;

private:
    press::SavedScale saved_;
};
