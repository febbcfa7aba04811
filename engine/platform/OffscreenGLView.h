#pragma once
// A GL view without a window: an OpenGL ES 2.0 context on an EGL pbuffer of the frame size,
// through Mesa's surfaceless platform (no display server needed; llvmpipe renders). Tests,
// benchmarks and headless runs draw here and read the pixels back.

#include <EGL/egl.h>

#include "engine/input/GLView.h"
#include "engine/render/Image.h"

namespace eng {

class OffscreenGLView : public GLView {
public:
    // A view of width x height pixels with its context current; null (logged) when EGL cannot
    // give one.
    static OffscreenGLView* create(int width = 720, int height = 1280);
    // Opens the process's EGL display and its first context now, on the calling thread (any
    // thread), unless that is done or under way: Mesa's start takes tens of milliseconds, which a
    // caller can spend beside other work. create() waits for a start under way, or does it itself.
    static void prepare();
    ~OffscreenGLView() override;

    bool isOpenGLReady() override { return context_ != EGL_NO_CONTEXT && surface_ != EGL_NO_SURFACE; }
    void makeCurrent() override;
    // Finishes the frame's GL commands; a pbuffer has nothing to present.
    void swapBuffers() override;
    void pollEvents() override {}
    void end() override;
    // Resizes the pbuffer (its contents are lost).
    void setFrameSize(float width, float height) override;

    // Drops the GL context and makes a new one that shares nothing, as a phone does when the
    // application returns from the background; the renderer then rebuilds its GL objects,
    // programs and textures.
    bool recreateContext() override;

    // The whole surface, rows from the top, RGBA with premultiplied alpha.
    Image* readPixels();

private:
    OffscreenGLView() = default;
    // A new context, in the share group of the live offscreen contexts unless shareWithLive is
    // false or there is none (then in a group of its own).
    bool createContext(bool shareWithLive = true);
    bool createSurface(int width, int height);

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    unsigned contextId_ = 0;
    unsigned shareGroup_ = 0;
};

}  // namespace eng
