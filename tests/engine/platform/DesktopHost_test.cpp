#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

struct Png {
    explicit Png(const std::string& path) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Png() {
        if (surface) SDL_FreeSurface(surface);
    }
    // Pixel (x, y) from the top left.
    Color4B at(int x, int y) const {
        const auto* p = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in rows [y0, y1) that differ from `background`.
    int countOther(int y0, int y1, Color4B background) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < surface->w; ++x) n += !(at(x, y) == background);
        return n;
    }
    SDL_Surface* surface = nullptr;
};

struct Observer : Ref {
    Observer() = default;
    int heard = 0;
};

// The whole host path in one run (the host and the demo live once per process): a headless view,
// the demo's renderer entry, frames with screenshots, a lost context and the entry's second path,
// then Back ending the run.
TEST(DesktopHost, RunsTheDemoHeadlessThroughAContextLossUntilBack) {
    gftest::TempDir dir;
    HostOptions options;
    options.headless = true;
    options.width = 360;
    options.height = 640;
    options.saveDir = dir.path() + "/save/";
    DesktopHost* host = DesktopHost::getInstance();
    // A surface beyond the limits is refused before anything is made.
    for (auto [w, h] : {std::pair{20000, 20000}, std::pair{8193, 100}, std::pair{4097, 4097}}) {
        HostOptions huge = options;
        huge.width = w;
        huge.height = h;
        EXPECT_FALSE(host->open(huge)) << w << "x" << h;
        EXPECT_EQ(host->getGLView(), nullptr);
    }
    ASSERT_TRUE(host->open(options));
    EXPECT_TRUE(host->isHeadless());
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir.path() + "/save/");
    EXPECT_TRUE(FileUtils::getInstance()->isDirectoryExist(dir.path() + "/save/"));

    runDemoRendererEntry(360, 640);
    Director* director = Director::getInstance();
    ASSERT_EQ(director->getOpenGLView(), host->getGLView());
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getVisibleSize(), Size(720, 1280));

    for (int i = 0; i < 5; ++i) ASSERT_EQ(host->frame(), DesktopHost::FRAME_OK);
    host->requestScreenshot(dir.file("before.png"));
    ASSERT_EQ(host->frame(), DesktopHost::FRAME_OK);

    auto* observer = new Observer();
    NotificationCenter::getInstance()->addObserver(
        observer, [observer](Ref*) { ++observer->heard; }, "event_come_to_foreground");
    host->recreateContext();
    ASSERT_EQ(host->frame(), DesktopHost::FRAME_CONTEXT_RECREATED);
    runDemoRendererEntry(360, 640);
    EXPECT_EQ(observer->heard, 1);
    host->requestScreenshot(dir.file("after.png"));
    ASSERT_EQ(host->frame(), DesktopHost::FRAME_OK);

    const Color4B background{24, 28, 48, 255};
    for (const char* name : {"before.png", "after.png"}) {
        Png shot(dir.file(name));
        ASSERT_NE(shot.surface, nullptr) << name;
        EXPECT_EQ(shot.surface->w, 360);
        EXPECT_EQ(shot.at(5, 5), background) << name;
        // The textures of the labels came back with the new context.
        EXPECT_GT(shot.countOther(20, 120, background), 100) << name;
    }

    director->getKeyDispatcher()->dispatchBackClicked();
    EXPECT_EQ(host->frame(), DesktopHost::FRAME_QUIT);
    NotificationCenter::getInstance()->removeAllObservers(observer);
    observer->release();
    host->close();
    EXPECT_EQ(host->getGLView(), nullptr);
}

}  // namespace
