/*
 * Builds autoreleased records of a texture area, so a caller that keeps a frame must retain it.
 * The shorter forms fill in defaults and end in the full createWithTexture().
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/TextureCache.h"

namespace eng {

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(textureFile), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed picture: no offset, and an original size equal to the rectangle's.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                            Size originalSize) {
    // An image that failed to load ends here as a null frame.
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

}  // namespace eng
