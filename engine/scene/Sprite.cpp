/*
 * Builds a textured quad, keeps it up to date and draws it. The creators hand a new object to an
 * init method, and the init methods lead to the three-argument initWithTexture, which sets the
 * starting state. Later changes of texture, rectangle, frame or flip rewrite quad_ in the sprite's
 * own space: updatePositions sets the corners, updateTexCoords the texture coordinates. Drawing
 * puts that quad under the world transform and writes it to the renderer, singly through draw or
 * in runs through drawLeaves, which keeps one batch open while neighbours share texture, program
 * and blend function.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {

Sprite* Sprite::create(const std::string& file) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    flipX_ = flipY_ = false;
    program_ = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
    texture_ = texture;
    // The condition groups as (no texture, or premultiplied alpha), so an empty sprite starts with
    // the premultiplied blend, and setTexture corrects it once a texture arrives.
    blend_ = !texture || texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                          : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    hasRect_ = false;
    setTextureRect(rect, rotated, rect.size);
    // Without a texture the flag stays false, which makes the first setTexture take the whole
    // texture instead of the empty rectangle set above.
    hasRect_ = texture != nullptr;
    frame_ = nullptr;
    return true;
}

// Null is refused here because the rectangle comes from the texture's size; this is also how
// initWithFile fails when the image gives no texture.
bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithFile(const std::string& file) {
    return initWithTexture(TextureCache::getInstance()->addImage(file));
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // The null test is needed because the three-argument initialiser accepts null and would report
    // success with an empty sprite.
    return texture && initWithTexture(texture, rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // Must follow initWithTexture, which clears frame_ and uses the trimmed size as content size;
    // this call sets the frame, its offset and its original size.
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_.get()) return;
    texture_ = texture;
    // A default blend follows the new texture's kind of alpha; a chosen one stays.
    if (texture && (blend_ == BlendFunc::ALPHA_PREMULTIPLIED || blend_ == BlendFunc::ALPHA_NON_PREMULTIPLIED))
        blend_ = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                  : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // The rectangle is kept when one was chosen before, but the coordinates still need remaking,
    // since they are fractions of the new texture's pixel size.
    if (texture && !hasRect_) {
        hasRect_ = true;
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    } else {
        updateTexCoords();
    }
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    updateTexCoords();
    updatePositions();
}

// Places the trimmed rectangle inside the untrimmed content size. With content 100x80, rectangle
// 60x40 and offset (5, -10), the lower left corner is (5 + 20, -10 + 20) = (25, 10) and the quad
// spans 25..85 by 10..50. Flipped in x, the offset becomes -5 and the span 15..75, the mirror
// image about the middle at 50.
void Sprite::updatePositions() {
    Size size = getContentSize();
    Vec2 rel = unflippedOffset_;
    if (flipX_) rel.x = -rel.x;
    if (flipY_) rel.y = -rel.y;
    offsetPosition_ =
        Vec2(rel.x + (size.width - rect_.size.width) / 2, rel.y + (size.height - rect_.size.height) / 2);
    float x1 = offsetPosition_.x, y1 = offsetPosition_.y;
    float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
    quad_.bl.x = x1, quad_.bl.y = y1;
    quad_.br.x = x2, quad_.br.y = y1;
    quad_.tl.x = x1, quad_.tl.y = y2;
    quad_.tr.x = x2, quad_.tr.y = y2;
}

void Sprite::updateTexCoords() {
    // Without a texture there is no size to divide by; the coordinates are made when a texture is
    // set.
    if (!texture_) return;
    float w = static_cast<float>(texture_->getPixelsWide()),
          h = static_cast<float>(texture_->getPixelsHigh());
    const Rect& r = rect_;
    if (rectRotated_) {
        // Stored turned 90 degrees clockwise: the picture's width runs down the texture.
        float left = r.origin.x / w, right = (r.origin.x + r.size.height) / w;
        // In a 100x100 texture, a turned rectangle at (10, 20) shown as 30x40 covers u 0.1..0.5
        // and v 0.2..0.5: the shown height runs along u and the shown width along v. That is why
        // flipX_ swaps top and bottom here, and flipY_ left and right.
        float top = r.origin.y / h, bottom = (r.origin.y + r.size.width) / h;
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        quad_.bl.u = left, quad_.bl.v = top;
        quad_.br.u = left, quad_.br.v = bottom;
        quad_.tl.u = right, quad_.tl.v = top;
        quad_.tr.u = right, quad_.tr.v = bottom;
    } else {
        float left = r.origin.x / w, right = (r.origin.x + r.size.width) / w;
        float top = r.origin.y / h, bottom = (r.origin.y + r.size.height) / h;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        quad_.bl.u = left, quad_.bl.v = bottom;
        quad_.br.u = right, quad_.br.v = bottom;
        quad_.tl.u = left, quad_.tl.v = top;
        quad_.tr.u = right, quad_.tr.v = top;
    }
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Set before setTextureRect, whose updatePositions reads the offset.
    unflippedOffset_ = frame->getOffset();
    Texture2D* texture = frame->getTexture();
    if (texture != texture_.get()) {
        texture_ = texture;
        hasRect_ = true;
    }
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Stored last; displayFrame returns it for as long as texture and rectangle still match it.
    frame_ = frame;
}

void Sprite::setSpriteFrame(const std::string& name) {
    setDisplayFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

// Compares only texture and rectangle, so two frames that differ just in offset or original size
// both count as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

// frame_ can be out of date after setTexture or setTextureRect, hence the check before it is
// returned. A replacement is built from the current state, with the content size as original size,
// and kept in frame_, so the sprite holds a reference to what it returns.
SpriteFrame* Sprite::displayFrame() {
    if (frame_ && isFrameDisplayed(frame_.get())) return frame_.get();
    if (!texture_) return nullptr;
    frame_ = SpriteFrame::createWithTexture(texture_.get(), rect_, rectRotated_, unflippedOffset_,
                                            getContentSize());
    return frame_.get();
}

void Sprite::setFlipX(bool flip) {
    if (flip == flipX_) return;
    flipX_ = flip;
    // Both updates are needed: swapped coordinates mirror the picture within its quad, and the
    // negated offset moves a trimmed quad to the mirrored place.
    updateTexCoords();
    updatePositions();
}

void Sprite::setFlipY(bool flip) {
    if (flip == flipY_) return;
    flipY_ = flip;
    updateTexCoords();
    updatePositions();
}

void Sprite::setShaderProgram(GLProgram* program) {
    program_ = program
                   ? program
                   : GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
}

// The result is not stored, so quad_ keeps the colour made for a parent that does not cascade.
Color4B Sprite::cascadedVertexColor() const {
    return vertexColorOf(this, texture_->hasPremultipliedAlpha());
}

// Writes all four corners because putAlignedQuad copies them as they are. colorPremultiplied_
// records the kind of alpha the colour was made for, so a texture of the other kind triggers a
// refresh. With premultiplied alpha, a red of 200 at opacity 128 is stored as 200 * 128 / 255 =
// 100.
void Sprite::refreshVertexColor() {
    colorPremultiplied_ = texture_->hasPremultipliedAlpha();
    const Color4B color = vertexColorOf(this, colorPremultiplied_);
    quad_.bl.color = quad_.br.color = quad_.tr.color = quad_.tl.color = color;
    colorDirty_ = false;
}

// Each product serves two corners, so eight multiplications do for the four. With a = d = 0, b =
// 1, c = -1 and no translation, a quad 0..2 by 0..1 has its br at (0, 2) and its tl at (-1, 0), a
// quarter turn. All inputs are read into locals before the first store through q.
void Sprite::putTurnedQuad(V2F_C4B_T2F_Quad* q, const V2F_C4B_T2F_Quad& quad, const AffineTransform& t,
                           Color4B color) {
    const V2F_C4B_T2F_Quad in = quad;
    const float x1 = in.bl.x, y1 = in.bl.y, x2 = in.tr.x, y2 = in.tr.y;
    const float ax1 = t.a * x1, ax2 = t.a * x2, bx1 = t.b * x1, bx2 = t.b * x2;
    const float cy1 = t.c * y1, cy2 = t.c * y2, dy1 = t.d * y1, dy2 = t.d * y2;
    const float tx = t.tx, ty = t.ty;
    q->bl = {ax1 + cy1 + tx, bx1 + dy1 + ty, color, in.bl.u, in.bl.v};
    q->br = {ax2 + cy1 + tx, bx2 + dy1 + ty, color, in.br.u, in.br.v};
    q->tr = {ax2 + cy2 + tx, bx2 + dy2 + ty, color, in.tr.u, in.tr.v};
    q->tl = {ax1 + cy2 + tx, bx1 + dy2 + ty, color, in.tl.u, in.tl.v};
}

V2F_C4B_T2F_Quad* Sprite::LeafBatch::start(const Sprite* s, size_t left, V2F_C4B_T2F_Quad* out) {
    Texture2D* t = s->texture_.get();
    GLProgram* p = s->program_.get();
    // Tested before end(out), so a sprite that draws nothing leaves the running batch open for the
    // next one.
    if (!t || !p) return nullptr;
    end(out);
    texture = t;
    program = p;
    blend = bits(s->blend_);
    premultiplied = t->hasPremultipliedAlpha();
    return renderer->beginQuads(t->getName(), p, s->blend_, left);
}

size_t Sprite::drawLeaves(Renderer* renderer, Node* const* children, size_t i, size_t to,
                          const AffineTransform& parentWorld, bool parentChanged) {
    // Read once for the run, since all children here have the same parent; it also means that i
    // must be less than to on entry.
    const bool cascades = children[i]->parentCascades();
    // The common case inline: a visible unturned sprite under an axis-aligned parent that does
    // not cascade its colour.
    const bool plain = parentWorld.isAxisAligned() && !cascades;
    const float pa = parentWorld.a, pd = parentWorld.d, ptx = parentWorld.tx, pty = parentWorld.ty;
    LeafBatch batch{renderer};
    V2F_C4B_T2F_Quad* out = nullptr;
    for (; i < to; ++i) {
        Node* node = children[i];
        if (!node->drawsAsLeaf_) break;
        auto* s = static_cast<Sprite*>(node);
        if (plain && s->visible_) [[likely]] {
            const bool moved = parentChanged || s->worldDirty_;
            const AffineTransform& t = s->world_;
            // When the sprite or its parent moved, world_ is out of date, so the sprite's own
            // rotation decides; otherwise world_ is current and can be tested itself.
            if (moved ? s->rotation_ == 0 : t.isAxisAligned()) [[likely]] {
                const AlignedWorld w =
                    moved ? s->placeUnturned(pa, pd, ptx, pty) : AlignedWorld{t.a, t.d, t.tx, t.ty};
                s->worldDirty_ = false;
                V2F_C4B_T2F_Quad* q = out;
                if (!q || !batch.takes(s)) [[unlikely]] {
                    // Room is asked for the to - i sprites left, this one included, so out cannot
                    // run past the batch while sprites keep fitting it.
                    q = batch.start(s, to - i, out);
                    if (!q) continue;
                }
                out = q + 1;
                // The quad is copied with its stored colours, so these must be right for the
                // batch's kind of alpha before the copy.
                if (s->colorDirty_ || s->colorPremultiplied_ != batch.premultiplied) [[unlikely]]
                    s->refreshVertexColor();
                putAlignedQuad(q, s->quad_, w.a, w.d, w.tx, w.ty);
                continue;
            }
        }
        out = s->drawLeaf(batch, to - i, out, parentWorld, parentChanged);
    }
    // Closes the last batch at the next free quad; when no sprite drew, out is null and nothing is
    // ended.
    batch.end(out);
    return i;
}

V2F_C4B_T2F_Quad* Sprite::drawLeaf(LeafBatch& batch, size_t left, V2F_C4B_T2F_Quad* out,
                                   const AffineTransform& parentWorld, bool parentChanged) {
    if (!visible_) {
        // A hidden sprite takes no quad, but skipVisit still gets parentChanged, as this visit is
        // the one that learns of the parent's move.
        skipVisit(parentChanged);
        return out;
    }
    // The transform is updated before the batch is asked for, so it is current even when the
    // sprite then draws nothing.
    updateWorldTransform(parentWorld, parentChanged);
    V2F_C4B_T2F_Quad* q = out;
    if (!q || !batch.takes(this)) {
        q = batch.start(this, left, out);
        if (!q) return out;
    }
    putQuad(q, quad_, world_, vertexColor());
    return q + 1;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& t) {
    Texture2D* texture = texture_.get();
    // Must precede vertexColor, which reads the texture.
    if (!texture || !program_) return;
    const Color4B color = vertexColor();
    putQuad(renderer->addQuads(texture->getName(), program_.get(), blend_, 1), quad_, t, color);
}

}  // namespace eng
