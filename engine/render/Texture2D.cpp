/*
 * Creates GL textures from images or raw pixels and rebuilds them after their context is gone.
 * Both init functions record size and format, then upload() makes the GL name if there is none yet
 * and fills it. Each live texture registers itself in one set, which reloadAll() walks. reload()
 * tries the file, then the kept image, and finally uploads zeros at the recorded size.
 */
#include "engine/render/Texture2D.h"

#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"

namespace eng {

namespace {

std::unordered_set<Texture2D*>& liveTextures() {
    static std::unordered_set<Texture2D*> textures;
    return textures;
}

std::vector<unsigned char> premultiplied(const Image* image) {
    std::vector<unsigned char> px(image->getData(), image->getData() + image->getDataLen());
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned a = px[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100.
        for (int k = 0; k < 3; ++k) px[i + k] = static_cast<unsigned char>((px[i + k] * a + 127) / 255);
    }
    return px;
}

}  // namespace

Texture2D::Texture2D() {
    liveTextures().insert(this);
}

Texture2D::~Texture2D() {
    liveTextures().erase(this);
    if (name_) GLStateCache::deleteTexture(name_);
}

Texture2D* Texture2D::create() {
    auto* t = new Texture2D();
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithImage(Image* image) {
    auto* t = new Texture2D();
    if (!t->initWithImage(image)) {
        // Not yet autoreleased, so it is deleted directly.
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Texture2D::upload(const void* data) {
    if (!name_) glGenTextures(1, &name_);
    GLStateCache::bindTexture2D(name_);
    // Rows are packed tightly: an RGB row 3 pixels wide has 9 bytes, where the default alignment
    // of 4 would step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum filter = antiAlias_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLenum fmt = format_ == PixelFormat::RGBA8888 ? GL_RGBA : GL_RGB;
    std::vector<unsigned char> zeros;
    // glTexImage2D() with a null pointer leaves the texels undefined, so zeros are sent instead.
    if (!data) {
        zeros.assign(static_cast<size_t>(width_) * height_ * (format_ == PixelFormat::RGBA8888 ? 4 : 3), 0);
        data = zeros.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, fmt, width_, height_, 0, fmt, GL_UNSIGNED_BYTE, data);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        log("TEXTURE: cannot create %dx%d texture (GL error 0x%x)", width_, height_, err);
        return false;
    }
    return true;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    width_ = image->getWidth();
    height_ = image->getHeight();
    format_ = image->hasAlpha() ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    premultiplied_ = true;
    // Kept as the source for reload() when there is no file to read.
    image_ = image;
    if (image->hasAlpha() && !image->isPremultipliedAlpha()) {
        std::vector<unsigned char> px = premultiplied(image);
        return upload(px.data());
    }
    return upload(image->getData());
}

bool Texture2D::initWithData(const void* data, PixelFormat format, int width, int height,
                             bool premultipliedAlpha) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    format_ = format;
    premultiplied_ = premultipliedAlpha;
    // No copy of raw data is kept, so without a file path reload() brings such a texture back as
    // zeros.
    image_ = nullptr;
    return upload(data);
}

bool Texture2D::updateWithData(const void* data, int x, int y, int width, int height) {
    // The rectangle must lie wholly inside the texture, with pixels in the texture's own format,
    // as no conversion is done.
    if (!name_ || !data || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ ||
        y + height > height_)
        return false;
    GLStateCache::bindTexture2D(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum fmt = format_ == PixelFormat::RGBA8888 ? GL_RGBA : GL_RGB;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, fmt, GL_UNSIGNED_BYTE, data);
    return true;
}

void Texture2D::setAntiAliasTexParameters() {
    // Remembered even before a GL texture exists; upload() applies it then and on each reload.
    antiAlias_ = true;
    if (!name_) return;
    GLStateCache::bindTexture2D(name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Texture2D::setAliasTexParameters() {
    antiAlias_ = false;
    if (!name_) return;
    GLStateCache::bindTexture2D(name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

bool Texture2D::reload() {
    // Dropped without glDeleteTextures(): the old context's name could by now belong to a texture
    // made in the new one.
    name_ = 0;
    if (!reloadPath_.empty()) {
        Image* image = Image::create();
        if (image->initWithImageFile(reloadPath_)) {
            image->premultiplyAlpha();  // in place, not in a copy
            const bool ok = initWithImage(image);
            image_ = nullptr;  // the file is the source; no need to keep the pixels
            image->releaseData();
            if (ok) return true;
        }
    }
    if (image_) {
        // Holds the image while initWithImage() assigns image_ again.
        RefPtr<Image> keep = image_;
        return initWithImage(keep.get());
    }
    return upload(nullptr);
}

void Texture2D::reloadAll() {
    // The set must not change during this loop, so reload() must not create or destroy a
    // Texture2D.
    for (Texture2D* t : liveTextures()) t->reload();
}

}  // namespace eng
