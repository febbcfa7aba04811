#pragma once
// A textured rectangle: a whole texture, a rectangle of one, or a sprite frame of a sheet.
// Its content size is the untrimmed size of what it shows; flips mirror the picture in place.
// Colour and opacity (the node's displayed ones) tint it. Sprites that follow each other in the
// drawing order and share texture, program and blend function are drawn in one call.

#include <bit>
#include <cstdint>
#include <cstring>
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

    // The quad in the sprite's own space (positions) with its texture coordinates and, once drawn,
    // its vertices' colour (but under a cascading parent).
    const V2F_C4B_T2F_Quad& getQuad() const { return quad_; }

protected:
    Sprite() { drawsAsSprite_ = drawsAsLeaf_ = true; }
    void updatePositions();
    void updateTexCoords();
    // The vertices' colour: kept while the node's colour and opacity and the texture's kind of
    // alpha stay, made each time under a cascading parent. Needs a texture.
    Color4B vertexColor() {
        if (parentCascades()) [[unlikely]]
            return cascadedVertexColor();
        if (colorDirty_ || texture_->hasPremultipliedAlpha() != colorPremultiplied_) [[unlikely]]
            refreshVertexColor();
        return quad_.bl.color;
    }
    Color4B cascadedVertexColor() const;
    void refreshVertexColor();
    // The quad's corners under t, as t.apply gives them, into the batch's room q.
    static inline void putQuad(V2F_C4B_T2F_Quad* q, const V2F_C4B_T2F_Quad& quad, const AffineTransform& t,
                               Color4B color);
    // The same for an axis-aligned t (b = c = 0) of the given terms, the colour quad's own.
    static inline void putAlignedQuad(V2F_C4B_T2F_Quad* q, const V2F_C4B_T2F_Quad& quad, float a, float d,
                                      float tx, float ty);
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
    // Its corners' colours are the vertices' colour while no parent cascades (vertexColor).
    V2F_C4B_T2F_Quad quad_{};
    bool colorPremultiplied_ = false;

private:
    friend class Node;
    // The batch a run of childless sprites fills: room for every sprite left in the run, taken
    // when the batch starts. The caller keeps the next free quad, null before the first batch.
    struct LeafBatch {
        Renderer* renderer;
        Texture2D* texture = nullptr;
        GLProgram* program = nullptr;
        uint64_t blend = 0;  // the BlendFunc's bits
        bool premultiplied = false;

        static uint64_t bits(BlendFunc b) { return std::bit_cast<uint64_t>(b); }
        bool takes(const Sprite* s) const {
            return s->texture_.get() == texture && s->program_.get() == program && bits(s->blend_) == blend;
        }
        // Ends the batch filled up to out and starts one for s with room for left quads: its first
        // free quad, or null (out kept) when s draws nothing.
        V2F_C4B_T2F_Quad* start(const Sprite* s, size_t left, V2F_C4B_T2F_Quad* out);
        void end(V2F_C4B_T2F_Quad* out) {
            if (out) renderer->endQuads(out);
        }
    };
    // Draws children[i, to) of one parent, under its world transform parentWorld, up to the first
    // that is not a childless sprite; returns that one's index. The visit of each is the one
    // visitTree makes, the quads go into the renderer's batch in the same order.
    static size_t drawLeaves(Renderer* renderer, Node* const* children, size_t i, size_t to,
                             const AffineTransform& parentWorld, bool parentChanged);
    // One of them, any case (hidden, turned, under a turned or cascading parent).
    // Its quad goes to out (the next free quad of the batch); returns the next free quad after it.
    V2F_C4B_T2F_Quad* drawLeaf(LeafBatch& batch, size_t left, V2F_C4B_T2F_Quad* out,
                               const AffineTransform& parentWorld, bool parentChanged);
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

// The quad as it is (texture coordinates, colour), then its corners.
inline void Sprite::putAlignedQuad(V2F_C4B_T2F_Quad* q, const V2F_C4B_T2F_Quad& quad, float a, float d,
                                   float tx, float ty) {
    const float x1 = a * quad.bl.x + tx, x2 = a * quad.tr.x + tx;
    const float y1 = d * quad.bl.y + ty, y2 = d * quad.tr.y + ty;
    std::memcpy(q, &quad, sizeof quad);
    q->bl.x = x1, q->bl.y = y1;
    q->br.x = x2, q->br.y = y1;
    q->tr.x = x2, q->tr.y = y2;
    q->tl.x = x1, q->tl.y = y2;
}

}  // namespace eng
