#pragma once
// Texture lookup by image file name.

#include <string>

namespace eng {
class Texture2D;
}

// The texture of the image file from the engine's texture cache, loaded through the search paths on
// first use. Owned by the cache; null (logged by the cache) when the file is missing or unreadable.
eng::Texture2D* vexaGetTexture(const std::string& fileName);
