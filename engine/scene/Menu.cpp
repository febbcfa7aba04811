/*
 * Routes one finger at a time to the menu items among its children. A touch that begins on an item
 * starts tracking; moves then shift the selection between items, and the end or cancellation of
 * the touch closes the tracking. selectedItem_ may be null while tracking_ is true, which means
 * that the finger has slid off the items but is still followed.
 */
#include "engine/scene/Menu.h"

#include "engine/base/Log.h"
#include "engine/core/core.h"
#include "engine/input/GLView.h"
#include "engine/input/input.h"

namespace eng {

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWith(new Menu(), [&](Menu* menu) { return menu->initWithItems(items); });
}

Menu* Menu::createWithItem(MenuItem* item) {
    return create({item});
}

Menu* Menu::createWithArray(Array* items) {
    Menu* menu = create();
    if (menu && items)
        for (Ref* r : *items)
            if (auto* item = dynamic_cast<MenuItem*>(r)) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    return initWithItems({});
}

bool Menu::initWithItems(std::initializer_list<MenuItem*> items) {
    if (!Layer::init()) return false;
    setTouchPriority(HANDLER_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    enabled_ = true;
    Size win = GLView::getCurrentDesignSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    for (MenuItem* item : items) {
        // A null stops the loop, so createWithItem(nullptr) gives an empty menu.
        if (!item) break;
        // Rising z values put later items on top, and itemForTouch() searches from the top down.
        addChild(item, z++);
    }
    selectedItem_ = nullptr;
    tracking_ = false;
    return true;
}

void Menu::addChild(Node* child, int localZOrder, int tag) {
    if (!dynamic_cast<MenuItem*>(child)) log("MENU: a child that is not a menu item gets no touches");
    Layer::addChild(child, localZOrder, tag);
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // The touch in the menu's space against each item's bounding box; last drawn (topmost) first.
    Vec2 location = convertToNodeSpace(touch->getLocation());
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // Hidden and disabled items are stepped over, so an enabled item beneath one can still
        // take the touch.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(location)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while the first is tracked; otherwise it would replace
    // selectedItem_ and leave the first item highlighted.
    if (tracking_ || !enabled_ || !isVisibleInTree()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_) return;
    MenuItem* current = itemForTouch(touch);
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!tracking_) return;
    // State is reset before the handler runs, because the handler may take the menu off the stage,
    // and onExit() must then find no touch to cancel.
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (!item) return;
    // Holds the item through both calls, even if the handler removes it from the menu.
    RefPtr<MenuItem> keep(item);
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::onExit() {
    // Leaving in mid-touch clears the highlight and tracking_, which would otherwise block later
    // touches. Null arguments are fine because onTouchCancelled() does not use them.
    if (tracking_) onTouchCancelled(nullptr, nullptr);
    Layer::onExit();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds. Two items 40 high with
    // padding 5 give 85, so y starts at 42.5 and the centres land at 22.5 and -22.5.
    float height = -padding;
    for (Node* child : children_) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : children_) {
        float h = child->getContentSize().height * child->getScaleY();
        // Positions the item's middle, which suits the centre anchor that MenuItem sets; scale is
        // counted in the height.
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : children_) width += child->getContentSize().width * child->getScaleX() + padding;
    // Runs left to right: widths 30 and 50 with padding 10 total 90, so x starts at -45 and the
    // centres land at -30 and 20.
    float x = -width / 2;
    for (Node* child : children_) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace eng
