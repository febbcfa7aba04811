#pragma once
// The container of pop-up dialogs: a touch layer at the given priority that claims no touch itself;
// its children are the screens.

#include "ui/CustomerLayer.h"

class DialogLayer : public CustomerLayer {
public:
    // Null when initialisation fails.
    static DialogLayer* create(int priority);

    bool onTouchBegan(eng::Touch*, eng::Event*) override { return false; }
    void onTouchMoved(eng::Touch*, eng::Event*) override {}
    void onTouchEnded(eng::Touch*, eng::Event*) override {}
    void onTouchCancelled(eng::Touch*, eng::Event*) override {}

protected:
    DialogLayer() = default;
};
