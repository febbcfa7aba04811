#pragma once
// The visible part of the design area, in GL design coordinates, and its nine anchor points.
// The rectangle is taken from the GL view on the first call that finds it still empty and kept
// from then on. Game-loop thread only.

#include "engine/base/base.h"

class VisibleRect {
public:
    static eng::Rect getVisibleRect();

    // Edges at their middles, the centre and the corners.
    static eng::Vec2 left();
    static eng::Vec2 right();
    static eng::Vec2 top();
    static eng::Vec2 bottom();
    static eng::Vec2 center();
    static eng::Vec2 leftTop();
    static eng::Vec2 rightTop();
    static eng::Vec2 leftBottom();
    static eng::Vec2 rightBottom();

    // Forgets the cached rectangle, so the next call reads the GL view again (tests, view resize).
    static void reset();

private:
    static const eng::Rect& rect();
};
