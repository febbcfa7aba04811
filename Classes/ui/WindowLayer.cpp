/*
 * Builds the container layer by handing a new object and its priority to initWithPriority().
 */
#include "ui/WindowLayer.h"

WindowLayer* WindowLayer::create(int priority) {
    return initWithPriority(new WindowLayer(), priority);
}
