#include "ui/WindowLayer.h"

WindowLayer* WindowLayer::create(int priority) {
    auto* layer = new WindowLayer();
    layer->touchPriority_ = priority;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
