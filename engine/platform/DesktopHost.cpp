#include "engine/platform/DesktopHost.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/media/AudioEngine.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/OffscreenGLView.h"
#include "engine/platform/SdlGLView.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {
// The steady clock does not jump when the system time is changed, so differences between frames
// stay meaningful.
long long nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
// Shrinks a window that would not fit on the main display, keeping its aspect.
void fitToDisplay(int& width, int& height) {
    // The display can be asked for its size only once SDL's video part is up, and this runs before
    // the window exists. On failure the size stays as requested.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    // Offscreen and dummy "displays" have no real size.
    if (!driver || std::string(driver) == "offscreen" || std::string(driver) == "dummy") return;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The tighter direction decides. For 450x800 on a usable area of 1366x728, height gives 0.9 *
    // 728 / 800 = 0.819, so the window becomes 368x655. A fit of 1 or more changes nothing;
    // windows are never enlarged.
    double fit = std::min(0.95 * usable.w / width, 0.9 * usable.h / height);
    if (fit >= 1) return;
    log("HOST: %dx%d does not fit the display; the window is %dx%d", width, height,
        static_cast<int>(width * fit), static_cast<int>(height * fit));
    width = static_cast<int>(width * fit);
    height = static_cast<int>(height * fit);
}
}  // namespace

void DesktopHost::prepareHeadless() {
    OffscreenGLView::prepare();
    FontCache::prepare();
}

DesktopHost* DesktopHost::getInstance() {
    static DesktopHost host;
    return &host;
}

bool DesktopHost::open(const HostOptions& options) {
    if (view_) return true;
    // The launcher's limits: a side, and the pixels of a frame (64 MiB of RGBA).
    constexpr long long kMaxSide = 8192, kMaxPixels = 4096LL * 4096LL;
    if (options.width <= 0 || options.height <= 0 || options.width > kMaxSide || options.height > kMaxSide ||
        static_cast<long long>(options.width) * options.height > kMaxPixels) {
        log("HOST: a surface of %dx%d pixels is beyond the limit (%lld a side, %lld in all)", options.width,
            options.height, kMaxSide, kMaxPixels);
        return false;
    }
    quitRequested_ = false;
    headless_ = false;
    FileUtils* files = FileUtils::getInstance();
    // Relative folders are made absolute against the working folder once, here: the file
    // utilities would read a relative writable folder against the resources.
    auto absolute = [](const std::string& path) {
        std::error_code ec;
        std::filesystem::path full = std::filesystem::absolute(path, ec);
        return ec ? path : full.lexically_normal().string();
    };
    if (!options.resourceDir.empty() && !files->isDirectoryExist(absolute(options.resourceDir))) {
        log("HOST: no resource folder at %s", absolute(options.resourceDir).c_str());
        return false;
    }
    if (!options.saveDir.empty()) {
        files->setWritablePath(absolute(options.saveDir));
        files->createDirectory(files->getWritablePath());
    }
    if (!options.resourceDir.empty()) files->setResourceRoot(absolute(options.resourceDir));

    if (!options.headless) {
        int width = options.width, height = options.height;
        fitToDisplay(width, height);
        if (SdlGLView* window = SdlGLView::create("Glyphfall", width, height))
            view_ = window;
        else
            log("HOST: no window; running headless");
    }
    if (!view_) {
        headless_ = true;
        view_ = OffscreenGLView::create(options.width, options.height);
    }
    if (!view_) {
        log("HOST: no GL surface");
        return false;
    }
    // Headless runs step time exactly, so that a run can be repeated frame for frame.
    if (headless_)
        Director::getInstance()->setFixedDeltaTime(Director::getInstance()->getAnimationInterval());
    log("HOST: %s view of %dx%d pixels", headless_ ? "offscreen" : "window",
        static_cast<int>(view_->getFrameSize().width), static_cast<int>(view_->getFrameSize().height));
    return true;
}

DesktopHost::FrameResult DesktopHost::frame() {
    if (!view_ || quitRequested_) return FRAME_QUIT;
    if (session_) sessionBeforeFrame();
    if (recreatePending_) {
        recreatePending_ = false;
        if (session_) sessionContextLost();
        if (!view_->recreateContext()) {
            log("HOST: the GL context could not be made again");
            return FRAME_QUIT;
        }
        log("HOST: GL context re-created");
        return FRAME_CONTEXT_RECREATED;
    }

    view_->pollEvents();
    if (session_) sessionFeedInput();
    if (view_->shouldClose()) return FRAME_QUIT;
    bool viewTakesShot = !screenshotPath_.empty() && view_->requestScreenshot(screenshotPath_);
    Director* director = Director::getInstance();
    const bool drawOnce = drawNext_ && director->isDrawingSkipped();
    drawNext_ = false;
    if (drawOnce) director->setDrawingSkipped(false);
    frameDrawn_ = !director->isDrawingSkipped();
    director->mainLoop();
    if (drawOnce) director->setDrawingSkipped(true);
    // Nothing drawn means no swap, which is where the driver lets go of what the frame's GL work
    // (textures of changed labels, the stroke trail) left for deletion: without a flush now and
    // then it grows.
    if (director->isDrawingSkipped() && director->getTotalFrames() % 16 == 0) {
        view_->makeCurrent();
        glFlush();
    }
    if (!viewTakesShot && !screenshotPath_.empty()) {
        view_->makeCurrent();
        Size size = view_->getFrameSize();
        if (!writeFramebufferPng(screenshotPath_, static_cast<int>(size.width),
                                 static_cast<int>(size.height)))
            log("HOST: cannot write the screenshot %s", screenshotPath_.c_str());
    }
    screenshotPath_.clear();
    if (session_) sessionAfterFrame();

    // A window keeps to the frame interval (vertical sync may already have waited).
    if (!headless_) {
        long long interval = static_cast<long long>(director->getAnimationInterval() * 1e6);
        long long elapsed = nowMicros() - lastFrameMicros_;
        if (lastFrameMicros_ > 0 && elapsed < interval)
            std::this_thread::sleep_for(std::chrono::microseconds(interval - elapsed));
        lastFrameMicros_ = nowMicros();
    }
    return quitRequested_ ? FRAME_QUIT : FRAME_OK;
}

void DesktopHost::recreateContext() {
    // A replay loses the context where the recording did, and nowhere else.
    if (!isReplaying()) recreatePending_ = true;
}

void DesktopHost::close() {
    HttpClient::reset();
    TextureCache::getInstance()->cancelPreloads();
    AudioEngine::end();
    Director::reset();
    if (view_) view_->end();
    view_ = nullptr;
}

}  // namespace eng
