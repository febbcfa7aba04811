/*
 * Fits a fixed design area onto a frame of any size and turns the host's raw input into dispatcher
 * calls. The frame size, design size and policy feed updateDesignResolution(), whose scales and
 * viewport the conversions then use. Touches arrive in frame pixels, pass the optional input tap,
 * are converted to view coordinates and go to the touch dispatcher; keys and background changes
 * take the same tap to their own receivers. One retained view is current for the process, and the
 * static conversions use its design size.
 */
#include "engine/input/GLView.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace eng {

namespace {
constexpr Size kDefaultDesignSize{720, 1280};
GLView* currentView = nullptr;  // retained
}  // namespace

GLView* GLView::getCurrent() {
    return currentView;
}

// The new view is retained and made current before the old one is released, so code run by that
// release already sees the new view.
void GLView::setCurrent(GLView* view) {
    if (view == currentView) return;
    if (view) view->retain();
    GLView* old = currentView;
    currentView = view;
    if (old) old->release();
}

Size GLView::getCurrentDesignSize() {
    return currentView ? currentView->getDesignResolutionSize() : kDefaultDesignSize;
}

// Flips y within the design height: with 1280, y 100 becomes 1180. The same step undoes itself, so
// convertGLToView() has the same body.
Vec2 GLView::convertViewToGL(Vec2 p) {
    return {p.x, getCurrentDesignSize().height - p.y};
}
Vec2 GLView::convertGLToView(Vec2 p) {
    return {p.x, getCurrentDesignSize().height - p.y};
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = {width, height};
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A bad size is ignored and the former size and policy stay; designSize_ is a divisor in
    // updateDesignResolution().
    if (width <= 0 || height <= 0) return;
    designSize_ = {width, height};
    policy_ = policy;
    updateDesignResolution();
}

// With a design of 720 x 1280 in a frame of 1080 x 2400, sx is 1.5 and sy is 1.875. SHOW_ALL takes
// 1.5, giving a viewport of 1080 x 1920 at (0, 240) with bars above and below. NO_BORDER takes
// 1.875, giving 1350 x 2400 at (-135, 0), cut off at both sides. EXACT_FIT uses both scales and
// stretches the picture.
void GLView::updateDesignResolution() {
    // Until the frame has a size, the scales and viewport keep their values; setFrameSize() calls
    // this again, so the two setters may come in either order.
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return;
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::NO_BORDER:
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
    // The other policies show the whole design area. In the NO_BORDER case of 1080 x 2400 at scale
    // 1.875, 576 x 1280 of a 720 x 1280 design shows.
    if (policy_ != ResolutionPolicy::NO_BORDER) return designSize_;
    return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ != ResolutionPolicy::NO_BORDER) return {};
    Size v = getVisibleSize();
    // Half of what is cut off lies on each side: (720 - 576) / 2 puts the left visible edge at 72.
    return {(designSize_.width - v.width) / 2, (designSize_.height - v.height) / 2};
}

// With a viewport at (0, 240) and scale 1.5, frame point (540, 1200) becomes (360, 640). Nothing
// is clamped, so a touch in a bar lands outside the design area: frame y 100 gives about -93.
Vec2 GLView::convertFrameToView(Vec2 p) const {
    // The viewport is centred, so its offset from the top equals its offset from the bottom.
    return {(p.x - viewPort_.origin.x) / scaleX_, (p.y - viewPort_.origin.y) / scaleY_};
}

Vec2 GLView::convertFrameToGL(Vec2 p) const {
    Vec2 v = convertFrameToView(p);
    // Uses this view's own design size, unlike the static conversions, which ask the current view.
    return {v.x, designSize_.height - v.y};
}

// Scales and shifts without flipping y, so the rectangle keeps its orientation. At scale 1.5 and
// offset (0, 240), a 50 x 50 rectangle at (100, 200) becomes 75 x 75 at (150, 540).
Rect GLView::convertDesignToViewportPixels(const Rect& r) const {
    return {r.origin.x * scaleX_ + viewPort_.origin.x, r.origin.y * scaleY_ + viewPort_.origin.y,
            r.size.width * scaleX_, r.size.height * scaleY_};
}

