/*
 * The larger rectangle and transform operations, working on corners and on the six matrix terms.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <numbers>

namespace eng {

// The smallest rectangle around both. An empty one still counts through its origin, so joining
// with a default Rect pulls in (0, 0).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// With y up, clockwise puts the minus sign on b: 90 degrees takes (1, 0) to about (0, -1).
AffineTransform AffineTransform::rotationClockwise(float degrees) {
    float r = degrees * static_cast<float>(std::numbers::pi / 180.0);
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, -sn, sn, cs, 0, 0};
}

// Returns the axis-aligned bounds of the four moved corners, so a rotated rectangle comes back
// larger than itself.
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p0 = apply(Vec2{r.getMinX(), r.getMinY()});
    Vec2 p1 = apply(Vec2{r.getMaxX(), r.getMinY()});
    Vec2 p2 = apply(Vec2{r.getMinX(), r.getMaxY()});
    Vec2 p3 = apply(Vec2{r.getMaxX(), r.getMaxY()});
    float minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    float minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A zero determinant, such as from a scale of 0, has no inverse; identity is returned instead
    // of dividing by zero.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace eng
