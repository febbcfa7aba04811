#pragma once
// A textured rectangle: a whole texture, a rectangle of one, or a sprite frame of a sheet.
// Its content size is the untrimmed size of what it shows; flips mirror the picture in place.
// Colour and opacity (the node's displayed ones) tint it. Sprites that follow each other in the
// drawing order and share texture, program and blend function are drawn in one call.

#include <string>

#include "engine/render/GLProgram.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    // An empty sprite (no texture, draws nothing until it gets one).
    ENG_CREATE_FUNC(Sprite)
    // From an image file through the texture cache; null (logged) when it does not load.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // Null for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the shared sprite-frame cache; null (logged) when absent.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    // The designated initialiser; a null texture gives an empty sprite.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect) {
        return initWithTexture(texture, rect, false);
    }
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // A sprite without a texture rectangle takes the whole texture; else the rectangle stays.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    Vec2 getOffsetPosition() const { return offsetPosition_; }

    // Shows the frame (its texture, rectangle, offset and size). A null frame is ignored.
    virtual void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    void setSpriteFrame(const std::string& name);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // What the sprite shows now, as a frame (the one last set, or a new one of its rectangle).
    SpriteFrame* displayFrame();
    SpriteFrame* getSpriteFrame() { return displayFrame(); }

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlippedX(bool flip) { setFlipX(flip); }
    void setFlippedY(bool flip) { setFlipY(flip); }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Null restores the standard "ShaderPositionTextureColor" program.
    virtual void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const { return program_.get(); }

    // Final: the scene walk draws a childless sprite without calling it (Node::visit).
    void draw(Renderer* renderer, const AffineTransform& worldTransform) final;
    // The walk's visit of a sprite without children (Node::visit).
    inline void visitLeaf(Renderer* renderer, const AffineTransform& parentWorld, bool parentChanged);

    // The quad in the sprite's own space (positions) with its texture coordinates.
    const V2F_C4B_T2F_Quad& getQuad() const { return quad_; }

protected:
    Sprite() { drawsAsSprite_ = true; }
    void updatePositions();
    void updateTexCoords();
    // The vertices' colour: kept while the node's colour and opacity and the texture's kind of
    // alpha stay, made each time under a cascading parent. Needs a texture.
    Color4B vertexColor() {
        if (parentCascades()) [[unlikely]]
            return cascadedVertexColor();
        if (colorDirty_ || texture_->hasPremultipliedAlpha() != colorPremultiplied_) [[unlikely]]
            refreshVertexColor();
        return vertexColor_;
    }
    Color4B cascadedVertexColor() const;
    void refreshVertexColor();
    // The quad's corners under t, as t.apply gives them, into the batch's room q.
    static inline void putQuad(V2F_C4B_T2F_Quad* q, const V2F_C4B_T2F_Quad& quad, const AffineTransform& t,
                               Color4B color);
    static void putTurnedQuad(V2F_C4B_T2F_Quad* q, const V2F_C4B_T2F_Quad& quad, const AffineTransform& t,
                              Color4B color);

    RefPtr<Texture2D> texture_;
    RefPtr<GLProgram> program_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rectRotated_ = false;
    bool hasRect_ = false;
    Vec2 unflippedOffset_;
    Vec2 offsetPosition_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    V2F_C4B_T2F_Quad quad_{};
    Color4B vertexColor_;
    bool colorPremultiplied_ = false;
};

// The colour of a node's vertices: its displayed colour and opacity, multiplied through when the
// texture holds premultiplied alpha.
inline Color4B vertexColorOf(const Node* node, bool premultiplied) {
    const Color3B c = node->getDisplayedColor();
    const uint8_t a = node->getDisplayedOpacity();
    if (!premultiplied || a == 255) return Color4B(c, a);
    return Color4B(static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                   static_cast<uint8_t>(c.b * a / 255), a);
}

// quad_ is the rectangle x1..x2 by y1..y2 of the sprite's space (updatePositions), so each product
// is made once; with an axis-aligned t the products of its zero terms would add nothing but the
// sign of a zero. All is read before the first store into the batch, which the compiler must
// assume could change t or quad.
inline void Sprite::putQuad(V2F_C4B_T2F_Quad* q, const V2F_C4B_T2F_Quad& quad, const AffineTransform& t,
                            Color4B color) {
    if (!t.isAxisAligned()) [[unlikely]]
        return putTurnedQuad(q, quad, t, color);
    const float x1 = t.a * quad.bl.x + t.tx, x2 = t.a * quad.tr.x + t.tx;
    const float y1 = t.d * quad.bl.y + t.ty, y2 = t.d * quad.tr.y + t.ty;
    const V2F_C4B_T2F_Quad in = quad;
    q->bl = {x1, y1, color, in.bl.u, in.bl.v};
    q->br = {x2, y1, color, in.br.u, in.br.v};
    q->tr = {x2, y2, color, in.tr.u, in.tr.v};
    q->tl = {x1, y2, color, in.tl.u, in.tl.v};
}

inline void Sprite::visitLeaf(Renderer* renderer, const AffineTransform& parentWorld, bool parentChanged) {
    if (!isVisible()) return skipVisit(parentChanged);
    updateWorldTransform(parentWorld, parentChanged);
    Texture2D* texture = texture_.get();
    if (!texture || !program_) return;
    const Color4B color = vertexColor();
    putQuad(renderer->addQuads(texture->getName(), program_.get(), blend_, 1), quad_, worldTransform(),
            color);
}

}  // namespace eng
