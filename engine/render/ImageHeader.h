#pragma once
// Reads a picture's dimensions from its header, without decoding it, for the formats Image
// decodes: PNG and JPEG. A quick look only: the decoders check the size they decode themselves.

#include <cstddef>
#include <string>

namespace eng {

struct ImageHeader {
    const char* format = "";  // "PNG", "JPEG"
    long long width = 0;
    long long height = 0;
};

// False when the data is none of the formats above or its header is cut short or has no size.
bool readImageHeader(const unsigned char* data, size_t length, ImageHeader& out);

}  // namespace eng
