#pragma once
// UTF-8 text to code points and back.

#include <string>

namespace eng {

// Code points of a UTF-8 text; a byte that starts no valid sequence becomes U+FFFD.
std::u32string decodeUtf8(const std::string& text);

// The UTF-8 form of code points.
std::string encodeUtf8(const std::u32string& codePoints);

}  // namespace eng
