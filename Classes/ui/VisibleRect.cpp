/*
 * Answers where the visible area lies from one rectangle cached in s_rect. Each accessor goes
 * through rect(), which fills the cache on demand, so no set-up call is needed beyond a director
 * that can already answer.
 */
#include "ui/VisibleRect.h"

#include "engine/core/core.h"
#include "engine/director/director.h"

namespace {
eng::Rect s_rect;
}

const eng::Rect& VisibleRect::rect() {
    // A size of zero both ways marks the cache as unread. Should the director itself answer with
    // an empty size, the next call asks again.
    if (s_rect.size.width == 0 && s_rect.size.height == 0) {
        // The director asks its GL view; without one it answers with the design area.
        eng::Director* director = eng::Director::getInstance();
        s_rect = eng::Rect(director->getVisibleOrigin(), director->getVisibleSize());
    }
    return s_rect;
}

void VisibleRect::reset() {
    // Back to the zero size that rect() takes as unread.
    s_rect = eng::Rect();
}

eng::Rect VisibleRect::getVisibleRect() {
    return rect();
}

eng::Vec2 VisibleRect::left() {
    return {rect().getMinX(), rect().getMidY()};
}
eng::Vec2 VisibleRect::right() {
    return {rect().getMaxX(), rect().getMidY()};
}
eng::Vec2 VisibleRect::top() {
    return {rect().getMidX(), rect().getMaxY()};
}
eng::Vec2 VisibleRect::bottom() {
    return {rect().getMidX(), rect().getMinY()};
}
// For an origin of (0, 0) and a size of 720 x 1280 this is (360, 640).
eng::Vec2 VisibleRect::center() {
    return {rect().getMidX(), rect().getMidY()};
}
eng::Vec2 VisibleRect::leftTop() {
    return {rect().getMinX(), rect().getMaxY()};
}
eng::Vec2 VisibleRect::rightTop() {
    return {rect().getMaxX(), rect().getMaxY()};
}
eng::Vec2 VisibleRect::leftBottom() {
    return {rect().getMinX(), rect().getMinY()};
}
eng::Vec2 VisibleRect::rightBottom() {
    return {rect().getMaxX(), rect().getMinY()};
}
