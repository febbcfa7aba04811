#pragma once
// A button with a bitmap-font caption centred on its image, shrunk to fit the image less 10; it
// shrinks to 80 % while pressed.

#include <string>

#include "engine/scene/scene.h"
#include "ui/PressAnimation.h"

class MenuItemImageLabelFnt : public eng::MenuItemImage {
public:
    static constexpr int kLabelTag = 0;
    static constexpr int kLabelZOrder = 2;

    // No image, no target, empty caption: the scene-file loader's form.
    static MenuItemImageLabelFnt* create();
    static MenuItemImageLabelFnt* create(const char* image, const char* text, eng::Ref* target,
                                         eng::MenuHandler handler);

    bool init() override { return initWithImage(nullptr, "", nullptr, nullptr); }
    bool initWithImage(const char* image, const char* text, eng::Ref* target, eng::MenuHandler handler);

    // Sets the caption, scales it to fit and centres it on the normal image.
    void setString(const char* text);
    // Null when the font could not be loaded.
    eng::LabelBMFont* getLabel() const { return label_; }
    void setLabelScaleFactor(float factor) { labelScaleFactor_ = factor; }
    float getLabelScaleFactor() const { return labelScaleFactor_; }

    void selected() override;
    void unselected() override;
    void activate() override;
    void setEnabled(bool enabled) override;
    void setNormalSpriteFrame(eng::SpriteFrame* frame) override;

    MenuItemImageLabelFnt() = default;

private:
    void layoutLabel();

    eng::LabelBMFont* label_ = nullptr;  // child
    press::SavedScale saved_;
    float labelScaleFactor_ = 1.0f;
};
