#pragma once
// Buttons for menus. A MenuItem has an enabled state, a selected state and a handler called with
// the item when it is activated. MenuItemSprite shows a normal, a selected and a disabled image
// (any nodes, children of the item); MenuItemImage makes them from image files. The virtual
// hooks (selected, unselected, activate, setEnabled, setNormalSpriteFrame...) are for subclasses
// that add feedback of their own.

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

// The handler of a menu item; sender is the item.
using MenuHandler = std::function<void(Ref* sender)>;

class MenuItem : public Node {
public:
    ENG_CREATE_FUNC(MenuItem)
    static MenuItem* create(Ref* target, MenuHandler handler);

    bool init() override { return initWithTarget(nullptr, nullptr); }
    // The target is not retained: it must outlive the item (it usually owns the menu).
    bool initWithTarget(Ref* target, MenuHandler handler);
    void setTarget(Ref* target, MenuHandler handler);
    Ref* getTarget() const { return target_; }

    // The item's area in its parent's space, for finding the item under a touch.
    Rect rect() const;

    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Calls the handler with this item when enabled.
    virtual void activate();
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    virtual bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

protected:
    MenuItem() = default;

    Ref* target_ = nullptr;
    MenuHandler handler_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
public:
    ENG_CREATE_FUNC(MenuItemSprite)
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Ref* target = nullptr, MenuHandler handler = nullptr);

    bool init() override { return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr); }
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target, MenuHandler handler);

    // Each image becomes a child at the item's origin; the normal one gives the item its size.
    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }
    // Sprites of the frames as images (a null frame removes the image).
    virtual void setNormalSpriteFrame(SpriteFrame* frame);
    virtual void setSelectedSpriteFrame(SpriteFrame* frame);
    virtual void setDisabledSpriteFrame(SpriteFrame* frame);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // Colour and opacity reach the images.
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    MenuItemSprite() = default;
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* normal_ = nullptr;  // children
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
public:
    ENG_CREATE_FUNC(MenuItemImage)
    // Images from files; an empty name gives no image of that kind.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = "", Ref* target = nullptr,
                                 MenuHandler handler = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Ref* target,
                                 MenuHandler handler) {
        return create(normal, selected, "", target, std::move(handler));
    }

    bool init() override { return initWithNormalImage("", "", "", nullptr, nullptr); }
    bool initWithNormalImage(const std::string& normal, const std::string& selected,
                             const std::string& disabled, Ref* target, MenuHandler handler);

protected:
    MenuItemImage() = default;
};

}  // namespace eng
