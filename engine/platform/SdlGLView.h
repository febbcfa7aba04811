#pragma once
// The GL view in an SDL window: a desktop OpenGL 2.1 context where the display has one, else (or
// with GLYPHFALL_GL=es) OpenGL ES 2.0; resizable, HiDPI-aware (the frame size is the drawable size
// in pixels).
//
// Input: the left mouse button or the first finger on a touch screen is the single finger (id 0):
// press, drag and release become touch began, moved and ended; losing the window (minimised, focus
// lost) while pressed cancels the touch. Escape and the Android Back key become Back.
// Minimising becomes background and restoring foreground (through the shared Application).
// Closing the window sets shouldClose(). Game-loop thread only.

#include <SDL.h>

#include <string>

#include "engine/input/GLView.h"

namespace eng {

class SdlGLView : public GLView {
public:
    // A window of width x height screen points; null (logged) when SDL has no video or no GL ES.
    static SdlGLView* create(const std::string& title, int width, int height, bool resizable = true);
    ~SdlGLView() override;

    bool isOpenGLReady() override { return window_ && context_; }
    void makeCurrent() override;
    void swapBuffers() override;
    void pollEvents() override;
    void end() override;
    // Resizes the window so that its drawable has this many pixels.
    void setFrameSize(float width, float height) override;

    // One SDL event as pollEvents handles it (tests push their own).
    void handleEvent(const SDL_Event& event);

    // Drops the GL context and makes a new, empty one, as a phone does when it loses the context;
    // the renderer entry must then rebuild the GL objects. False (logged) when none can be made.
    bool recreateContext() override;

    // Reads the frame before the next swap and writes it as a PNG file.
    bool requestScreenshot(const std::string& path) override {
        screenshotPath_ = path;
        return true;
    }

    bool shouldClose() const override { return shouldClose_; }
    bool isInBackground() const { return background_; }
    SDL_Window* getWindow() const { return window_; }

private:
    SdlGLView() = default;
    bool createContext();
    static void setContextAttributes(bool desktop);
    void updateFrameSizeFromWindow();
    // Window points to drawable pixels.
    void toPixels(float x, float y, float& px, float& py) const;
    void touch(int phase, float px, float py);
    void cancelTouch();
    void enterBackground();
    void enterForeground();
    void writeScreenshot();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    unsigned contextId_ = 0;
    bool wantDesktopGL_ = false;
    bool desktopGL_ = false;  // the context is desktop OpenGL, not OpenGL ES
    bool fingerDown_ = false;
    // Which input holds the finger: the mouse, or a touch-screen finger id.
    bool fingerIsTouch_ = false;
    SDL_FingerID fingerId_ = 0;
    float lastX_ = 0, lastY_ = 0;
    bool background_ = false;
    bool shouldClose_ = false;
    std::string screenshotPath_;
};

// Writes the current GL framebuffer (width x height pixels from the bottom left) as a PNG file.
bool writeFramebufferPng(const std::string& path, int width, int height);

}  // namespace eng
