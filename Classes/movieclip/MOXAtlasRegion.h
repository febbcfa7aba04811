#pragma once
// Where a single-quad clip's picture lies in the atlas and how it is turned, and the pixel
// block that paints a new picture there upright. Pure functions, no GL.

#include <cstdint>
#include <vector>

struct MOXAtlasRegion {
    int x = 0, y = 0;  // top-left texel of the region
    int w = 0, h = 0;  // size as the picture is seen
    int rotation = 0;  // 0, -90, 90 or 180 degrees: how the picture is stored
};

// From the texture coordinates of vertex 0 (ua, va) and vertex 3 (ub, vb) of an atlas of
// tw x th texels.
MOXAtlasRegion moxAtlasRegion(float ua, float va, float ub, float vb, int tw, int th);

// RGBA pixels to write for a picture of iw x ih pixels (bpp 4 or 3, rows from the top),
// clipped to cw x ch and turned for the region's rotation; *bw x *bh is the block's size.
std::vector<uint8_t> moxAtlasBlock(const uint8_t* pixels, int iw, int ih, int bpp, int cw, int ch,
                                   int rotation, int* bw, int* bh);
