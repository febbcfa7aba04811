/*
 * Passes the file name to the engine's shared texture cache.
 */
#include "storage/TextureUtils.h"

#include "engine/render/render.h"

eng::Texture2D* vexaGetTexture(const std::string& fileName) {
    return eng::TextureCache::getInstance()->addImage(fileName);
}