// ---- Input

bool GLView::passes(ViewInputEvent::Kind kind, int64_t id, float x, float y) const {
    // Without a tap everything passes; a tap that returns false drops the event. It sees touches
    // in frame pixels, before conversion, so what it receives can be given to handleInputEvent()
    // without being converted twice.
    return !inputTap_ || inputTap_(ViewInputEvent{kind, id, x, y});
}

namespace {
template <class F>
void forEachTouch(int count, const int64_t ids[], const float xs[], const float ys[], F f) {
    // Touches are handled one by one in array order, so the tap can drop one and let the others of
    // the same call through.
    for (int i = 0; i < count; ++i) f(ids[i], xs[i], ys[i]);
}
}  // namespace

void GLView::handleTouchesBegin(int count, const int64_t ids[], const float xs[], const float ys[]) {
    auto* d = TouchDispatcher::getInstance();
    forEachTouch(count, ids, xs, ys, [&](int64_t id, float x, float y) {
        if (passes(ViewInputEvent::TOUCH_BEGIN, id, x, y)) d->touchBegan(id, convertFrameToView({x, y}));
    });
}

void GLView::handleTouchesMove(int count, const int64_t ids[], const float xs[], const float ys[]) {
    auto* d = TouchDispatcher::getInstance();
    forEachTouch(count, ids, xs, ys, [&](int64_t id, float x, float y) {
        if (passes(ViewInputEvent::TOUCH_MOVE, id, x, y)) d->touchMoved(id, convertFrameToView({x, y}));
    });
}

void GLView::handleTouchesEnd(int count, const int64_t ids[], const float xs[], const float ys[]) {
    auto* d = TouchDispatcher::getInstance();
    forEachTouch(count, ids, xs, ys, [&](int64_t id, float x, float y) {
        if (passes(ViewInputEvent::TOUCH_END, id, x, y)) d->touchEnded(id, convertFrameToView({x, y}));
    });
}

void GLView::handleTouchesCancel(int count, const int64_t ids[], const float xs[], const float ys[]) {
    auto* d = TouchDispatcher::getInstance();
    forEachTouch(count, ids, xs, ys, [&](int64_t id, float x, float y) {
        if (passes(ViewInputEvent::TOUCH_CANCEL, id, x, y)) d->touchCancelled(id, convertFrameToView({x, y}));
    });
}

void GLView::handleBackKey() {
    if (passes(ViewInputEvent::KEY_BACK)) KeyDispatcher::getInstance()->dispatchBackClicked();
}
void GLView::handleMenuKey() {
    if (passes(ViewInputEvent::KEY_MENU)) KeyDispatcher::getInstance()->dispatchMenuClicked();
}
void GLView::handleEnterBackground() {
    if (passes(ViewInputEvent::BACKGROUND)) Application::notifyEnterBackground();
}
void GLView::handleEnterForeground() {
    if (passes(ViewInputEvent::FOREGROUND)) Application::notifyEnterForeground();
}

// Takes the same path as live input, so the tap sees these events too. A tap that calls this
// directly would call itself again.
void GLView::handleInputEvent(const ViewInputEvent& e) {
    switch (e.kind) {
        case ViewInputEvent::TOUCH_BEGIN:
            // A single touch is passed as arrays of length one, by pointing at the event's own
            // fields.
            return handleTouchesBegin(1, &e.id, &e.x, &e.y);
        case ViewInputEvent::TOUCH_MOVE:
            return handleTouchesMove(1, &e.id, &e.x, &e.y);
        case ViewInputEvent::TOUCH_END:
            return handleTouchesEnd(1, &e.id, &e.x, &e.y);
        case ViewInputEvent::TOUCH_CANCEL:
            return handleTouchesCancel(1, &e.id, &e.x, &e.y);
        case ViewInputEvent::KEY_BACK:
            return handleBackKey();
        case ViewInputEvent::KEY_MENU:
            return handleMenuKey();
        case ViewInputEvent::BACKGROUND:
            return handleEnterBackground();
        case ViewInputEvent::FOREGROUND:
            return handleEnterForeground();
    }
}

}  // namespace eng
