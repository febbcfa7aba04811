/*
 * Feeds made-up SDL events to a window view and checks what reaches the game: one finger, the Back
 * key, and background and foreground calls. The view turns window pixels into design points, and
 * the director's dispatchers pass touches and keys to a recorder that lists them in order. The
 * fixture builds the view on SDL's offscreen driver, so no display is needed. The drawing tests
 * clear the frame to known colours, write it to a PNG file and read the pixels back; the last one
 * makes an offscreen view of its own.
 */
#include <GLES2/gl2.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/input/input.h"
#include "engine/platform/OffscreenGLView.h"
#include "engine/platform/SdlGLView.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// Records the finger and the Back key as a game layer sees them.
struct Recorder : TouchDelegate, KeyDelegate {
    bool onTouchBegan(Touch* t, Event*) override { return note("began", t); }
    void onTouchMoved(Touch* t, Event*) override { note("moved", t); }
    void onTouchEnded(Touch* t, Event*) override { note("ended", t); }
    void onTouchCancelled(Touch* t, Event*) override { note("cancelled", t); }
    void keyBackClicked() override { events.push_back("back"); }
    // Puts both positions of a touch at the same index of gl and view; events also holds Back
    // keys, so its indexes can differ. getLocation counts y up from the bottom and
    // getLocationInView down from the top: the top-left corner is 0,1280 in one and 0,0 in the
    // other.
    bool note(const char* phase, Touch* t) {
        events.push_back(phase);
        gl.push_back(t->getLocation());
        view.push_back(t->getLocationInView());
        return true;
    }
    std::vector<std::string> events;
    std::vector<Vec2> gl, view;
};

struct RecordingApplication : Application {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }
    std::vector<std::string> events;
};

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, unlike the mouse's pixels: in a 600 x 800
// window 0.5, 0.5 is the pixel 300, 400.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

// A 600 x 800 window: wider than the 9:16 design area, so show-all leaves side borders of 75
// pixels and maps 0.625 pixels to a design point.
class SdlGLViewTest : public gftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SDL's offscreen driver: a real GL ES context without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The driver has to be chosen before this, as SDL reads the variable when its video part
        // starts.
        view = SdlGLView::create("test", 600, 800);
        ASSERT_NE(view, nullptr);
        view->retain();
        // The smaller of 600/720 = 0.833 and 800/1280 = 0.625 is the scale; 720 points then take
        // 450 pixels, and half of the remaining 150 is the border.
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::SHOW_ALL);
        director()->getTouchDispatcher()->addTargetedDelegate(&recorder, 0, true);
        director()->getKeyDispatcher()->addDelegate(&recorder);
    }
    void TearDown() override {
        // The dispatchers were given the recorder's address, so it is taken out before the
        // fixture, and the recorder with it, is destroyed.
        director()->getTouchDispatcher()->removeDelegate(&recorder);
        director()->getKeyDispatcher()->removeDelegate(&recorder);
        // A failed create leaves view null, and GoogleTest still calls TearDown after a fatal
        // failure in SetUp.
        if (view) view->release();
        EngineTest::TearDown();
    }

    SdlGLView* view = nullptr;
    Recorder recorder;
};

TEST_F(SdlGLViewTest, MouseBecomesTheFingerThroughTheShowAllViewport) {
    EXPECT_EQ(view->getFrameSize(), Size(600, 800));
    // (300 - 75) / 0.625 = 360 and 400 / 0.625 = 640.
    view->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 300, 400));  // the centre
    view->handleEvent(mouse(SDL_MOUSEMOTION, 75, 0));         // the design area's top-left corner
    view->handleEvent(mouse(SDL_MOUSEMOTION, 75, 0));         // no change: no move
    view->handleEvent(mouse(SDL_MOUSEBUTTONUP, 525, 800));    // bottom-right corner
    view->handleEvent(mouse(SDL_MOUSEMOTION, 100, 100));      // released: nothing

    EXPECT_EQ(recorder.events, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(recorder.gl, (std::vector<Vec2>{{360, 640}, {0, 1280}, {720, 0}}));
    EXPECT_EQ(recorder.view, (std::vector<Vec2>{{360, 640}, {0, 0}, {720, 1280}}));
}

