#pragma once
// A layer of menu items that handles the finger for them: a touch that begins on an enabled,
// visible item selects it and is claimed (swallowed); moving off the item unselects it (and
// moving onto another selects that one); lifting the finger over the selected item unselects
// and activates it. Registers at the engine's menu priority, -128 (ahead of ordinary layers).
// The menu sits at the window's centre by default, its items placed relative to its origin.

#include <initializer_list>

#include "engine/base/Values.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace eng {

class Menu : public Layer {
public:
    static constexpr int HANDLER_PRIORITY = -128;

    ENG_CREATE_FUNC(Menu)
    // Null entries end the list, as in a variadic call.
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(Array* items);

    bool init() override;
    bool initWithItems(std::initializer_list<MenuItem*> items);

    using Layer::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Lays the items out in a column (row) centred on the menu's origin.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

    // The enabled, visible item whose area holds the touch, or null.
    MenuItem* itemForTouch(Touch* touch) const;
    MenuItem* getSelectedItem() const { return selectedItem_; }

protected:
    Menu() = default;

    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace eng
