#include "engine/platform/OffscreenGLView.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

const EGLint kConfigAttribs[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
const EGLint kContextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

// One EGL display for the process (terminating it would pull the rug from under other views), and
// a first context on it, made with the display so that the first view need not wait for one.
struct DisplayStart {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;                // RGBA8888 pbuffer for GL ES 2.0; null if none
    EGLContext firstContext = EGL_NO_CONTEXT;  // in no share group yet; taken by the first view
};

// The process's first shader compilation sets up Mesa's compiler (a few milliseconds), and a
// context's first one its own part: done on the first context while it is made, so that the view
// which takes it does not. Whatever was current on this thread is current again after.
void warmShaderCompiler(EGLDisplay d, EGLContext context) {
    const EGLDisplay oldDisplay = eglGetCurrentDisplay();
    const EGLContext oldContext = eglGetCurrentContext();
    const EGLSurface oldDraw = eglGetCurrentSurface(EGL_DRAW), oldRead = eglGetCurrentSurface(EGL_READ);
    if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return;
    static const char* const kSources[] = {
        "void main() { gl_Position = vec4(0.0); }",
        "precision mediump float; void main() { gl_FragColor = vec4(0.0); }"};
    const GLenum kTypes[] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int i = 0; i < 2; ++i) {
        const GLuint shader = glCreateShader(kTypes[i]);
        glShaderSource(shader, 1, &kSources[i], nullptr);
        glCompileShader(shader);
        glDeleteShader(shader);
    }
    if (oldContext != EGL_NO_CONTEXT)
        eglMakeCurrent(oldDisplay, oldDraw, oldRead, oldContext);
    else
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

DisplayStart openDisplay() {
    DisplayStart start;
    EGLDisplay d = EGL_NO_DISPLAY;
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (ext && std::strstr(ext, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (d != EGL_NO_DISPLAY && !eglInitialize(d, &major, &minor)) {
        log("GLVIEW: eglInitialize failed (0x%x)", eglGetError());
        d = EGL_NO_DISPLAY;
    }
    start.display = d;
    EGLint n = 0;
    if (d == EGL_NO_DISPLAY || !eglChooseConfig(d, kConfigAttribs, &start.config, 1, &n) || n < 1) {
        start.config = nullptr;
        return start;
    }
    // A failure here is left for the view's own attempt, which logs it.
    if (eglBindAPI(EGL_OPENGL_ES_API))
        start.firstContext = eglCreateContext(d, start.config, EGL_NO_CONTEXT, kContextAttribs);
    if (start.firstContext != EGL_NO_CONTEXT) warmShaderCompiler(d, start.firstContext);
    return start;
}

// Opened once, by the first caller (OffscreenGLView::prepare on any thread, or the first view);
// callers meanwhile wait for it. The result does not change after.
std::once_flag g_displayOnce;
DisplayStart g_displayStart;

const DisplayStart& displayStart() {
    std::call_once(g_displayOnce, [] { g_displayStart = openDisplay(); });
    return g_displayStart;
}

EGLDisplay sharedDisplay() {
    return displayStart().display;
}

// The display's first context, to the first caller; EGL_NO_CONTEXT after, or if there is none.
EGLContext takeFirstContext() {
    static std::atomic<bool> taken{false};
    if (taken.exchange(true)) return EGL_NO_CONTEXT;
    return displayStart().firstContext;
}

// The live offscreen contexts. New ones share objects with them, so that textures, buffers and
// programs made on one view draw on every other.
struct LiveContext {
    EGLContext context;
    unsigned shareGroup;
};
std::vector<LiveContext>& liveContexts() {
    static std::vector<LiveContext> live;
    return live;
}

void forgetLive(EGLContext context) {
    auto& live = liveContexts();
    live.erase(
        std::remove_if(live.begin(), live.end(), [&](const LiveContext& c) { return c.context == context; }),
        live.end());
}

}  // namespace

void OffscreenGLView::prepare() {
    displayStart();
}

OffscreenGLView* OffscreenGLView::create(int width, int height) {
    auto* view = new OffscreenGLView();
    view->display_ = sharedDisplay();
    if (view->display_ == EGL_NO_DISPLAY || !view->createContext() || !view->createSurface(width, height)) {
        delete view;
        return nullptr;
    }
    view->GLView::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    view->makeCurrent();
    Renderer::getInstance()->setDefaultGLValues();
    view->autorelease();
    return view;
}

OffscreenGLView::~OffscreenGLView() {
    end();
}

bool OffscreenGLView::createContext(bool shareWithLive) {
    config_ = displayStart().config;
    if (!config_) {
        log("GLVIEW: no RGBA8888 pbuffer config for OpenGL ES 2.0");
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLContext shareWith = EGL_NO_CONTEXT;
    shareGroup_ = 0;
    if (shareWithLive && !liveContexts().empty()) {
        shareWith = liveContexts().front().context;
        shareGroup_ = liveContexts().front().shareGroup;
    }
    // The display's first context is of the same config and shares nothing: it serves a view that
    // shares with no one.
    context_ = shareWith == EGL_NO_CONTEXT ? takeFirstContext() : EGL_NO_CONTEXT;
    if (context_ == EGL_NO_CONTEXT)
        context_ = eglCreateContext(display_, config_, shareWith, kContextAttribs);
    if (context_ == EGL_NO_CONTEXT && shareWith != EGL_NO_CONTEXT) {
        log("GLVIEW: cannot share objects with the other views (0x%x); this one gets its own", eglGetError());
        shareGroup_ = 0;
        context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, kContextAttribs);
    }
    if (context_ == EGL_NO_CONTEXT) {
        log("GLVIEW: eglCreateContext failed (0x%x)", eglGetError());
        return false;
    }
    if (!shareGroup_) shareGroup_ = Renderer::newContextId();
    contextId_ = Renderer::newContextId();
    liveContexts().push_back({context_, shareGroup_});
    return true;
}

bool OffscreenGLView::createSurface(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("GLVIEW: bad surface size %dx%d", width, height);
        return false;
    }
    const EGLint attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config_, attribs);
    if (surface_ == EGL_NO_SURFACE) {
        log("GLVIEW: eglCreatePbufferSurface %dx%d failed (0x%x)", width, height, eglGetError());
        return false;
    }
    return true;
}

