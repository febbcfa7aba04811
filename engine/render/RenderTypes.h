#pragma once
// Plain data shared by everything that draws: blend functions, the batched vertex and quad, and
// the 4x4 matrix handed to shaders.

#include <GLES2/gl2.h>

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc&) const = default;

    // For textures whose colours are multiplied by their alpha (every texture the engine loads).
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // For straight colours: colour layers, raw textures marked as not premultiplied.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
    static const BlendFunc DISABLE;
};

inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{GL_ONE, GL_ZERO};

// One batched vertex in world (design) coordinates: 20 bytes.
struct V2F_C4B_T2F {
    float x, y;     // position
    Color4B color;  // premultiplied by opacity when the texture is premultiplied
    float u, v;     // texture coordinate, v = 0 at the top row of the texture
};
static_assert(sizeof(V2F_C4B_T2F) == 20);

// One quad, its corners in turn around it (the order GL_QUADS takes); drawn as triangles it is
// (bl, br, tl) and (tr, tl, br). 80 bytes.
struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl, br, tr, tl;
};
static_assert(sizeof(V2F_C4B_T2F_Quad) == 80);

// Column-major 4x4 matrix, the layout glUniformMatrix4fv takes.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 orthographic(float left, float right, float bottom, float top);
    // The 2-D transform as a 4x4 matrix (z passes through).
    static Mat4 fromAffine(const AffineTransform& t);
    // this applied after `first`.
    Mat4 operator*(const Mat4& first) const;
    bool operator==(const Mat4&) const = default;
};

}  // namespace eng
