// Bunnymark: N sprites of one texture bounce around a 720 x 1280 surface, every one moved every
// frame. The engine draws them as nodes of the scene tree through its batching renderer; SDL2's
// own 2-D renderer (opengles2 back end) draws the same workload with one SDL_RenderCopyF per
// sprite. Both run headless on Mesa (EGL), and both end every frame by reading one pixel back,
// so each frame's drawing is finished before the next starts.
//
// "CPU" is the main thread's CPU time per frame (Google Benchmark measures the calling thread);
// llvmpipe rasterises on worker threads, which "Time" (wall clock) includes.
// Counters: draws = draw calls per frame, proc_cpu = the whole process's CPU time per frame.
// BM_EngineSpritesWithoutGL runs the engine's frames without handing the batches to GL: the
// engine's own main-thread cost, apart from the driver's.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/OffscreenGLView.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kBunnyW = 26, kBunnyH = 37;

// A bunny-sized picture: opaque body with a transparent border.
std::vector<unsigned char> bunnyPixels() {
    std::vector<unsigned char> px(kBunnyW * kBunnyH * 4);
    for (int y = 0; y < kBunnyH; ++y)
        for (int x = 0; x < kBunnyW; ++x) {
            unsigned char* p = &px[(y * kBunnyW + x) * 4];
            bool body = x > 2 && x < kBunnyW - 3 && y > 2 && y < kBunnyH - 3;
            p[0] = 240, p[1] = static_cast<unsigned char>(200 + y), p[2] = 220, p[3] = body ? 255 : 0;
        }
    return px;
}

struct Bunny {
    float x, y, vx, vy;  // 16 bytes
};

std::vector<Bunny> makeBunnies(int n) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(0, 1), vel(-5, 5);
    std::vector<Bunny> b(static_cast<size_t>(n));
    for (auto& bunny : b) bunny = {pos(rng) * kWidth, pos(rng) * kHeight, vel(rng), vel(rng)};
    return b;
}

// The same motion for both renderers: gravity and bounces off the edges.
void step(Bunny& b) {
    b.x += b.vx;
    b.y += b.vy;
    b.vy -= 0.5f;
    if (b.x < 0) b.x = 0, b.vx = -b.vx;
    if (b.x > kWidth) b.x = kWidth, b.vx = -b.vx;
    if (b.y < 0) b.y = 0, b.vy = -b.vy * 0.85f;
    if (b.y > kHeight) b.y = kHeight, b.vy = 0;
}

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

eng::OffscreenGLView* engineView() {
    static eng::OffscreenGLView* view = [] {
        eng::OffscreenGLView* v = eng::OffscreenGLView::create(kWidth, kHeight);
        if (v) v->retain();
        return v;
    }();
    return view;
}

void runEngine(benchmark::State& state, bool submit) {
    eng::OffscreenGLView* view = engineView();
    if (!view) {
        state.SkipWithError("no EGL surface");
        return;
    }
    auto* director = eng::Director::getInstance();
    view->makeCurrent();
    view->setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    director->setFixedDeltaTime(1.0 / 60);
    eng::Renderer::installDrawHook();

    std::vector<unsigned char> px = bunnyPixels();
    eng::Texture2D* texture = eng::Texture2D::create();
    eng::Image* image = eng::Image::create();
    image->initWithRawData(px.data(), kBunnyW, kBunnyH, true, false);
    texture->initWithImage(image);
    eng::Scene* scene = eng::Scene::create();
    std::vector<Bunny> bunnies = makeBunnies(static_cast<int>(state.range(0)));
    std::vector<eng::Sprite*> sprites;
    for (const Bunny& b : bunnies) {
        eng::Sprite* s = eng::Sprite::createWithTexture(texture);
        s->setPosition(b.x, b.y);
        scene->addChild(s);
        sprites.push_back(s);
    }
    director->runWithScene(scene);
    director->mainLoop();
    eng::Renderer::getInstance()->setSubmitToGL(submit);

    double cpu0 = processCpuSeconds();
    unsigned char pixel[4];
    for (auto _ : state) {
        for (size_t i = 0; i < bunnies.size(); ++i) {
            step(bunnies[i]);
            sprites[i]->setPosition(bunnies[i].x, bunnies[i].y);
        }
        director->mainLoop();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["draws"] = eng::Renderer::getInstance()->getDrawCalls();
    state.counters["proc_cpu_ms"] = (processCpuSeconds() - cpu0) * 1000 / frames;
    eng::Renderer::getInstance()->setSubmitToGL(true);
    director->reset();
    eng::AutoreleasePool::getInstance()->drain();
}

void BM_EngineSprites(benchmark::State& state) {
    runEngine(state, true);
}
// The engine's own share: the same frames with the batches built but not sent to GL.
void BM_EngineSpritesWithoutGL(benchmark::State& state) {
    runEngine(state, false);
}

void BM_SDLRenderer(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window =
        SDL_CreateWindow("bunnymark", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    std::vector<unsigned char> px = bunnyPixels();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kBunnyW, kBunnyH);
    SDL_UpdateTexture(texture, nullptr, px.data(), kBunnyW * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<Bunny> bunnies = makeBunnies(static_cast<int>(state.range(0)));

    double cpu0 = processCpuSeconds();
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (Bunny& b : bunnies) {
            step(b);
            // Same placement as a centre-anchored sprite, in SDL's y-down space.
            SDL_FRect dst{b.x - kBunnyW / 2.f, kHeight - b.y - kBunnyH / 2.f, kBunnyW, kBunnyH};
            SDL_RenderCopyF(renderer, texture, nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4);
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(bunnies.size());  // one copy command per sprite
    state.counters["proc_cpu_ms"] = (processCpuSeconds() - cpu0) * 1000 / frames;
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(BM_EngineSprites)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSpritesWithoutGL)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SDLRenderer)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
