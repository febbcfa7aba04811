/*
 * Builds and multiplies the column-major matrices that take design coordinates to clip space;
 * element (row, col) sits at m[col * 4 + row].
 */
#include "engine/render/RenderTypes.h"

namespace eng {

Mat4 Mat4::orthographic(float left, float right, float bottom, float top) {
    Mat4 r;
    r.m[0] = 2.f / (right - left);
    r.m[5] = 2.f / (top - bottom);
    r.m[10] = -1.f;
    // With left 0 and right 800 the scale is 2/800 and this offset -1, so x = 800 lands at 1.
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    return r;
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0] = t.a;
    r.m[1] = t.b;
    r.m[4] = t.c;
    r.m[5] = t.d;
    r.m[12] = t.tx;
    r.m[13] = t.ty;
    return r;
}

Mat4 Mat4::operator*(const Mat4& first) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * first.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    return r;
}

}  // namespace eng
