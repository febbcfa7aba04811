#pragma once
// The seam between the engine and a window system: a surface of some pixel size onto which the
// design area is mapped by a resolution policy, and the source of touches and keys. Back ends (the
// SDL window, the offscreen view, in platform) implement the pure virtual functions; the maths
// lives here. The view in use (Director::setOpenGLView) gives the design area that win sizes and
// touch locations are measured in.
//
// Coordinates: "frame" = pixels of the surface, origin top left, y down. "View" = design units,
// origin top left, y down. "GL" = design units, origin bottom left, y up.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// One input event as the view feeds it to the engine: a touch phase with its id and surface
// pixel, a key, or the application going to the background and coming back.
struct ViewInputEvent {
    enum Kind : char {
        TOUCH_BEGIN = 'B',
        TOUCH_MOVE = 'M',
        TOUCH_END = 'E',
        TOUCH_CANCEL = 'C',
        KEY_BACK = 'K',
        KEY_MENU = 'U',
        BACKGROUND = 'G',
        FOREGROUND = 'F',
    };
    Kind kind = TOUCH_BEGIN;
    int64_t id = 0;
    float x = 0, y = 0;
};

enum class ResolutionPolicy {
    SHOW_ALL,   // uniform scale, whole design area visible, borders where the aspect differs
    NO_BORDER,  // uniform scale, the surface filled, design area cropped
    EXACT_FIT,  // independent scales, stretched
};

class GLView : public Ref {
public:
    ~GLView() override = default;

    // ---- The view in use: the one the director draws on (kept retained; null while none is set).
    static GLView* getCurrent();
    static void setCurrent(GLView* view);
    // Its design size, 720 x 1280 while none is set: the win size.
    static Size getCurrentDesignSize();
    // View design coordinates (origin top left, y down) to GL design coordinates and back, in the
    // design area of the view in use.
    static Vec2 convertViewToGL(Vec2 viewPoint);
    static Vec2 convertGLToView(Vec2 glPoint);

    // ---- Back end
    virtual bool isOpenGLReady() = 0;
    virtual void makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    // Reads pending window events and feeds them to the engine (touches, Back, focus).
    virtual void pollEvents() = 0;
    // Releases the surface; the view can no longer draw.
    virtual void end() = 0;

    // ---- What the desktop host asks of any view (defaults: the view cannot)
    // Drops the GL context and makes a new, empty one, as a phone does when it loses the context;
    // the renderer entry must then rebuild the GL objects. False (logged) when none can be made.
    virtual bool recreateContext() { return false; }
    // Writes the next presented frame as a PNG file. False when the view does not: the host then
    // reads the frame back itself after drawing.
    virtual bool requestScreenshot(const std::string& path) { return false; }
    // True once the user asked to close the view (a window's close button).
    virtual bool shouldClose() const { return false; }

    // ---- Sizes and the resolution policy
    virtual void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design area lies on the surface, in pixels from the bottom left (GL viewport).
    Rect getViewPortRect() const { return viewPort_; }
    // The part of the design area that shows on the surface, in GL design coordinates.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Surface pixels (top left origin) to design view coordinates, and to GL design coordinates.
    Vec2 convertFrameToView(Vec2 framePixel) const;
    Vec2 convertFrameToGL(Vec2 framePixel) const;
    // A rectangle in GL design coordinates to surface pixels from the bottom left (for scissors).
    Rect convertDesignToViewportPixels(const Rect& design) const;

    // ---- Input, in surface pixels; forwarded to the touch and key dispatchers.
    void handleTouchesBegin(int count, const int64_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int64_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int64_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int64_t ids[], const float xs[], const float ys[]);
    void handleBackKey();
    void handleMenuKey();
    // The application leaves the screen and comes back (through the shared Application).
    void handleEnterBackground();
    void handleEnterForeground();
    // Feeds one event to the matching handler above.
    void handleInputEvent(const ViewInputEvent& event);

    // Sees every event before it reaches the engine; an event it answers false for is dropped.
    // The desktop host records and replays input through it. An empty tap passes everything.
    using InputTap = std::function<bool(const ViewInputEvent&)>;
    void setInputTap(InputTap tap) { inputTap_ = std::move(tap); }

protected:
    GLView() = default;

private:
    void updateDesignResolution();
    bool passes(ViewInputEvent::Kind kind, int64_t id = 0, float x = 0, float y = 0) const;

    Size frameSize_{720, 1280};
    Size designSize_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewPort_{0, 0, 720, 1280};
    InputTap inputTap_;
};

}  // namespace eng
