/*
 * Finds the pixel size of a PNG at fixed offsets, or of a JPEG by stepping from segment to segment
 * until a frame header. The format name is set as soon as the signature matches, so it can be
 * filled in even when the result is false.
 */
#include "engine/render/ImageHeader.h"

#include <cstring>

namespace eng {

namespace {

unsigned be16(const unsigned char* p) {
    return static_cast<unsigned>(p[0]) << 8 | p[1];
}
unsigned long be32(const unsigned char* p) {
    return static_cast<unsigned long>(be16(p)) << 16 | be16(p + 2);
}

bool png(const unsigned char* d, size_t n, ImageHeader& out) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < 8 || std::memcmp(d, sig, 8) != 0) return false;
    out.format = "PNG";
    if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    out.width = static_cast<long long>(be32(d + 16));
    out.height = static_cast<long long>(be32(d + 20));
    return true;
}

bool jpeg(const unsigned char* d, size_t n, ImageHeader& out) {
    if (n < 3 || d[0] != 0xff || d[1] != 0xd8 || d[2] != 0xff) return false;
    out.format = "JPEG";
    size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xff) return false;
        unsigned char marker = d[i + 1];
        if (marker == 0xff) {  // fill byte
            ++i;
            continue;
        }
        // These markers stand alone, with no length field to skip.
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return false;  // end or scan before any frame header
        size_t segment = be16(d + i + 2);
        // C4, C8 and CC lie in the frame range but do not start a frame.
        bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Marker, length, precision, height and width take 2 + 2 + 1 + 2 + 2 = 9 bytes.
            if (i + 9 > n || segment < 7) return false;
            out.height = be16(d + i + 5);
            out.width = be16(d + i + 7);
            return true;
        }
        if (segment < 2) return false;
        // The length counts its own two bytes but not the marker: 16 at offset 2 leads to offset
        // 20.
        i += 2 + segment;
    }
    return false;
}

}  // namespace

bool readImageHeader(const unsigned char* data, size_t length, ImageHeader& out) {
    out = ImageHeader();
    if (!data) return false;
    return png(data, length, out) || jpeg(data, length, out);
}

}  // namespace eng
