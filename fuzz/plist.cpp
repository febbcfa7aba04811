// Fuzzes the property-list reader (sprite sheets, particle descriptions) and the number lists
// of sprite-frame rectangles with arbitrary text.
#include <cstdint>
#include <string>

#include "engine/scene/Plist.h"

namespace {
size_t walk(const eng::PlistValue& v, int depth) {
    size_t n = 1;
    for (const auto& [key, child] : v.dict) n += walk(child, depth + 1) + key.size();
    for (const auto& child : v.array) n += walk(child, depth + 1);
    (void)v.asString();
    (void)v.asNumber();
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::PlistValue root;
    std::string error;
    if (eng::parsePlist(reinterpret_cast<const char*>(data), size, root, error)) walk(root, 0);
    float numbers[4];
    eng::parsePlistNumbers(std::string(reinterpret_cast<const char*>(data), size), numbers, 4);
    return 0;
}
