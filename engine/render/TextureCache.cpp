/*
 * Turns image paths and caller-chosen keys into shared textures, held in one map from key to
 * texture. A file request goes from path lookup to the map, then to pixels the preloader decoded
 * earlier or to a decode on the spot, and ends with an upload and a new map entry. Lookups and
 * removals work on the same map. The preloader does not exist until something is preloaded, so the
 * methods that use it test for null first.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/core/core.h"

namespace eng {

namespace {
TextureCache* instance = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!instance) instance = new TextureCache();
    return instance;
}

void TextureCache::reset() {
    // Textures that others still retain outlive the cache; it gives up only its own references.
    delete instance;
    instance = nullptr;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("TEXTURE: %s: no such file", path.c_str());
        return nullptr;
    }
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second.get();
    Image* image = Image::create();
    ImagePreloader::Pixels preloaded;
    // A taken result without a positive width does not count as decoded, so the file is then read
    // here.
    bool decoded = preloader_ && preloader_->take(full, preloaded) && preloaded.width > 0 &&
                   image->initWithRawData(std::move(preloaded.data), preloaded.width, preloaded.height,
                                          preloaded.hasAlpha, true);
    // Files the preloader does not decode (or that fail there) go the usual way, which logs why.
    if (!decoded && !image->initWithImageFile(full)) return nullptr;
    // The decoded pixels are this function's alone: premultiplied in place (no copy) and freed
    // as soon as the texture has them, not when the frame's autorelease pool drains.
    image->premultiplyAlpha();
    Texture2D* texture = Texture2D::createWithImage(image);
    // Comes before the null check so that the pixels are freed when the upload failed, too.
    image->releaseData();
    if (!texture) return nullptr;
    // Moves the reload source from the image, whose pixels are gone by now, to the file, and drops
    // the texture's reference to the image.
    texture->setReloadPath(full);
    textures_[full] = texture;
    return texture;
}

void TextureCache::preloadImage(const std::string& path) {
    std::string full = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty() || textures_.count(full)) return;
    if (!preloader_) preloader_ = std::make_unique<ImagePreloader>();
    preloader_->add(full);
}

bool TextureCache::isPreloading(const std::string& path) const {
    if (!preloader_ || path.empty()) return false;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return !full.empty() && preloader_->has(full);
}

void TextureCache::cancelPreloads() {
    if (preloader_) preloader_->cancel();
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    auto it = textures_.find(key);
    // An existing entry wins and the image passed in is ignored; to replace a texture, remove its
    // key first.
    if (it != textures_.end()) return it->second.get();
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) return nullptr;
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    // The key is tried as given first, so a key chosen by a creator takes precedence over a file
    // name that resolves to another entry.
    if (it != textures_.end()) return it->second.get();
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    if (full.empty()) return nullptr;
    it = textures_.find(full);
    return it == textures_.end() ? nullptr : it->second.get();
}

std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    for (const auto& [key, t] : textures_)
        if (t.get() == texture) return key;
    return {};
}

void TextureCache::removeTexture(Texture2D* texture) {
    // Goes through the whole map because one texture may be cached under several keys. The pointer
    // is only compared, so an erase that destroys the texture does not disturb the rest of the
    // loop.
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key)) return;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    if (!full.empty()) textures_.erase(full);
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference, so erasing that entry destroys the texture.
    for (auto it = textures_.begin(); it != textures_.end();)
        it = it->second->getReferenceCount() == 1 ? textures_.erase(it) : std::next(it);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    cancelPreloads();
}

void TextureCache::reloadAllTextures() {
    Texture2D::reloadAll();
}

}  // namespace eng
