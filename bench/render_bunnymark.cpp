// Bunnymark: N sprites bounce around a 720 x 1280 surface, every one moved every frame, each
// showing one of the 64 cells (32 x 32) of one 256 x 256 atlas. The motion is a fixed step of a
// 60th of a second from seed 42. The engine draws the sprites as nodes of the scene tree through
// its batching renderer; SDL2's own 2-D renderer (opengles2 back end, batching on) draws the same
// workload with one SDL_RenderCopyF a sprite.
//
// With a display (DISPLAY set, e.g. under xvfb-run) both draw into a 720 x 1280 window and end a
// frame with its buffer swap; without one, into an offscreen surface (the engine's EGL pbuffer,
// SDL's offscreen video driver). No frame is read back: the driver finishes frames at its own
// pace, as a game's frames are.
//
// "CPU" is the main thread's CPU time per frame (Google Benchmark measures the calling thread);
// llvmpipe rasterises on worker threads, which "Time" (wall clock) includes. Counters: draws =
// the engine's draw calls per frame (SDL's are counted by the driver, see --callgrind below),
// proc_cpu_ms = the whole process's CPU time per frame, lit = pixels lit by one more frame drawn
// and read back after the timed ones.
// BM_EngineSpritesWithoutGL runs the engine's frames without handing the batches to GL: the
// engine's own main-thread cost, apart from the driver's.
//
// The engine's window has a desktop OpenGL 2.1 context (quads drawn as GL_QUADS) where the display
// has one; GLYPHFALL_GL=es gives it OpenGL ES 2.0, as SDL's renderer has.
//
// For instruction counts, run one workload for a fixed number of frames under callgrind:
//   LP_NUM_THREADS=2 valgrind --tool=callgrind --separate-threads=yes
//     bench_render_bunnymark --callgrind engine|engine-nogl|sdl|sfml N FRAMES
// The counts are zeroed after two warm-up frames and dumped after FRAMES more (both ends finished
// with glFinish); bench/callgrind_split.py splits the dump by thread and library. One more frame,
// not counted, is then read back: the pixels lit and a hash of its colours are printed, so that
// two builds' frames can be compared (the same option runs without valgrind too).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#ifdef GLYPHFALL_BENCH_SFML
#include <SFML/Graphics.hpp>
#endif

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/platform/OffscreenGLView.h"
#include "engine/platform/SdlGLView.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kAtlas = 256, kCell = 32, kCellsPerRow = kAtlas / kCell, kCells = kCellsPerRow * kCellsPerRow;
constexpr float kStep = 1.0f / 60;

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// 64 cells, each its own colour, opaque inside a transparent 2-pixel border; premultiplied.
std::vector<unsigned char> atlasPixels() {
    std::vector<unsigned char> px(static_cast<size_t>(kAtlas) * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * kAtlas + x) * 4];
            const int cell = (y / kCell) * kCellsPerRow + x / kCell, cx = x % kCell, cy = y % kCell;
            const bool body = cx >= 2 && cx < kCell - 2 && cy >= 2 && cy < kCell - 2;
            p[0] = static_cast<unsigned char>(body ? 80 + cell * 2 : 0);
            p[1] = static_cast<unsigned char>(body ? 255 - cell * 3 : 0);
            p[2] = static_cast<unsigned char>(body ? 40 + (cell * 37) % 200 : 0);
            p[3] = body ? 255 : 0;
        }
    return px;
}

// Centre and velocity (pixels a second) of a sprite, y up; its atlas cell.
struct Bunny {
    float x, y, vx, vy;
    int cell;
};

std::vector<Bunny> makeBunnies(int n) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> px(kCell / 2.f, kWidth - kCell / 2.f),
        py(kCell / 2.f, kHeight - kCell / 2.f), vel(-300, 300);
    std::uniform_int_distribution<int> cell(0, kCells - 1);
    std::vector<Bunny> b(static_cast<size_t>(n));
    for (auto& bunny : b) {
        bunny.x = px(rng), bunny.y = py(rng), bunny.vx = vel(rng), bunny.vy = vel(rng);
        bunny.cell = cell(rng);
    }
    return b;
}

