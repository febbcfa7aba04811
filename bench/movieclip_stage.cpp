// A movie-clip stage with 100 playing instances and 16384 visible quads (84 instances of a clip
// of 164 quads a frame, 16 of one of 163), on the offscreen GL surface.
//   BM_StageUpdateAndRebuild  every instance moves on a frame: one update, one rebuild of the
//                             1.8 MB of vertex data and its upload
//   BM_StageUpdateSteady      the clock moves within a frame: one update, nothing to rebuild
//   BM_StageDraw              update, rebuild and the draw itself, finished on the GPU; the
//                             counter draw_calls is the stage's draw calls per frame
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "AnimationDesc.h"
#include "engine/base/base.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/platform/OffscreenGLView.h"
#include "engine/render/render.h"
#include "movieclip/MOXMovieClipStage.h"

namespace {

// Lays the quads out 16 to a row, 4 units apart, and shifts the whole grid right by one unit a
// frame, so no two frames of a clip are alike. Quad 163 sits in column 3 of row 10: at (12, 40) in
// frame 0 and at (35, 40) in frame 23.
moxtool::Clip makeClip(const std::string& name, int frames, int quads) {
    moxtool::Clip c;
    c.name = name;
    for (int k = 0; k < frames; ++k) {
        std::vector<moxtool::Quad> fq;
        for (int i = 0; i < quads; ++i) {
            const float x = float(i % 16) * 4 + k, y = float(i / 16) * 4;
            fq.push_back(moxtool::makeQuad(x, y, 4, 4, 0, 0, 1, 1));
        }
        c.frames.push_back(fq);
    }
    return c;
}

// Built anew on each call of a benchmark function, which the library may repeat while it settles
// the iteration count; the destructor therefore has to undo the global clock and director
// settings.
struct Bench {
    eng::ManualClock clock{1'000'000'000};
    eng::RefPtr<eng::OffscreenGLView> view;
    eng::RefPtr<MOXMovieClipStage> stage;

    Bench() {
        eng::Clock::set(&clock);
        view = eng::OffscreenGLView::create(720, 1280);
        // Leaves stage null, which is what each benchmark tests before its loop.
        if (!view) return;
        view->makeCurrent();
        eng::Director::getInstance()->setOpenGLView(view.get());
        eng::Renderer::getInstance()->setDefaultGLValues();
        moxtool::Animation a;
        a.version = 1;
        a.clips.push_back(makeClip("big", 24, 164));
        a.clips.push_back(makeClip("small", 24, 163));
        std::vector<uint8_t> bytes;
        std::string error;
        moxtool::writeAnimation(a, &bytes, &error);
        MOXStreamData stream;
        stream.setDataCopy(bytes.data(), static_cast<int>(bytes.size()));
        eng::RefPtr<eng::Image> image = eng::Image::create();
        const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255};
        image->initWithRawData(white, 2, 2);
        eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithImage(image.get());
        stage = MOXMovieClipStage::createWithANIAndTexture(&stream, texture.get(), true, "bench.ani");
        // 84 x 164 + 16 x 163 = 13776 + 2608 = 16384 quads.
        for (int i = 0; i < 100; ++i) {
            MOXMovieClipInstance* inst = stage->createMovieClipInstanceByName(i < 84 ? "big" : "small");
            inst->setRepeat(-1);
            // The last instance stands at (630, 1080); its quads reach x = 717 in frame 23, still
            // inside the 720-wide surface.
            inst->setPosition(eng::Vec2(float(i % 10) * 70, float(i / 10) * 120));
        }
        // The first build of the geometry happens here, outside the timed loops.
        stage->update(0);
        stage->rebuildGeometry();
    }
    ~Bench() {
        // The stage goes first and the pool is drained while view is still held, since members are
        // released only after this body. The clock is unset last, before the member it points to
        // disappears.
        stage = nullptr;
        eng::Director::reset();
        eng::AutoreleasePool::getInstance()->drain();
        eng::Clock::set(nullptr);
    }
};

void BM_StageUpdateAndRebuild(benchmark::State& state) {
    Bench b;
    if (!b.stage) return state.SkipWithError("no offscreen GL surface");
    for (auto _ : state) {
        b.clock.advanceMicros(1'000'000 / 24);
        b.stage->update(0);
        b.stage->rebuildGeometry();
    }
    // The timed loop is over, so this wait does not count.
    glFinish();
    state.counters["quads"] = b.stage->getQuadCount();
    // At 112 bytes a quad, 16384 quads make 1,835,008 bytes an iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * b.stage->getQuadCount() * 112);
}
BENCHMARK(BM_StageUpdateAndRebuild)->Unit(benchmark::kMicrosecond);

void BM_StageUpdateSteady(benchmark::State& state) {
    Bench b;
    if (!b.stage) return state.SkipWithError("no offscreen GL surface");
    for (auto _ : state) {
        // A tiny part of the 41666 microseconds the other two benchmarks advance by.
        b.clock.advanceMicros(1);
        b.stage->update(0);
        b.stage->rebuildGeometry();
    }
}
BENCHMARK(BM_StageUpdateSteady)->Unit(benchmark::kMicrosecond);

void BM_StageDraw(benchmark::State& state) {
    Bench b;
    if (!b.stage) return state.SkipWithError("no offscreen GL surface");
    eng::Renderer* renderer = eng::Renderer::getInstance();
    // One unit is one pixel of the 720 x 1280 surface; the stage is drawn directly here, not
    // through a director frame.
    renderer->setProjection(eng::Mat4::orthographic(0, 720, 0, 1280));
    for (auto _ : state) {
        b.clock.advanceMicros(1'000'000 / 24);
        b.stage->update(0);
        b.stage->draw(renderer, eng::AffineTransform::identity());
        // Inside the loop on purpose: without it an iteration could end with the drawing merely
        // queued.
        glFinish();
    }
    state.counters["draw_calls"] = b.stage->getLastDrawCalls();
    state.counters["quads"] = b.stage->getQuadCount();
    // A draw that lit nothing measured nothing.
    eng::RefPtr<eng::Image> shot(b.view->readPixels());
    size_t lit = 0;
    // Looks at the first of each pixel's four bytes, which the white texture makes non-zero
    // wherever a quad lands.
    for (size_t i = 0; i < size_t(shot->getWidth()) * shot->getHeight(); ++i)
        lit += shot->getData()[i * 4] != 0;
    state.counters["lit_pixels"] = double(lit);
    if (lit == 0) state.SkipWithError("the stage drew nothing");
}
BENCHMARK(BM_StageDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
