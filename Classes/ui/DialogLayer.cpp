/*
 * Builds the dialog container through initWithPriority, so init() finds the priority already
 * stored.
 */
#include "ui/DialogLayer.h"

DialogLayer* DialogLayer::create(int priority) {
    return initWithPriority(new DialogLayer(), priority);
}