// The same fixed step for every renderer: straight lines, bounces off the edges.
void step(Bunny& b) {
    constexpr float lo = kCell / 2.f, hiX = kWidth - kCell / 2.f, hiY = kHeight - kCell / 2.f;
    b.x += b.vx * kStep;
    b.y += b.vy * kStep;
    if (b.x < lo) b.x = 2 * lo - b.x, b.vx = -b.vx;
    if (b.x > hiX) b.x = 2 * hiX - b.x, b.vx = -b.vx;
    if (b.y < lo) b.y = 2 * lo - b.y, b.vy = -b.vy;
    if (b.y > hiY) b.y = 2 * hiY - b.y, b.vy = -b.vy;
}

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// FNV-1a of the colours of the frame litPixels read last, to tell builds' frames apart.
uint64_t lastFrameHash = 0;

// Pixels of a whole frame with any colour, read by the given function.
double litPixels(const std::function<void(unsigned char*)>& read) {
    std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 4);
    read(px.data());
    size_t lit = 0;
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < px.size(); i += 4) {
        lit += (px[i] | px[i + 1] | px[i + 2]) != 0;
        for (size_t k = 0; k < 3; ++k) hash = (hash ^ px[i + k]) * 1099511628211ull;
    }
    lastFrameHash = hash;
    return double(lit);
}

// One view for the program: a window when there is a display, else a pbuffer.
eng::GLView* engineView() {
    static eng::GLView* view = []() -> eng::GLView* {
        eng::GLView* v = nullptr;
        if (haveDisplay())
            v = eng::SdlGLView::create("bunnymark", kWidth, kHeight, false);
        else
            v = eng::OffscreenGLView::create(kWidth, kHeight);
        if (v) v->retain();
        return v;
    }();
    return view;
}

// A workload set up and ready to draw frames; frame() moves every sprite and draws once.
struct Workload {
    std::function<void()> frame;
    std::function<double()> drawCalls;  // per frame, where the program can tell
    std::function<void()> finish;       // waits for the frames sent so far
    std::function<double()> lit;        // pixels lit by one more frame, read back (not timed)
    std::function<void()> teardown;
    std::string label;
};

bool makeEngine(int n, bool submit, Workload& w) {
    eng::GLView* view = engineView();
    if (!view) return false;
    auto* director = eng::Director::getInstance();
    view->makeCurrent();
    view->setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    director->setFixedDeltaTime(kStep);
    eng::Director::getInstance()->installRendererDrawHook();

    std::vector<unsigned char> px = atlasPixels();
    eng::Texture2D* texture = eng::Texture2D::create();
    eng::Image* image = eng::Image::create();
    image->initWithRawData(px.data(), kAtlas, kAtlas, true, true);
    texture->initWithImage(image);
    // Sprites show 1:1, and the peers sample the nearest texel (SDL's and SFML's default).
    if (!std::getenv("BUNNYMARK_LINEAR")) texture->setAliasTexParameters();
    eng::Scene* scene = eng::Scene::create();
    auto bunnies = std::make_shared<std::vector<Bunny>>(makeBunnies(n));
    auto sprites = std::make_shared<std::vector<eng::Sprite*>>();
    for (const Bunny& b : *bunnies) {
        const float u = float(b.cell % kCellsPerRow * kCell), v = float(b.cell / kCellsPerRow * kCell);
        eng::Sprite* s = eng::Sprite::createWithTexture(texture, eng::Rect(u, v, kCell, kCell));
        s->setPosition(b.x, b.y);
        scene->addChild(s);
        sprites->push_back(s);
    }
    director->runWithScene(scene);
    director->mainLoop();
    eng::Renderer::getInstance()->setSubmitToGL(submit);
    // BUNNYMARK_SUBMIT=indexed|subdata|arrays picks how batches reach the driver.
    using S = eng::Renderer::Submission;
    const char* form = std::getenv("BUNNYMARK_SUBMIT");
    S submission = eng::Renderer::getInstance()->getSubmission();
    if (form)
        submission = !std::strcmp(form, "arrays")    ? S::Arrays
                     : !std::strcmp(form, "subdata") ? S::IndexedSubData
                                                     : S::Indexed;
    eng::Renderer::getInstance()->setSubmission(submission);
    w.label = std::string(haveDisplay() ? "window" : "offscreen") +
              (eng::Renderer::getInstance()->isDesktopGL() ? ", desktop GL" : ", GL ES");
    const bool snap = std::getenv("BUNNYMARK_SNAP") != nullptr;  // whole-pixel positions (experiment)
    w.frame = [=] {
        // Pointers taken once: setPosition is a virtual call, after which the vectors would be
        // read again.
        Bunny* b = bunnies->data();
        eng::Sprite* const* s = sprites->data();
        const size_t n = bunnies->size();
        if (snap)
            for (size_t i = 0; i < n; ++i) {
                step(b[i]);
                s[i]->setPosition(std::floor(b[i].x), std::floor(b[i].y));
            }
        else
            for (size_t i = 0; i < n; ++i) {
                step(b[i]);
                s[i]->setPosition(b[i].x, b[i].y);
            }
        director->mainLoop();
    };
    w.drawCalls = [] { return double(eng::Renderer::getInstance()->getDrawCalls()); };
    w.finish = [] { glFinish(); };
    w.lit = [=] {
        if (!submit) return -1.0;
        eng::drawScene(director->getRunningScene(), view->getViewPortRect(), view->getDesignResolutionSize());
        return litPixels(
            [](unsigned char* px) { glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px); });
    };
    w.teardown = [=] {
        eng::Renderer::getInstance()->setSubmitToGL(true);
        eng::Director::reset();
        eng::AutoreleasePool::getInstance()->drain();
    };
    return true;
}

