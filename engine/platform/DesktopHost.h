#pragma once
// The desktop host: opens the GL view (an SDL window, or the offscreen surface when headless or
// without a display), runs one frame at a time with frame pacing, takes screenshots and
// re-creates the GL context on request. The Java launcher drives it through the natives of
// com.quorvane.desktop.DesktopHost; C++ tools may drive it directly. Game-loop thread only.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/input/GLView.h"
#include "engine/platform/InputTape.h"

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

// A recorded, replayed or played run (see startSession).
struct SessionOptions {
    // Write every input event, the frame hashes and the header to this file.
    std::string recordPath;
    // Feed the input of this recording instead of the window's, and check its frame hashes.
    std::string replayPath;
    uint64_t seed = 0;
    // A frame hash every this many frames, and one after the last; 0 takes only the last.
    int hashEvery = 30;
    // Nothing is drawn (headless only): the frame hashes hold the game's state, not pixels. A
    // replay draws when its recording holds pixel hashes.
    bool simulate = false;
    // False drops the window's own input (the autoplayer is the only finger).
    bool windowInput = true;
    // "key=value" settings kept in the recording's header.
    std::vector<std::string> settings;
    // The configuration document whose hash the recording keeps (a resource name).
    std::string configDocument = "config.bin";
};

class DesktopHost {
public:
    enum FrameResult { FRAME_QUIT = 0, FRAME_OK = 1, FRAME_CONTEXT_RECREATED = 2 };

    static DesktopHost* getInstance();
    // Any thread, ahead of a headless open(): opens the offscreen view's EGL display with its first
    // context (OffscreenGLView::prepare), then loads the system fonts' configuration.
    static void prepareHeadless();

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
    // While replaying, only the recording's own context losses count.
    void recreateContext();
    // Ends the frame loop after the current frame. Safe from any thread.
    void requestQuit() { quitRequested_ = true; }
    // Ends the scene, the audio and the HTTP client, and closes the view.
    void close();

    // ---- Sessions: fixed-step frames on a clock that advances one step per frame, so that a
    // run is exactly reproducible; recording or replaying the input (DesktopHostSession.cpp).
    // Call after open(), before the renderer entry. False with *error when the recording cannot be
    // written, or cannot be replayed here: damaged, from another build, another configuration or
    // another surface size.
    bool startSession(const SessionOptions& options, std::string* error);
    bool inSession() const { return session_ != nullptr; }
    bool isReplaying() const;
    // The header of the recording being replayed, or null.
    const TapeHeader* replayHeader() const;
    // The run's seed: the replayed recording's, else the one startSession was given.
    uint64_t sessionSeed() const;
    // Frames run since startSession.
    uint32_t frameNumber() const { return frameNumber_; }
    // Feeds input as the window would; it reaches the engine at the start of the next frame.
    // Ignored while replaying.
    void feed(const ViewInputEvent& event);
    // Called after every frame with the number of frames run so far.
    using FrameObserver = std::function<void(uint32_t frames)>;
    void setFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }
    // Reads back the frame just drawn (offscreen only): RGBA rows from the top. False in a window.
    bool readFrame(std::vector<unsigned char>& rgba, int& width, int& height);
    // Writes the recording (record) or checks that the replay reached its end with every frame
    // hash matching and at least one checked. False with *error otherwise. Ends the session
    // either way.
    bool finishSession(std::string* error);
    // True while frames run without drawing (a simulating session).
    bool isSimulating() const;
    // The next frame is drawn even while nothing else is (for a picture of it).
    void drawNextFrame() { drawNext_ = true; }
    // The frame just run was drawn.
    bool frameWasDrawn() const { return frameDrawn_; }
    // A hash of what the running scene holds: every node's kind, place, size, turn, scale,
    // colour, visibility, tag and text, in tree order.
    static uint64_t stateHash();
    // This build's identity: a hash of the binary that holds the engine.
    static std::string buildId();

private:
    DesktopHost();
    ~DesktopHost();

    RefPtr<GLView> view_;
    bool headless_ = false;
    bool recreatePending_ = false;
    std::atomic<bool> quitRequested_{false};
    std::string screenshotPath_;
    long long lastFrameMicros_ = 0;
    bool drawNext_ = false;
    bool frameDrawn_ = false;

    // Session state (DesktopHostSession.cpp).
    struct Session;
    void sessionBeforeFrame();
    void sessionContextLost();
    void sessionFeedInput();
    bool sessionInputTap(const ViewInputEvent& event);
    void sessionAfterFrame();
    bool frameHash(TapeHeader::HashKind kind, uint64_t& hash);
    std::unique_ptr<Session> session_;
    std::unique_ptr<ManualClock> frameClock_;
    uint32_t frameNumber_ = 0;
    FrameObserver frameObserver_;
};

// The engine's demo: a small scene (from a scene file) that shows the finger and reacts to Back.
// Used by the launcher when the library holds no game. Its renderer entry follows the same two
// paths as the game's: first call starts the application, later calls rebuild GL after a lost
// context.
void runDemoRendererEntry(int width, int height);

}  // namespace eng
