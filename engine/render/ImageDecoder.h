#pragma once
// The one picture decoder: PNG and JPEG, told apart by their signature, read with libpng and
// libjpeg directly. Every other format (WebP, TIFF, GIF, BMP, SVG, ...) is refused. The size limits
// are handed to the libraries before they allocate: libpng's user limits, and libjpeg's header
// dimensions checked before jpeg_start_decompress, so the size that is checked is the size that is
// decoded.
//
// The pixels are those SDL_image gave for the same files, converted as Image did: 8 bits a
// component, rows from the top, RGBA when the picture has alpha (an alpha channel, or a tRNS chunk
// that makes something transparent), else RGB. Grey becomes RGB, palettes are expanded, 16-bit
// components are cut to 8. Callable from any thread: no state is shared between decodes.

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct DecodedPicture {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
};

enum class PictureFormat { NONE, PNG, JPEG };

// PNG or JPEG by the first bytes, else NONE.
PictureFormat pictureFormatOf(const unsigned char* data, size_t length);

enum class DecodeStatus {
    OK,
    REFUSED,  // beyond the limits, or a format that is not decoded
    FAILED,   // damaged or cut short
};

// Decodes `data` within `maxSide` pixels a side and `maxPixels` in all. On REFUSED or FAILED `out`
// is left empty and `why` says why in a few words ("PNG picture of 9000x1 pixels is beyond ...").
DecodeStatus decodePicture(const unsigned char* data, size_t length, long long maxSide, long long maxPixels,
                           DecodedPicture& out, std::string& why);

}  // namespace eng
