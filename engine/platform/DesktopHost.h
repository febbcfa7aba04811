#pragma once
// The desktop host: opens the GL view (an SDL window, or the offscreen surface when headless or
// without a display), runs one frame at a time with frame pacing, takes screenshots and
// re-creates the GL context on request. The Java launcher drives it through the natives of
// com.quorvane.desktop.DesktopHost; C++ tools may drive it directly. Game-loop thread only.

#include <atomic>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/GLView.h"

namespace eng {

struct HostOptions {
    bool headless = false;
    int width = 450;
    int height = 800;
    // The game's save folder (the engine's writable path); "" keeps the default.
    std::string saveDir;
    // The packaged resources; "" keeps the default.
    std::string resourceDir;
};

class DesktopHost {
public:
    enum FrameResult { FRAME_QUIT = 0, FRAME_OK = 1, FRAME_CONTEXT_RECREATED = 2 };

    static DesktopHost* getInstance();

    // Opens the view. False (logged) when neither a window nor an offscreen surface can be had.
    bool open(const HostOptions& options);
    // The view that open() made; the renderer entry hands it to the director.
    GLView* getGLView() const { return view_.get(); }
    bool isHeadless() const { return headless_; }

    // Reads input, runs one director frame, presents it. After recreateContext() the next call
    // makes the new context and returns FRAME_CONTEXT_RECREATED instead: the caller runs the
    // renderer entry again before the next frame.
    FrameResult frame();
    // The next frame is also written as a PNG file.
    void requestScreenshot(const std::string& path) { screenshotPath_ = path; }
    void recreateContext() { recreatePending_ = true; }
    // Ends the frame loop after the current frame. Safe from any thread.
    void requestQuit() { quitRequested_ = true; }
    // Ends the scene, the audio and the HTTP client, and closes the view.
    void close();

private:
    DesktopHost() = default;

    RefPtr<GLView> view_;
    bool headless_ = false;
    bool recreatePending_ = false;
    std::atomic<bool> quitRequested_{false};
    std::string screenshotPath_;
    long long lastFrameMicros_ = 0;
};

// The engine's demo: a small scene (from a scene file) that shows the finger and reacts to Back.
// Used by the launcher when the library holds no game. Its renderer entry follows the same two
// paths as the game's: first call starts the application, later calls rebuild GL after a lost
// context.
void runDemoRendererEntry(int width, int height);

}  // namespace eng
