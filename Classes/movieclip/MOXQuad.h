#pragma once
// The in-memory quad of the movie-clip library, byte for byte the full quad of the animation
// file: four vertices of 28 bytes, drawn as the triangles (0, 1, 2) and (3, 2, 1).

#include <cmath>
#include <cstdint>
#include <limits>

struct _moxC4B {
    uint8_t r, g, b, a;
    bool operator==(const _moxC4B&) const = default;
};

// 28 bytes: position, multiply colour, add colour, texture coordinate.
struct _moxV3F_C4B2_T2F {
    float x, y, z;
    _moxC4B mcolor;
    _moxC4B acolor;
    float u, v;
};
static_assert(sizeof(_moxV3F_C4B2_T2F) == 28);

// 112 bytes. Vertices 0 and 3 are opposite corners; 0 -> 2 is the width side.
struct _moxV3F_C4B2_T2F_Quad {
    _moxV3F_C4B2_T2F v[4];
};
static_assert(sizeof(_moxV3F_C4B2_T2F_Quad) == 112);

inline constexpr int MOX_FULL_QUAD_BYTES = 112;
inline constexpr int MOX_COMPACT_QUAD_BYTES = 56;

// Truncates toward zero into the int range; NaN gives 0 (a plain cast would be undefined).
inline int moxTruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
