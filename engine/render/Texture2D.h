#pragma once
// A GL texture of 8-bit RGBA or RGB pixels. Textures made from decoded images hold premultiplied
// alpha (hasPremultipliedAlpha()), the form the engine's sprites blend with. Every live texture
// remembers how to rebuild itself (its file, its image, or empty storage of its size), so
// reloadAll() restores them after the GL context was re-created.

#include <GLES2/gl2.h>

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace eng {

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888, RGB888 };

    static Texture2D* create();
    // Null when the image is null or empty.
    static Texture2D* createWithImage(Image* image);
    ~Texture2D() override;

    // RGBA images that are not premultiplied yet are premultiplied on the way up; the image
    // is kept (retained) for reloads.
    bool initWithImage(Image* image);
    // Copies rows-from-the-top pixel data (null gives transparent storage). Not reloaded with
    // contents: a reload gives it back transparent.
    bool initWithData(const void* data, PixelFormat format, int width, int height,
                      bool premultipliedAlpha = true);
    // Writes width x height pixels of the texture's own format at (x, y), rows from the top,
    // colours premultiplied when hasPremultipliedAlpha() (Image::premultiplyAlpha gives that
    // form). False for a region that does not lie inside the texture.
    bool updateWithData(const void* data, int x, int y, int width, int height);

    GLuint getName() const { return name_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // In points (the engine's content scale factor is 1).
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // The texture coordinates of the right and top edges; 1 (textures are not padded).
    float getMaxS() const { return 1.f; }
    float getMaxT() const { return 1.f; }

    // Linear (default) or nearest filtering.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    // Where a reload reads from: the path of a file texture (the texture cache sets it).
    void setReloadPath(const std::string& fullPath) {
        reloadPath_ = fullPath;
        image_ = nullptr;
    }

    // Rebuilds the GL texture (the old name belonged to a lost context and is dropped).
    bool reload();
    static void reloadAll();

private:
    Texture2D();
    bool upload(const void* data);

    GLuint name_ = 0;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultiplied_ = false;
    bool antiAlias_ = true;
    RefPtr<Image> image_;
    std::string reloadPath_;
};

}  // namespace eng
