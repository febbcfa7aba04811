// Painting new pictures, sprites and text into the atlas region of a single-quad clip.
#include <GLES2/gl2.h>

#include <cstdlib>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "movieclip/MOXAtlasRegion.h"
#include "movieclip/MOXMemTextureCache.h"
#include "movieclip/MOXMovieClipStage.h"

namespace {

// Draws the node, placed at the origin with its anchor at its bottom left, into a transparent
// canvas of w x h pixels and reads the canvas back (premultiplied alpha).
eng::RefPtr<eng::Image> drawToImage(eng::Node* node, int w, int h) {
    // An empty canvas gives null, which the callers treat as nothing to paint.
    if (w <= 0 || h <= 0) return nullptr;
    eng::RenderTexture* canvas = eng::RenderTexture::create(w, h);
    if (!canvas) return nullptr;
    // The node belongs to the caller, so its position and anchor are put back after drawing. Its
    // scale is left alone: the callers set it beforehand to decide how much of the canvas the node
    // fills.
    const eng::Vec2 position = node->getPosition();
    const eng::Vec2 anchor = node->getAnchorPoint();
    node->setPosition(eng::Vec2(0, 0));
    node->setAnchorPoint(eng::Vec2(0, 0));
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->drawNode(node);
    canvas->end();
    node->setPosition(position);
    node->setAnchorPoint(anchor);
    return eng::RefPtr<eng::Image>(canvas->readImage());
}

// Works in place on RGBA bytes, adding 127 so that the division rounds to the nearest value. A
// channel of 200 under alpha 128 becomes (25600 + 127) / 255 = 100.
void premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (int k = 0; k < 3; ++k) rgba[i + k] = static_cast<uint8_t>((rgba[i + k] * a + 127) / 255);
    }
}

}  // namespace

// Finds the pixel rectangle of a clip from the texture coordinates of its quad. Vertices 0 and 3
// are opposite corners, so their two coordinates span the whole region. On false the outputs are
// not written, so callers must test the result before reading them.
bool MOXMovieClipStage::regionOf(const std::string& clipName, int* x, int* y, int* w, int* h,
                                 int* rotation) const {
    MOXMovieClip* clip = getMovieClipByName(clipName);
    // Only a clip of exactly one frame with one item has a single region that can be painted. The
    // frame count is tested first, so frame 0 is asked for only when it exists.
    if (!clip || !texture_ || clip->getFrameCount() != 1 || clip->getItemCount(0) != 1) return false;
    const _moxV3F_C4B2_T2F_Quad* q = clip->getQuad(0, 0);
    const MOXAtlasRegion r = moxAtlasRegion(q->v[0].u, q->v[0].v, q->v[3].u, q->v[3].v,
                                            texture_->getPixelsWide(), texture_->getPixelsHigh());
    *x = r.x, *y = r.y, *w = r.w, *h = r.h, *rotation = r.rotation;
    return true;
}

// Copies the shared atlas into a texture of the stage's own, read back through a framebuffer so
// that every texel keeps its exact value.
bool MOXMovieClipStage::makeTexturePrivate() {
    const int tw = texture_->getPixelsWide(), th = texture_->getPixelsHigh();
    std::vector<uint8_t> pixels(size_t(tw) * th * 4);
    // The framebuffer bound on entry is restored below, before the failure return, so that drawing
    // in progress keeps its target either way.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->getName(), 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // Rows without padding fill the buffer of tw * th * 4 bytes exactly. An alignment of 8 set
        // elsewhere would pad the rows of an odd width and run past its end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    if (!ok) {
        eng::log("MOVIECLIP: %s: the atlas cannot be copied", key_.c_str());
        return false;
    }
    // glReadPixels gives rows from the bottom of the framebuffer, which are the texture's first
    // rows: the order the texture was uploaded in.
    eng::RefPtr<eng::Texture2D> copy = eng::Texture2D::create();
    if (!copy->initWithData(pixels.data(), eng::Texture2D::PixelFormat::RGBA8888, tw, th,
                            texture_->hasPremultipliedAlpha()))
        return false;
    // The old texture is let go only once the copy exists, so a failure above leaves the stage
    // with the atlas it had. The call also clears texture_, which is why the copy is assigned
    // after it.
    releaseTexture();
    texture_ = copy;
    textureShared_ = false;
    textureFromMemCache_ = false;
    return true;
}

