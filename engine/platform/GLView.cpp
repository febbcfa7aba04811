/*
 * Fits a design-sized scene into the host's surface and routes the host's input into the engine.
 * Both size setters end in updateDesignResolution(), which derives the scales and the centred
 * viewport that the conversions read, so a converted point holds only until the next size or
 * policy change. Touches arrive in surface pixels, pass through convertFrameToView() and go on to
 * the Director's touch dispatcher; the back and menu keys go straight to its key dispatcher.
 */
#include "engine/platform/GLView.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace eng {

void GLView::setFrameSize(float width, float height) {
    frameSize_ = {width, height};
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // The design size is a divisor later on, so a bad one drops the whole call, policy included.
    if (width <= 0 || height <= 0) return;
    designSize_ = {width, height};
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // A surface with no area keeps the last scales and viewport, so no zero scale reaches the
    // conversions that divide by it. The sizes and policy are already stored and take effect at
    // the next call with a usable surface.
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return;
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::SHOW_ALL:
            // Design 450x800 on a 900x1200 surface gives sx 2 and sy 1.5. The smaller, 1.5, makes
            // a 675x1200 viewport at x 112.5, with bars left and right.
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::NO_BORDER:
            // The same sizes take 2 here: a 900x1600 viewport at y -200, so the top and bottom of
            // the design are cut off.
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::EXACT_FIT:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
    }
    float w = designSize_.width * scaleX_, h = designSize_.height * scaleY_;
    viewPort_ = {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
}

Size GLView::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NO_BORDER) return designSize_;
    return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
}

// With NO_BORDER at 900x1200 and scale 2, 450x600 of the 450x800 design shows, so the origin is
// (0, 100). The other policies show the whole design, hence zero.
Vec2 GLView::getVisibleOrigin() const {
    if (policy_ != ResolutionPolicy::NO_BORDER) return {};
    Size v = getVisibleSize();
    return {(designSize_.width - v.width) / 2, (designSize_.height - v.height) / 2};
}

Vec2 GLView::convertFrameToView(Vec2 p) const {
    // The viewport is centred, so its offset from the top equals its offset from the bottom.
    return {(p.x - viewPort_.origin.x) / scaleX_, (p.y - viewPort_.origin.y) / scaleY_};
}

// Flips y, which grows downwards in view coordinates and upwards here: in a design 800 high, a
// view y of 200 becomes 600.
Vec2 GLView::convertFrameToGL(Vec2 p) const {
    Vec2 v = convertFrameToView(p);
    return {v.x, designSize_.height - v.y};
}

Rect GLView::convertDesignToViewportPixels(const Rect& r) const {
    return {r.origin.x * scaleX_ + viewPort_.origin.x, r.origin.y * scaleY_ + viewPort_.origin.y,
            r.size.width * scaleX_, r.size.height * scaleY_};
}

// ---- Input

namespace {
template <class F>
void forEachTouch(const GLView& view, int count, const intptr_t ids[], const float xs[], const float ys[],
                  F f) {
    // The three arrays run in parallel and must hold at least `count` entries. `f` is called
    // before this returns, so callers may capture locals by reference.
    for (int i = 0; i < count; ++i) f(ids[i], view.convertFrameToView({xs[i], ys[i]}));
}
}  // namespace

void GLView::handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    auto* d = Director::getInstance()->getTouchDispatcher();
    forEachTouch(*this, count, ids, xs, ys, [&](intptr_t id, Vec2 p) { d->touchBegan(id, p); });
}

void GLView::handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    auto* d = Director::getInstance()->getTouchDispatcher();
    forEachTouch(*this, count, ids, xs, ys, [&](intptr_t id, Vec2 p) { d->touchMoved(id, p); });
}

void GLView::handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    auto* d = Director::getInstance()->getTouchDispatcher();
    forEachTouch(*this, count, ids, xs, ys, [&](intptr_t id, Vec2 p) { d->touchEnded(id, p); });
}

void GLView::handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    auto* d = Director::getInstance()->getTouchDispatcher();
    forEachTouch(*this, count, ids, xs, ys, [&](intptr_t id, Vec2 p) { d->touchCancelled(id, p); });
}

void GLView::handleBackKey() {
    Director::getInstance()->getKeyDispatcher()->dispatchBackClicked();
}
void GLView::handleMenuKey() {
    Director::getInstance()->getKeyDispatcher()->dispatchMenuClicked();
}

}  // namespace eng