bool makeSdl(int n, Workload& w, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (!haveDisplay() && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_Window* window = SDL_CreateWindow("bunnymark SDL", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        error = SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    w.label = std::string(info.name) + (haveDisplay() ? ", window" : ", offscreen");
    std::vector<unsigned char> px = atlasPixels();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlas, kAtlas);
    SDL_UpdateTexture(texture, nullptr, px.data(), kAtlas * 4);
    // The atlas is premultiplied, as the engine's is.
    SDL_SetTextureBlendMode(
        texture, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                            SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    auto bunnies = std::make_shared<std::vector<Bunny>>(makeBunnies(n));
    w.frame = [=] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (Bunny& b : *bunnies) {
            step(b);
            SDL_Rect src{b.cell % kCellsPerRow * kCell, b.cell / kCellsPerRow * kCell, kCell, kCell};
            // The same placement as a centre-anchored sprite, in SDL's y-down space.
            SDL_FRect dst{b.x - kCell / 2.f, kHeight - b.y - kCell / 2.f, kCell, kCell};
            SDL_RenderCopyF(renderer, texture, &src, &dst);
        }
        SDL_RenderPresent(renderer);
    };
    w.drawCalls = [] { return -1.0; };
    w.finish = [=] { SDL_RenderFlush(renderer), glFinish(); };
    w.lit = [=] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (Bunny& b : *bunnies) {
            SDL_Rect src{b.cell % kCellsPerRow * kCell, b.cell / kCellsPerRow * kCell, kCell, kCell};
            SDL_FRect dst{b.x - kCell / 2.f, kHeight - b.y - kCell / 2.f, kCell, kCell};
            SDL_RenderCopyF(renderer, texture, &src, &dst);
        }
        return litPixels([=](unsigned char* px) {
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, px, kWidth * 4);
        });
    };
    w.teardown = [=] {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    };
    return true;
}

#ifdef GLYPHFALL_BENCH_SFML
// SFML 2.5, the plain loop: one vertex array of quads (GL_QUADS from client memory, desktop GL,
// fixed function). Each frame moves every sprite and writes its four vertices (position, colour,
// texture coordinate) straight into the array through one pointer taken per frame, then draws the
// array with one call; a window only.
bool makeSfml(int n, Workload& w, std::string& error) {
    if (!haveDisplay()) {
        error = "SFML needs a display";
        return false;
    }
    auto window = std::make_shared<sf::RenderWindow>(sf::VideoMode(kWidth, kHeight), "bunnymark SFML");
    window->setVerticalSyncEnabled(false);
    auto texture = std::make_shared<sf::Texture>();
    texture->create(kAtlas, kAtlas);
    std::vector<unsigned char> px = atlasPixels();
    texture->update(px.data());
    auto quads = std::make_shared<sf::VertexArray>(sf::Quads, static_cast<size_t>(n) * 4);
    auto bunnies = std::make_shared<std::vector<Bunny>>(makeBunnies(n));
    const sf::BlendMode premultiplied(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha);
    w.label = "sfml, window";
    w.frame = [=] {
        window->clear(sf::Color::Black);
        sf::Vertex* q = &(*quads)[0];
        const sf::Color white = sf::Color::White;
        for (Bunny& b : *bunnies) {
            step(b);
            const float x = b.x - kCell / 2.f, y = kHeight - b.y - kCell / 2.f;
            const float u = float(b.cell % kCellsPerRow * kCell), v = float(b.cell / kCellsPerRow * kCell);
            // Fields, not sf::Vertex's constructors (out of line in SFML 2.5).
            auto put = [white](sf::Vertex& to, float px, float py, float tu, float tv) {
                to.position.x = px, to.position.y = py;
                to.color = white;
                to.texCoords.x = tu, to.texCoords.y = tv;
            };
            put(q[0], x, y, u, v);
            put(q[1], x + kCell, y, u + kCell, v);
            put(q[2], x + kCell, y + kCell, u + kCell, v + kCell);
            put(q[3], x, y + kCell, u, v + kCell);
            q += 4;
        }
        window->draw(*quads, sf::RenderStates(premultiplied, sf::Transform(), texture.get(), nullptr));
        window->display();
    };
    w.drawCalls = [] { return 1.0; };
    w.finish = [=] { window->setActive(true), glFinish(); };
    w.lit = [=] {
        window->clear(sf::Color::Black);
        window->draw(*quads, sf::RenderStates(premultiplied, sf::Transform(), texture.get(), nullptr));
        return litPixels(
            [](unsigned char* p) { glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p); });
    };
    w.teardown = [=] { window->close(); };
    return true;
}
#endif

