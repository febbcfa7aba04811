#include "engine/render/ImageHeader.h"

#include <cstring>

namespace eng {

namespace {

unsigned be16(const unsigned char* p) {
    return static_cast<unsigned>(p[0]) << 8 | p[1];
}
unsigned le16(const unsigned char* p) {
    return static_cast<unsigned>(p[1]) << 8 | p[0];
}
unsigned long be32(const unsigned char* p) {
    return static_cast<unsigned long>(be16(p)) << 16 | be16(p + 2);
}
unsigned long le32(const unsigned char* p) {
    return static_cast<unsigned long>(le16(p + 2)) << 16 | le16(p);
}
unsigned long le24(const unsigned char* p) {
    return static_cast<unsigned long>(p[2]) << 16 | le16(p);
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
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return false;  // end or scan before any frame header
        size_t segment = be16(d + i + 2);
        bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (i + 9 > n || segment < 7) return false;
            out.height = be16(d + i + 5);
            out.width = be16(d + i + 7);
            return true;
        }
        if (segment < 2) return false;
        i += 2 + segment;
    }
    return false;
}

bool webp(const unsigned char* d, size_t n, ImageHeader& out) {
    if (n < 16 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WEBP", 4) != 0) return false;
    out.format = "WebP";
    if (n >= 30 && std::memcmp(d + 12, "VP8 ", 4) == 0) {
        if (d[23] != 0x9d || d[24] != 0x01 || d[25] != 0x2a) return false;
        out.width = le16(d + 26) & 0x3fff;
        out.height = le16(d + 28) & 0x3fff;
        return true;
    }
    if (n >= 25 && std::memcmp(d + 12, "VP8L", 4) == 0) {
        if (d[20] != 0x2f) return false;
        unsigned long bits = le32(d + 21);
        out.width = static_cast<long long>(bits & 0x3fff) + 1;
        out.height = static_cast<long long>((bits >> 14) & 0x3fff) + 1;
        return true;
    }
    if (n >= 30 && std::memcmp(d + 12, "VP8X", 4) == 0) {
        out.width = static_cast<long long>(le24(d + 24)) + 1;
        out.height = static_cast<long long>(le24(d + 27)) + 1;
        return true;
    }
    return false;
}

// The first directory's ImageWidth (256) and ImageLength (257).
bool tiff(const unsigned char* d, size_t n, ImageHeader& out) {
    if (n < 8) return false;
    bool little = std::memcmp(d, "II*\0", 4) == 0;
    if (!little && std::memcmp(d, "MM\0*", 4) != 0) return false;
    out.format = "TIFF";
    auto u16 = [&](size_t at) { return little ? le16(d + at) : be16(d + at); };
    auto u32 = [&](size_t at) { return little ? le32(d + at) : be32(d + at); };
    unsigned long ifd = u32(4);
    if (ifd > n || n - ifd < 2) return false;
    unsigned count = u16(ifd);
    long long width = -1, height = -1;
    for (unsigned k = 0; k < count; ++k) {
        size_t at = ifd + 2 + static_cast<size_t>(k) * 12;
        if (at + 12 > n) return false;
        unsigned tag = u16(at), type = u16(at + 2);
        if (tag != 256 && tag != 257) continue;
        long long value = type == 3   ? static_cast<long long>(u16(at + 8))
                          : type == 4 ? static_cast<long long>(u32(at + 8))
                                      : -1;
        (tag == 256 ? width : height) = value;
    }
    if (width < 0 || height < 0) return false;
    out.width = width;
    out.height = height;
    return true;
}

}  // namespace

bool readImageHeader(const unsigned char* data, size_t length, ImageHeader& out) {
    out = ImageHeader();
    if (!data) return false;
    return png(data, length, out) || jpeg(data, length, out) || webp(data, length, out) ||
           tiff(data, length, out);
}

}  // namespace eng
