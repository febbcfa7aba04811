#pragma once
// The shared textures by key: image files by their full path, other images by the key their
// creator gives. The cache holds one reference to each. Game-loop thread only.

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

class TextureCache {
public:
    static TextureCache* getInstance();
    // Destroys the cache and drops what it holds (tests, shutdown); the next getInstance() makes
    // an empty one.
    static void reset();

    // The texture of an image file, loaded on first use through the search paths. Null (logged)
    // when the file is missing or cannot be decoded.
    Texture2D* addImage(const std::string& path);
    // The texture under key if cached, else a new one made from image and cached under key.
    // Null when the image is null or empty.
    Texture2D* addImage(Image* image, const std::string& key);
    // The cached texture under key (also tried as a file name resolved to its full path), or null.
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key under which the texture is cached, or empty.
    std::string getKeyForTexture(const Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();

    // Rebuilds every live texture (cached or not) after the GL context was re-created.
    void reloadAllTextures();

    size_t count() const { return textures_.size(); }

private:
    std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace eng