void run(benchmark::State& state, Workload& w) {
    state.SetLabel(w.label);
    double cpu0 = processCpuSeconds();
    for (auto _ : state) w.frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["proc_cpu_ms"] = (processCpuSeconds() - cpu0) * 1000 / frames;
    if (w.drawCalls() >= 0) state.counters["draws"] = w.drawCalls();
    w.finish();
    const double lit = w.lit();
    if (lit >= 0) state.counters["lit"] = lit;
    if (lit == 0) state.SkipWithError("the frame drew nothing");
    w.teardown();
}

void BM_EngineSprites(benchmark::State& state) {
    Workload w;
    if (!makeEngine(static_cast<int>(state.range(0)), true, w)) return state.SkipWithError("no GL view");
    run(state, w);
}
// The engine's own share: the same frames with the batches built but not sent to GL.
void BM_EngineSpritesWithoutGL(benchmark::State& state) {
    Workload w;
    if (!makeEngine(static_cast<int>(state.range(0)), false, w)) return state.SkipWithError("no GL view");
    run(state, w);
}
void BM_SDLRenderer(benchmark::State& state) {
    Workload w;
    std::string error;
    if (!makeSdl(static_cast<int>(state.range(0)), w, error)) return state.SkipWithError(error.c_str());
    run(state, w);
}

#ifdef GLYPHFALL_BENCH_SFML
void BM_SFMLVertexArray(benchmark::State& state) {
    Workload w;
    std::string error;
    if (!makeSfml(static_cast<int>(state.range(0)), w, error)) return state.SkipWithError(error.c_str());
    run(state, w);
}
BENCHMARK(BM_SFMLVertexArray)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_EngineSprites)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSpritesWithoutGL)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SDLRenderer)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// --callgrind WHO N FRAMES: FRAMES frames of one workload, the only ones callgrind collects.
int runForCallgrind(const std::string& who, int n, int frames) {
    Workload w;
    std::string error = "no GL view";
    bool ok = false;
    if (who == "sdl") ok = makeSdl(n, w, error);
#ifdef GLYPHFALL_BENCH_SFML
    else if (who == "sfml")
        ok = makeSfml(n, w, error);
#endif
    else
        ok = makeEngine(n, who != "engine-nogl", w);
    if (!ok) {
        std::fprintf(stderr, "bunnymark: %s\n", error.c_str());
        return 1;
    }
    for (int i = 0; i < 2; ++i) w.frame();
    w.finish();
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < frames; ++i) w.frame();
    w.finish();
    CALLGRIND_DUMP_STATS_AT("measured frames");
    std::printf("%s (%s), %d sprites, %d frames; engine draws per frame: %g\n", who.c_str(), w.label.c_str(),
                n, frames, w.drawCalls());
    const double lit = w.lit();
    std::printf("one more frame read back: %g pixels lit, colours' FNV-1a %016llx\n", lit,
                static_cast<unsigned long long>(lastFrameHash));
    w.teardown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--callgrind") == 0)
        return runForCallgrind(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
