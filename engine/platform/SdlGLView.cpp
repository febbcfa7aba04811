/*
 * Shows the engine's frames in an SDL window and turns SDL's events into touches, keys and
 * background changes. create opens the window, then its GL context; makeCurrent follows each new
 * context to tell the shared Renderer what it now draws to. pollEvents feeds handleEvent, which
 * treats mouse and finger as one pointer, tracked by fingerDown_, fingerIsTouch_ and the last
 * position. SDL's window sizes and mouse positions are in window units, but frame sizes and
 * touches are in drawable pixels, so they are converted between the two.
 */
#include "engine/platform/SdlGLView.h"

#include <GLES2/gl2.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
enum Phase { kBegan, kMoved, kEnded, kCancelled };
}

// Returns null, with a log line, when video, the GL library, the window or the context fails. The
// size is in window units; the frame size is read back from the drawable, which can be larger on a
// high-density display.
SdlGLView* SdlGLView::create(const std::string& title, int width, int height, bool resizable) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("PLATFORM: no video (%s)", SDL_GetError());
        return nullptr;
    }
    // One extra hold on the GL library for the life of the process: SDL unloads it when its last
    // GL window closes, and a driver unloaded and loaded again per view leaks its state.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    // The result is kept from the first call, so a failed load makes later calls return null as
    // well, without a new try.
    if (!glLoaded) {
        log("PLATFORM: no GL library (%s)", SDL_GetError());
        return nullptr;
    }
    auto* view = new SdlGLView();
    // A desktop OpenGL 2.1 context where the display has one (the same shaders; quads go to the
    // driver as GL_QUADS, which Mesa's llvmpipe bins as rectangles), else OpenGL ES 2.0 as on a
    // phone; GLYPHFALL_GL=es asks for OpenGL ES 2.0 only.
    const char* api = std::getenv("GLYPHFALL_GL");
    view->wantDesktopGL_ = !(api && std::strcmp(api, "es") == 0);
    // SDL uses these attributes when it creates the window and the context, so they are set before
    // both.
    setContextAttributes(view->wantDesktopGL_);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // No depth or stencil buffer: nothing draws with them, and either one keeps llvmpipe off its
    // rectangle path.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    view->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!view->window_ || !view->createContext()) {
        if (!view->window_) log("PLATFORM: cannot open a window (%s)", SDL_GetError());
        delete view;
        return nullptr;
    }
    SDL_SetWindowMinimumSize(view->window_, 90, 160);
    // Vertical sync where the driver has it; the host paces frames itself otherwise.
    SDL_GL_SetSwapInterval(1);
    view->updateFrameSizeFromWindow();
    view->autorelease();
    return view;
}

// SDL's video stays initialised for the life of the process: quitting it unloads the GL driver,
// and views are opened again after a context loss or in tests.
SdlGLView::~SdlGLView() {
    end();
}

void SdlGLView::setContextAttributes(bool desktop) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        desktop ? SDL_GL_CONTEXT_PROFILE_COMPATIBILITY : SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktop ? 1 : 0);
}

bool SdlGLView::createContext() {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ && wantDesktopGL_) {
        log("PLATFORM: no desktop OpenGL 2.1 context (%s); using OpenGL ES 2.0", SDL_GetError());
        setContextAttributes(false);
        context_ = SDL_GL_CreateContext(window_);
    }
    desktopGL_ = false;
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        // The driver's answer decides, not the request: an ES version string starts with "OpenGL
        // ES", a desktop one with its number. A null string counts as ES. glGetString needs a
        // current context, hence the call before it.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        desktopGL_ = version && std::strncmp(version, "OpenGL ES", 9) != 0;
    }
    if (!context_) {
        log("PLATFORM: cannot create an OpenGL ES 2.0 context (%s)", SDL_GetError());
        return false;
    }
    // Each window context is a share group of its own: the renderer rebuilds its objects when
    // it first becomes current.
    contextId_ = Renderer::newContextId();
    makeCurrent();
    return true;
}

// The window stays and only the context is replaced. createContext gives the new one a new id,
// which tells the renderer that its old GL objects are gone.
bool SdlGLView::recreateContext() {
    if (!window_) return false;
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    return createContext();
}

// The context goes before the window it is bound to. The cleared pointers make a second call do
// nothing, as when the destructor runs after an explicit end.
void SdlGLView::end() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void SdlGLView::makeCurrent() {
    if (!isOpenGLReady()) return;
    SDL_GL_MakeCurrent(window_, context_);
    // The Renderer is one object for all views, so the kind of GL is set again at each switch.
    Renderer::getInstance()->setDesktopGL(desktopGL_);
    Renderer::getInstance()->contextMadeCurrent(contextId_, contextId_);
}

void SdlGLView::swapBuffers() {
    if (!isOpenGLReady()) return;
    // Taken before the swap, since the back buffer's contents are undefined after it.
    if (!screenshotPath_.empty()) writeScreenshot();
    SDL_GL_SwapWindow(window_);
}

void SdlGLView::writeScreenshot() {
    Size frame = getFrameSize();
    if (!writeFramebufferPng(screenshotPath_, static_cast<int>(frame.width), static_cast<int>(frame.height)))
        log("PLATFORM: cannot write the screenshot %s", screenshotPath_.c_str());
    // Cleared on failure too, so one request means one attempt and not one per frame.
    screenshotPath_.clear();
}

