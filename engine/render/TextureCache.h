#pragma once
// The shared textures by key: image files by their full path, other images by the key their
// creator gives. The cache holds one reference to each. Game-loop thread only (preloaded files are
// decoded on the preloader's worker threads, see ImagePreloader.h).

#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/ImagePreloader.h"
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
    // Starts decoding the image file on a worker thread, so that addImage(path) later only has to
    // upload it (it waits for a decode still running). The texture is the same as without. A file
    // missing or cached already is left alone.
    void preloadImage(const std::string& path);
    // Whether the file is queued or decoding for a later addImage.
    bool isPreloading(const std::string& path) const;
    // Drops the preloaded decodes no addImage has taken, waiting for those running.
    void cancelPreloads();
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
    // Also drops the preloads.
    void removeAllTextures();

    // Rebuilds every live texture (cached or not) after the GL context was re-created.
    void reloadAllTextures();

    size_t count() const { return textures_.size(); }

private:
    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::unique_ptr<ImagePreloader> preloader_;  // made by the first preloadImage
};

}  // namespace eng
