/*
 * Small value types that the callers copy freely, with most operations inline and constexpr. Vec2
 * carries the arithmetic, Rect is an origin plus a size, and AffineTransform maps points and
 * rectangles and combines with other transforms through operator*. Their == operators compare
 * floats exactly, so computed values are better compared with a tolerance, as Vec2::fuzzyEquals
 * does.
 */
#pragma once
// Points, sizes, rectangles and 2-D affine transforms, in floats (design units unless a comment
// says otherwise). GL convention: origin at the bottom left, y up.

#include <bit>
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root; enough for comparing lengths, against a squared limit.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector, negative when clockwise, 0 when
    // parallel: (1, 0) cross (0, 1) is 1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // The unit vector in the same direction; (0, 0) stays (0, 0).
    Vec2 getNormalized() const {
        // The l > 0 test keeps the zero vector from dividing by zero and yielding NaN.
        float l = length();
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    // The angle to the x axis in radians, counter-clockwise.
    float getAngle() const { return std::atan2(y, x); }
    // Rotated counter-clockwise by radians around the origin.
    Vec2 rotateByAngle(float radians) const {
        // Both results need the old x and y, so a new vector is built. This turns the opposite way
        // to AffineTransform::rotationClockwise, and takes radians rather than degrees.
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // The tolerance applies to each axis separately and includes its limit, so the accepted area
    // is a square, not a circle.
    bool fuzzyEquals(Vec2 o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    // t is not clamped: 0 gives a, 0.5 the midpoint, and values outside 0 to 1 run past the ends,
    // which lets an overshooting curve work.
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
using Point = Vec2;

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Size {
    float width = 0, height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    // Explicit, so a size is not taken for a position by accident.
    constexpr explicit operator Vec2() const { return {width, height}; }
};

// The edge getters assume a width and height of 0 or more; with a negative width getMaxX is less
// than getMinX, and containsPoint is then false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    // Edges included.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on each side and negates the result. Rectangles that merely share an edge
    // count as intersecting: x from 0 to 2 and x from 2 to 4 do meet.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
};

// x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the x unit vector lands, (c, d) where the y
    // unit vector lands, and (tx, ty) where the origin lands.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation by degrees clockwise (the node convention).
    static AffineTransform rotationClockwise(float degrees);

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only.
    constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Rect apply(const Rect& r) const;
    // No rotation or skew: b and c are zeros, of either sign.
    constexpr bool isAxisAligned() const {
        // Shifting left by one drops the sign bit, so 0.0 and -0.0 both give 0 while other values
        // leave a bit set. A rotation by 0 degrees stores -0.0 in b and still passes.
        return ((std::bit_cast<uint32_t>(b) | std::bit_cast<uint32_t>(c)) << 1) == 0;
    }
    // this applied after `first`: result(p) = this(first(p)).
    constexpr AffineTransform operator*(const AffineTransform& f) const {
        // Order matters: translation(10, 0) * scaling(2, 2) takes (1, 1) to (12, 2), while the
        // reverse product moves first and gives (22, 2).
        return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
                b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
    }
    AffineTransform inverse() const;
    constexpr bool operator==(const AffineTransform&) const = default;
};

}  // namespace eng
