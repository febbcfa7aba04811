#include "engine/input/Touch.h"

#include "engine/core/Director.h"

namespace eng {

Touch* Touch::create(intptr_t id, Vec2 locationInView) {
    auto* t = new Touch(id, locationInView);
    t->autorelease();
    return t;
}

Vec2 Touch::getLocation() const {
    return Director::getInstance()->convertToGL(point_);
}
Vec2 Touch::getPreviousLocation() const {
    return Director::getInstance()->convertToGL(previous_);
}
Vec2 Touch::getStartLocation() const {
    return Director::getInstance()->convertToGL(start_);
}
Vec2 Touch::getDelta() const {
    return getLocation() - getPreviousLocation();
}

void Touch::setTouchInfo(Vec2 locationInView) {
    previous_ = point_;
    point_ = locationInView;
}

}  // namespace eng
