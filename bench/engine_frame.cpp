// One director frame over a scene of N nodes, each running a move action: the scheduler, the
// action manager and the pool drain, with and without a walk of the tree through Node::visit.
// The counter per_node is the cost of one node for one frame.

#include <benchmark/benchmark.h>

#include "engine/actions/actions.h"
#include "engine/base/base.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"

namespace {

struct FrameScene {
    eng::ManualClock clock;

    FrameScene(int nodes, bool visit) {
        eng::Clock::set(&clock);
        auto* director = eng::Director::getInstance();
        eng::Director::reset();
        director->setFixedDeltaTime(1.0 / 60);
        auto* scene = eng::Scene::create();
        director->runWithScene(scene);
        auto* layer = eng::Node::create();
        scene->addChild(layer);
        for (int i = 0; i < nodes; ++i) {
            auto* n = eng::Node::create();
            n->setContentSize({32, 32});
            n->setPosition(static_cast<float>(i % 720), static_cast<float>(i % 1280));
            // Long enough never to end during a run.
            n->runAction(eng::MoveBy::create(1e6f, {0, -1e6f}));
            layer->addChild(n);
        }
        if (visit)
            director->setDrawHook([](eng::Scene* s) { s->visit(nullptr, eng::AffineTransform::identity()); });
        director->mainLoop();
    }
    ~FrameScene() {
        eng::Director::reset();
        eng::Clock::set(nullptr);
    }
    void frame() {
        clock.advance(1.0 / 60);
        eng::Director::getInstance()->mainLoop();
    }
};

void run(benchmark::State& state, bool visit) {
    const int nodes = static_cast<int>(state.range(0));
    FrameScene scene(nodes, visit);
    for (auto _ : state) scene.frame();
    // Seconds per node per frame (printed with an SI suffix: 12n = 12 ns).
    state.counters["per_node"] = benchmark::Counter(
        nodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameMoveActions(benchmark::State& state) {
    run(state, false);
}
void BM_FrameMoveActionsAndVisit(benchmark::State& state) {
    run(state, true);
}

}  // namespace

BENCHMARK(BM_FrameMoveActions)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMoveActionsAndVisit)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
