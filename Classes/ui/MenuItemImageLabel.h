#pragma once
// A button with a system-font caption that turns light yellow while pressed.

#include <string>

#include "engine/scene/scene.h"

class MenuItemImageLabel : public eng::MenuItemImage {
public:
    static constexpr int kLabelTag = 0;
    static constexpr int kLabelZOrder = 2;
    static constexpr eng::Color3B kSelectedColour{255, 235, 126};
    static constexpr eng::Color3B kUnselectedColour{255, 255, 255};
    static constexpr float kFontSize = 10;

    // No images, no target, empty caption: the scene-file loader's form.
    static MenuItemImageLabel* create();
    // Images from file names (an empty name gives no image of that kind).
    static MenuItemImageLabel* create(const std::string& normal, const std::string& selected,
                                      const std::string& disabled, const std::string& text, eng::Ref* target,
                                      eng::MenuHandler handler);

    bool init() override { return initWithImages("", "", "", "", nullptr, nullptr); }
    bool initWithImages(const std::string& normal, const std::string& selected, const std::string& disabled,
                        const std::string& text, eng::Ref* target, eng::MenuHandler handler);

    // Null when the label could not be made.
    eng::LabelTTF* getLabel() const { return label_; }

    void selected() override;
    void unselected() override;
    void setNormalSpriteFrame(eng::SpriteFrame* frame) override;

    MenuItemImageLabel() = default;

private:
    eng::LabelTTF* label_ = nullptr;  // child
    eng::Color3B selectedColour_ = kSelectedColour;
    eng::Color3B unselectedColour_ = kUnselectedColour;
    float fontSize_ = kFontSize;
};