// The other overloads turn their input into an image and end here. The picture is fitted to the
// region, turned into the atlas's orientation and alpha convention, then uploaded over the old
// texels.
void MOXMovieClipStage::replaceMovieClip(const std::string& clipName, eng::Image* image) {
    int x, y, w, h, rotation;
    if (!image || !regionOf(clipName, &x, &y, &w, &h, &rotation) || w <= 0 || h <= 0) return;
    eng::RefPtr<eng::Image> picture(image);
    // A difference of one pixel in either direction is accepted without rescaling, which keeps the
    // texels sharp. Anything larger is redrawn at the region's size: a 128 x 32 picture for a 64 x
    // 64 region gets the scales 0.5 and 2.
    if (std::abs(image->getWidth() - w) > 1 || std::abs(image->getHeight() - h) > 1) {
        eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithImage(image);
        eng::Sprite* sprite = texture ? eng::Sprite::createWithTexture(texture) : nullptr;
        if (!sprite) return;
        sprite->setScaleX(float(w) / image->getWidth());
        sprite->setScaleY(float(h) / image->getHeight());
        picture = drawToImage(sprite, w, h);
        if (!picture) return;
    }
    // After the one-pixel tolerance the picture may be larger or smaller than the region. A 65 x
    // 63 picture for a 64 x 64 region is cut to 64 x 63, and the last row keeps its old texels.
    const int cw = std::min(picture->getWidth(), w), ch = std::min(picture->getHeight(), h);
    int bw = 0, bh = 0;
    std::vector<uint8_t> block = moxAtlasBlock(picture->getData(), picture->getWidth(), picture->getHeight(),
                                               picture->getBytesPerPixel(), cw, ch, rotation, &bw, &bh);
    if (bw <= 0 || bh <= 0) return;
    if (x < 0 || y < 0 || x + bw > texture_->getPixelsWide() || y + bh > texture_->getPixelsHigh()) {
        eng::log("MOVIECLIP: %s: clip %s lies outside its atlas", key_.c_str(), clipName.c_str());
        return;
    }
    // Keep the atlas's own alpha convention.
    const bool premultiplied = texture_->hasPremultipliedAlpha();
    if (premultiplied && !picture->isPremultipliedAlpha()) premultiply(block);
    if (!premultiplied && picture->isPremultipliedAlpha()) {
        // Undoes the multiplication with rounding: 100 under alpha 128 becomes (25500 + 64) / 128
        // = 199. Alpha 0 would divide by zero and has no colour to recover, and 255 changes
        // nothing. The cap catches a channel brighter than its alpha, such as 130 under 128, which
        // would give 259.
        for (size_t i = 0; i + 3 < block.size(); i += 4) {
            const unsigned a = block[i + 3];
            if (a == 0 || a == 255) continue;
            for (int k = 0; k < 3; ++k)
                block[i + k] = static_cast<uint8_t>(std::min(255u, (block[i + k] * 255 + a / 2) / a));
        }
    }
    // Painting a shared atlas would change every other user of it, so the stage first gets its own
    // copy. This waits until all checks have passed, because the copy is costly; later calls find
    // textureShared_ false and skip it.
    if (textureShared_ && !makeTexturePrivate()) return;
    // The format must be read after the copy above, since the copy is RGBA8888 whatever the shared
    // atlas was. Packing four bytes to three works in place because the write offset never passes
    // the read offset: pixel 2 is read from 8 and written to 6.
    if (texture_->getPixelFormat() == eng::Texture2D::PixelFormat::RGB888) {
        for (size_t i = 0, o = 0; i < block.size(); i += 4, o += 3) {
            block[o] = block[i], block[o + 1] = block[i + 1], block[o + 2] = block[i + 2];
        }
        block.resize(size_t(bw) * bh * 3);
    }
    texture_->updateWithData(block.data(), x, y, bw, bh);
}

void MOXMovieClipStage::replaceMovieClip(const std::string& clipName, const std::string& imagePath) {
    eng::RefPtr<eng::Image> image = eng::Image::create();
    if (image->initWithImageFile(imagePath)) replaceMovieClip(clipName, image.get());
}

// The sprite is drawn at its content size with fractions cut off, and the image overload then fits
// the result to the region.
void MOXMovieClipStage::replaceMovieClip(const std::string& clipName, eng::Sprite* sprite) {
    if (!sprite) return;
    const eng::Size size = sprite->getContentSize();
    eng::RefPtr<eng::Image> image =
        drawToImage(sprite, static_cast<int>(size.width), static_cast<int>(size.height));
    if (image) replaceMovieClip(clipName, image.get());
}

void MOXMovieClipStage::replaceMovieClip(const std::string& clipName, const std::string& text,
                                         const std::string& fontName, int fontSize,
                                         const eng::Color3B& color) {
    int x, y, w, h, rotation;
    if (!regionOf(clipName, &x, &y, &w, &h, &rotation) || w <= 0 || h <= 0) return;
    eng::LabelTTF* label = eng::LabelTTF::create(text, fontName, static_cast<float>(fontSize),
                                                 eng::Size(float(w), float(h)), eng::TextHAlignment::LEFT);
    if (!label) return;
    label->setColor(color);
    const eng::Size size = label->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    // The label's content size can differ from the box asked for, so it is stretched to fill the
    // region: 60 x 40 in a region of 120 x 40 gets the scales 2 and 1. The image then already has
    // the region's size and is not rescaled again.
    label->setScaleX(w / size.width);
    label->setScaleY(h / size.height);
    eng::RefPtr<eng::Image> image = drawToImage(label, w, h);
    if (image) replaceMovieClip(clipName, image.get());
}