void OffscreenGLView::makeCurrent() {
    if (!isOpenGLReady()) return;
    eglMakeCurrent(display_, surface_, surface_, context_);
    Renderer::getInstance()->setDesktopGL(false);
    Renderer::getInstance()->contextMadeCurrent(contextId_, shareGroup_);
}

void OffscreenGLView::swapBuffers() {
    if (isOpenGLReady()) glFlush();
}

void OffscreenGLView::end() {
    if (display_ == EGL_NO_DISPLAY) return;
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) {
        forgetLive(context_);
        eglDestroyContext(display_, context_);
    }
    surface_ = EGL_NO_SURFACE;
    context_ = EGL_NO_CONTEXT;
}

void OffscreenGLView::setFrameSize(float width, float height) {
    if (display_ != EGL_NO_DISPLAY && context_ != EGL_NO_CONTEXT) {
        bool current = eglGetCurrentContext() == context_;
        if (current) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        surface_ = EGL_NO_SURFACE;
        if (!createSurface(static_cast<int>(width), static_cast<int>(height))) return;
        if (current) makeCurrent();
    }
    GLView::setFrameSize(width, height);
}

bool OffscreenGLView::recreateContext() {
    if (display_ == EGL_NO_DISPLAY) return false;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) {
        forgetLive(context_);
        eglDestroyContext(display_, context_);
    }
    context_ = EGL_NO_CONTEXT;
    if (!createContext(false)) return false;
    makeCurrent();  // a group of its own: the renderer rebuilds everything
    return true;
}

Image* OffscreenGLView::readPixels() {
    makeCurrent();
    Size s = getFrameSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return Renderer::getInstance()->readPixels(0, 0, static_cast<int>(s.width), static_cast<int>(s.height));
}

}  // namespace eng