TEST_F(SdlGLViewTest, OneTouchScreenFingerIsTheFingerAndOthersAreIgnored) {
    view->handleEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    view->handleEvent(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));  // a second finger
    SDL_Event synthetic = mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    synthetic.button.which = SDL_TOUCH_MOUSEID;  // the mouse copy of a touch
    view->handleEvent(synthetic);
    view->handleEvent(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    // 0.125 of 600 is pixel 75, the left edge of the design area, so this lands on 0,1280 as the
    // mouse did.
    view->handleEvent(finger(SDL_FINGERMOTION, 7, 0.125f, 0.0f));
    view->handleEvent(finger(SDL_FINGERUP, 7, 0.125f, 0.0f));

    EXPECT_EQ(recorder.events, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(recorder.gl, (std::vector<Vec2>{{360, 640}, {0, 1280}, {0, 1280}}));
}

TEST_F(SdlGLViewTest, EscapeAndBackKeysAreBackAndMinimisingIsBackground) {
    RecordingApplication app;
    view->handleEvent(key(SDLK_ESCAPE));
    view->handleEvent(key(SDLK_AC_BACK));
    SDL_Event repeat = key(SDLK_ESCAPE);
    repeat.key.repeat = 1;
    // The repeats SDL sends while a key is held are dropped, so three key events give two backs.
    view->handleEvent(repeat);

    view->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 300, 400));
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // cancels the finger
    // The second message of each kind changes nothing: the application is called only when the
    // view's state really turns over.
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(view->isInBackground());
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    view->handleEvent(mouse(SDL_MOUSEBUTTONUP, 300, 400));  // the cancelled press ends nothing

    EXPECT_EQ(recorder.events, (std::vector<std::string>{"back", "back", "began", "cancelled"}));
    EXPECT_EQ(app.events, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(view->shouldClose());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    view->pollEvents();
    EXPECT_TRUE(view->shouldClose());
}

TEST_F(SdlGLViewTest, ResizingMovesTheViewport) {
    // The height now decides: 640/1280 = 0.5 is less than 720/720 = 1, so the area is 360 wide and
    // (720 - 360) / 2 = 180.
    view->setFrameSize(720, 640);  // now taller borders are at the sides: scale 0.5, offset 180
    SDL_Event resized = windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    view->handleEvent(resized);
    EXPECT_EQ(view->getFrameSize(), Size(720, 640));
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.5f);
    EXPECT_EQ(view->getViewPortRect(), Rect(180, 0, 360, 640));
    view->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 180, 640));
    EXPECT_EQ(recorder.gl, (std::vector<Vec2>{{0, 0}}));
}

TEST_F(SdlGLViewTest, RecreatedContextDrawsAndScreenshotsAreWritten) {
    ASSERT_TRUE(view->recreateContext());
    ASSERT_TRUE(view->isOpenGLReady());
    glViewport(0, 0, 600, 800);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::string path = writableDir().file("shot.png");
    // The file is looked for only after swapBuffers, so the request has to come before the swap of
    // the frame it is to show.
    view->requestScreenshot(path);
    view->swapBuffers();

    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 600);
    EXPECT_EQ(shot->h, 800);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const unsigned char*>(rgba->pixels);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[3], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

class FramebufferPngTest : public gftest::EngineTest {};

// The read-back turns GL's bottom-up rows over and makes every pixel opaque, for any number of
// rows: the frame's bottom row blue, its top row red, the rows between translucent green.
TEST_F(FramebufferPngTest, RowsRunFromTheTopAndAreOpaque) {
    // An offscreen view: its frame buffer keeps alpha, which the file must not.
    RefPtr<OffscreenGLView> view(OffscreenGLView::create(3, 4));
    ASSERT_TRUE(view && view->isOpenGLReady());
    // Heights run from 1 to 4 because a flip that swaps rows in pairs has a middle row left over
    // at odd heights and nothing to swap at 1.
    struct Case {
        int height;
        std::vector<std::array<int, 4>> rows;  // RGBA of each row of the file, from the top
    };
    const std::array<int, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    const Case cases[] = {
        {1, {red}},
        {2, {red, blue}},
        {3, {red, green, blue}},
        {4, {red, green, green, blue}},
    };
    for (const Case& c : cases) {
        glViewport(0, 0, 3, 4);
        // glClear obeys the scissor box, so the scissor is off for the whole green clear and on
        // for the single rows.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 1, 0, 0.25f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 3, 1);
        glClearColor(0, 0, 1, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
        // GL counts rows from the bottom, so height - 1 is the top one. At height 1 it is also the
        // bottom row, and red stays because it is cleared last.
        glScissor(0, c.height - 1, 3, 1);
        glClearColor(1, 0, 0, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        const std::string path = writableDir().file("rows" + std::to_string(c.height) + ".png");
        ASSERT_TRUE(writeFramebufferPng(path, 3, c.height)) << c.height;

        SDL_Surface* shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr) << c.height;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_EQ(rgba->w, 3);
        ASSERT_EQ(rgba->h, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Rows are stepped by pitch, as a surface may pad a row beyond its 3 x 4 = 12
                // bytes.
                const auto* px = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch + x * 4;
                EXPECT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}), c.rows[y])
                    << "height " << c.height << " row " << y << " column " << x;
            }
        }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
    }
}

}  // namespace
