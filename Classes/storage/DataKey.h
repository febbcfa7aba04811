#pragma once
// The data key: the build's one key for every encrypted data file (configuration, ".bin" tables,
// account file). Set at configure time by the CMake cache variable GLYPHFALL_DATA_KEY.

#include <cstdint>

namespace oak {

// Length of the data key text. Only its first 16 bytes are key material.
inline constexpr uint32_t kDataKeyLength = 27;

// The data key, kDataKeyLength printable characters and a terminating zero. Valid for the process.
const char* dataKey();

}  // namespace oak
