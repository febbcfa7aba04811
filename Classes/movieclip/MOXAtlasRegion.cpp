/*
 * Finds where a picture sits in an atlas and how it is turned, and turns new pixels to match. The
 * signs of the two coordinate differences pick the rotation in moxAtlasRegion. Given that
 * rotation, moxAtlasBlock moves each source pixel to its place in the block.
 */
#include "movieclip/MOXAtlasRegion.h"

#include <algorithm>
#include <cstring>

#include "movieclip/MOXQuad.h"

MOXAtlasRegion moxAtlasRegion(float ua, float va, float ub, float vb, int tw, int th) {
    MOXAtlasRegion r;
    r.x = moxTruncToInt(std::min(ua, ub) * double(tw));
    r.y = moxTruncToInt(std::min(va, vb) * double(th));
    int w = moxTruncToInt((double(ub) - ua) * tw);
    int h = moxTruncToInt((double(vb) - va) * th);
    // Differing signs mean the picture lies on its side, so width and height change places. In a
    // 256 x 256 atlas, ua 0.5, ub 0.25, va 0 and vb 0.5 give w = -64 and h = 128: a picture 128
    // wide and 64 high.
    if (w < 0 && h > 0) {
        r.w = h, r.h = -w, r.rotation = -90;
    } else if (h >= 0) {  // NOLINT(bugprone-branch-clone): a zero-width region is not rotated either
        r.w = w, r.h = h, r.rotation = 0;
    } else if (w > 0) {
        r.w = -h, r.h = w, r.rotation = 90;
    } else if (w == 0) {
        r.w = w, r.h = h, r.rotation = 0;
    } else {
        r.w = -w, r.h = -h, r.rotation = 180;
    }
    return r;
}

std::vector<uint8_t> moxAtlasBlock(const uint8_t* pixels, int iw, int ih, int bpp, int cw, int ch,
                                   int rotation, int* bw, int* bh) {
    cw = std::max(0, std::min(cw, iw));
    ch = std::max(0, std::min(ch, ih));
    const bool turned = rotation == 90 || rotation == -90;
    *bw = turned ? ch : cw;
    *bh = turned ? cw : ch;
    const size_t n = size_t(cw) * size_t(ch);
    std::vector<uint8_t> block(n * 4);
    if (n == 0 || !pixels) return block;
    for (int r = 0; r < ch; ++r) {
        const uint8_t* row = pixels + size_t(r) * iw * bpp;
        for (int c = 0; c < cw; ++c) {
            size_t at;
            switch (rotation) {
                // A 3 x 2 picture makes a block 2 wide and 3 high; its top-left pixel goes to
                // index 1, the block's top-right corner.
                case -90:
                    at = size_t(ch - 1 - r) + size_t(c) * ch;
                    break;
                case 90:
                    at = size_t(r) + size_t(cw - 1 - c) * ch;
                    break;
                case 180:
                    at = n - 1 - (size_t(r) * cw + c);
                    break;
                default:
                    at = size_t(r) * cw + c;
                    break;
            }
            const uint8_t* s = row + size_t(c) * bpp;
            uint8_t* d = &block[at * 4];
            d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = bpp == 4 ? s[3] : 255;
        }
    }
    return block;
}
