/*
 * Creates autoreleased touches and converts their stored view points to GL coordinates on each
 * call, through the view in use.
 */
#include "engine/input/Touch.h"

#include "engine/input/GLView.h"

namespace eng {

Touch* Touch::create(int64_t id, Vec2 locationInView) {
    auto* t = new Touch(id, locationInView);
    t->autorelease();
    return t;
}

Vec2 Touch::getLocation() const {
    return GLView::convertViewToGL(point_);
}
Vec2 Touch::getPreviousLocation() const {
    return GLView::convertViewToGL(previous_);
}
Vec2 Touch::getStartLocation() const {
    return GLView::convertViewToGL(start_);
}
Vec2 Touch::getDelta() const {
    // A finger going up from view y 100 to 90 gives a delta y of +10.
    return getLocation() - getPreviousLocation();
}

void Touch::setTouchInfo(Vec2 locationInView) {
    previous_ = point_;
    point_ = locationInView;
}

}  // namespace eng