void SdlGLView::setFrameSize(float width, float height) {
    if (!window_) {
        GLView::setFrameSize(width, height);
        return;
    }
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Drawable pixels per window unit, taken from the width and used for both sides. A 360-unit
    // window with 720 pixels gives 2, so a request for 1080 pixels sets 540 units.
    float ratio = ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    SDL_SetWindowSize(window_, static_cast<int>(width / ratio + 0.5f),
                      static_cast<int>(height / ratio + 0.5f));
    updateFrameSizeFromWindow();
}

void SdlGLView::updateFrameSizeFromWindow() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // An empty drawable leaves the last frame size in place. The base method is named outright,
    // because this class's own setFrameSize would resize the window again.
    if (w > 0 && h > 0) GLView::setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

void SdlGLView::toPixels(float x, float y, float& px, float& py) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Size frame = getFrameSize();
    // With a 360-unit window and a 720-pixel frame, x = 90 becomes 180. A zero window size passes
    // the value through, which avoids dividing by zero.
    px = ww > 0 ? x * frame.width / static_cast<float>(ww) : x;
    py = wh > 0 ? y * frame.height / static_cast<float>(wh) : y;
}

void SdlGLView::touch(int phase, float px, float py) {
    const int64_t id = 0;
    // Kept for cancelTouch, which has no event to take a position from, and for the mouse-motion
    // check in handleEvent.
    lastX_ = px;
    lastY_ = py;
    switch (phase) {
        case kBegan:
            handleTouchesBegin(1, &id, &px, &py);
            break;
        case kMoved:
            handleTouchesMove(1, &id, &px, &py);
            break;
        case kEnded:
            handleTouchesEnd(1, &id, &px, &py);
            break;
        default:
            handleTouchesCancel(1, &id, &px, &py);
            break;
    }
}

void SdlGLView::cancelTouch() {
    if (!fingerDown_) return;
    // Cleared before the handler runs, so a nested call returns at once and a release event that
    // comes later is ignored.
    fingerDown_ = false;
    if (!fingerIsTouch_) SDL_CaptureMouse(SDL_FALSE);
    touch(kCancelled, lastX_, lastY_);
}

// Several SDL events can report one change, such as minimized and hidden; background_ lets only
// the first through. An open touch is cancelled before the background handler runs.
void SdlGLView::enterBackground() {
    if (background_) return;
    cancelTouch();
    background_ = true;
    handleEnterBackground();
}

void SdlGLView::enterForeground() {
    if (!background_) return;
    background_ = false;
    handleEnterForeground();
}

void SdlGLView::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void SdlGLView::handleEvent(const SDL_Event& e) {
    float px = 0, py = 0;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; the finger events below handle those.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_)
                break;
            fingerDown_ = true;
            fingerIsTouch_ = false;
            // Capture keeps motion and release coming while the pointer is outside the window; a
            // release missed there would leave fingerDown_ set.
            SDL_CaptureMouse(SDL_TRUE);
            toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
            touch(kBegan, px, py);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !fingerDown_ || fingerIsTouch_) break;
            toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), px, py);
            if (px != lastX_ || py != lastY_) touch(kMoved, px, py);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !fingerDown_ ||
                fingerIsTouch_)
                break;
            fingerDown_ = false;
            SDL_CaptureMouse(SDL_FALSE);
            toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
            touch(kEnded, px, py);
            break;
        case SDL_FINGERDOWN:
            if (fingerDown_) break;  // one finger only
            fingerDown_ = true;
            fingerIsTouch_ = true;
            // Remembered so that motion and release of other fingers are ignored until this one
            // lifts.
            fingerId_ = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, so 0.5 on a 720-pixel frame
            // is 360, and toPixels is not needed.
            touch(kBegan, e.tfinger.x * getFrameSize().width, e.tfinger.y * getFrameSize().height);
            break;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || !fingerIsTouch_ || e.tfinger.fingerId != fingerId_) break;
            touch(kMoved, e.tfinger.x * getFrameSize().width, e.tfinger.y * getFrameSize().height);
            break;
        case SDL_FINGERUP:
            if (!fingerDown_ || !fingerIsTouch_ || e.tfinger.fingerId != fingerId_) break;
            fingerDown_ = false;
            touch(kEnded, e.tfinger.x * getFrameSize().width, e.tfinger.y * getFrameSize().height);
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                handleBackKey();
            else if (!e.key.repeat && e.key.keysym.sym == SDLK_MENU)
                handleMenuKey();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The release may go to another window, so the touch ends here as cancelled.
                    cancelTouch();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateFrameSizeFromWindow();
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_QUIT:
            shouldClose_ = true;
            break;
        default:
            break;
    }
}

// Reads the framebuffer of the context current on this thread, so the right view must be current
// and not yet swapped. Returns false on an empty size, a GL error or a failed save.
bool writeFramebufferPng(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run bottom up: turned over in place, one buffer of pixels in all. A screenshot is opaque.
    for (int top = 0, bottom = height - 1; top <= bottom; ++top, --bottom) {
        unsigned char* a = pixels.data() + static_cast<size_t>(top) * row;
        unsigned char* b = pixels.data() + static_cast<size_t>(bottom) * row;
        // With 5 rows the pairs are 0 and 4, 1 and 3, then 2 with itself: swap_ranges must not get
        // overlapping ranges, but that row still needs its alpha set.
        if (a != b) std::swap_ranges(a, a + row, b);
        for (size_t i = 3; i < row; i += 4) a[i] = b[i] = 255;
    }
    // Saved through Image, which writes atomically.
    Image* png = Image::create();
    return png->initWithRawData(std::move(pixels), width, height, true, false) && png->saveToFile(path);
}

}  // namespace eng
