#pragma once
// A rectangle of a texture that a sprite shows: where it lies in the texture (in points), whether
// it is stored turned 90 degrees clockwise, and how it sits in the untrimmed picture (offset of
// its centre from the picture's centre, and the picture's original size).

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // Null when the texture is null (or the file cannot be loaded).
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                          Size originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    // In the texture, in points; width and height as shown (not as stored when rotated).
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng
