/*
 * Decodes embedded pictures into textures and shares each one by key. One map leads from key to
 * texture and the other from texture back to key, so releaseTexture can find the entry from the
 * pointer alone. Both maps are filled and emptied together.
 */
#include "movieclip/MOXMemTextureCache.h"

#include <algorithm>
#include <cctype>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

std::map<std::string, MOXMemTextureCache::Entry> MOXMemTextureCache::m_TextureMap;
std::map<eng::Texture2D*, std::string> MOXMemTextureCache::m_KeyMap;

namespace {

eng::Image::Format formatForName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Matches anywhere in the name, in the order tested below, so "a.png.jpg" counts as PNG.
    auto has = [&](const char* ext) { return name.find(ext) != std::string::npos; };
    if (has(".png")) return eng::Image::Format::PNG;
    if (has(".jpg") || has(".jpeg")) return eng::Image::Format::JPG;
    if (has(".tif")) return eng::Image::Format::TIFF;
    if (has(".webp")) return eng::Image::Format::WEBP;
    return eng::Image::Format::UNKNOWN;
}

}  // namespace

eng::Texture2D* MOXMemTextureCache::takeTexture(const unsigned char* bytes, int len, const std::string& name,
                                                const std::string& base) {
    const std::string key = base + "@" + name;
    auto it = m_TextureMap.find(key);
    if (it != m_TextureMap.end()) {
        it->second.texture->retain();
        // Counts only the references handed out here. The texture's own count may include other
        // holders, so it could not tell when the entry has to go.
        ++it->second.takes;
        return it->second.texture;
    }
    if (!bytes || len <= 0) return nullptr;
    eng::RefPtr<eng::Image> image = eng::Image::create();
    if (!image || !image->initWithImageData(bytes, static_cast<size_t>(len), formatForName(name)))
        return nullptr;
    // Premultiplied like every engine texture; the texture keeps the image for context reloads.
    eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithImage(image.get());
    if (!texture) return nullptr;
    eng::Texture2D* t = texture.get();
    // This is the caller's reference; without it the texture would die with the RefPtr on return.
    t->retain();
    m_TextureMap[key] = {t, 1};
    m_KeyMap[t] = key;
    return t;
}

void MOXMemTextureCache::releaseTexture(eng::Texture2D* texture) {
    if (!texture) return;
    auto k = m_KeyMap.find(texture);
    if (k != m_KeyMap.end()) {
        auto it = m_TextureMap.find(k->second);
        if (it != m_TextureMap.end() && --it->second.takes <= 0) {
            m_TextureMap.erase(it);
            m_KeyMap.erase(k);
        }
    }
    // Comes after the maps are updated, because this release may destroy the texture.
    texture->release();
}

eng::Texture2D* MOXMemTextureCache::findTexture(const std::string& key) {
    auto it = m_TextureMap.find(key);
    return it == m_TextureMap.end() ? nullptr : it->second.texture;
}
