#include "ui/DialogLayer.h"

DialogLayer* DialogLayer::create(int priority) {
    auto* layer = new DialogLayer();
    layer->touchPriority_ = priority;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
