// A heavy battle frame: 100 monsters of the five-shape type walking with their full icon rows (500
// icons), 29 missiles in flight towards them with their trail puffs, a lightning band and a black
// hole running. The battle is the real GameLayer read from its scene file, with the generated
// sprite sheets, on the offscreen GL surface (Mesa llvmpipe), a fixed 1/60 s step and a manual
// clock. Every 30 frames, outside the timing, the battle is built again, so every timed frame is
// one of the first half second of that scene (no missile reaches its monster in that time).
//
//   BM_BattleUpdate           GameLayer::update alone (monsters, effects, missiles, spawner)
//   BM_BattleFrameWithoutDraw one director frame without drawing: update, actions, pool drain
//   BM_BattleFrame            one director frame with drawing, finished by a one-pixel read-back
//
// "CPU" is the main thread's CPU time per frame (Google Benchmark measures the calling thread);
// llvmpipe rasterises on worker threads, which "Time" includes. Counters: draws = draw calls of the
// last frame, sprites = sprites in the battle at the last rebuild.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/platform/OffscreenGLView.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "game/DaoDanView.h"
#include "game/GameConfig.h"
#include "game/MonsterView.h"
#include "game/PlayerInfo.h"
#include "storage/SaveFolder.h"
#include "ui/VisibleRect.h"
#include "ui/WidgetLoaders.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "view/GameLayer.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kMonsters = 100;
constexpr int kMissiles = 29;
constexpr int kFramesPerScene = 30;
constexpr double kStep = 1.0 / 60;

// One level, no waves (the scene is built by hand), no achievements.
const char* const kConfig = R"({"VERSION":"bench","MAX_LEVEL":1,"SCORE":[],"MIN_NUM":[0],"MAX_NUM":[0],
  "COOL_TIME":[1000],"SPEED":[30],"RANDOM_TYPE":[[0,0,0,0,100]],"MOVE_TYPE":[[100,0]],
  "MONSTER_SCORE_LIST":[10,15,20,40,70],"AchievementConfig":[]})";

const char* const kSheets[] = {
    "ui/monster1.plist",   "ui/monster2.plist", "ui/monster2_1.plist", "ui/monster3.plist",
    "ui/monster3_1.plist", "ui/npc.plist",      "ui/shape.plist",      "ui/tx.plist",
};

class BenchSaveFolder final : public oak::SaveFolderSource {
public:
    explicit BenchSaveFolder(std::string folder) : folder_(std::move(folder)) {}
    const std::string& getGameSaveFolder() const override { return folder_; }

private:
    std::string folder_;
};

struct Engine {
    eng::OffscreenGLView* view = nullptr;
    eng::ManualClock clock{1'000'000'000};
    eng::Scene* scene = nullptr;
    WindowLayer* windows = nullptr;
    std::unique_ptr<BenchSaveFolder> saves;
};

Engine* engine() {
    static Engine* e = [] {
        auto* s = new Engine();
        s->view = eng::OffscreenGLView::create(kWidth, kHeight);
        if (!s->view) return s;
        s->view->retain();
        s->view->makeCurrent();
        s->view->setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::SHOW_ALL);
        eng::Clock::set(&s->clock);
        auto* director = eng::Director::getInstance();
        director->setOpenGLView(s->view);
        director->setFixedDeltaTime(kStep);

        char folder[] = "/tmp/bench_battle_XXXXXX";
        std::string saves = mkdtemp(folder) ? folder : "/tmp";
        s->saves = std::make_unique<BenchSaveFolder>(saves);
        oak::setSaveFolderSource(s->saves.get());
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setWritablePath(saves + "/");
        files->setSearchPaths({saves, GLYPHFALL_RESOURCES_DIR});
        for (const char* sheet : kSheets)
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        GameConfig::getInstance()->loadFromText(kConfig, "bench");
        registerCustomerNodeLoaders(eng::NodeLoaderLibrary::getInstance());

        s->scene = eng::Scene::create();
        s->scene->retain();
        s->windows = WindowLayer::create(WindowManager::kPriorityBase);
        s->scene->addChild(s->windows, 800000);
        WindowManager::getInstance()->setWindowLayer(s->windows);
        director->runWithScene(s->scene);
        director->mainLoop();
        return s;
    }();
    return e;
}

// A new battle in the heavy state, its first frame already run.
GameLayer* buildHeavyBattle() {
    GameLayer* battle = GameLayer::open();
    if (!battle) return nullptr;
    battle->start();
    battle->update(float(kStep));  // the spawner's first call (no monsters in this configuration)

    // 100 five-shape monsters on a grid in the upper half, walking slowly.
    std::vector<MonsterView*> monsters;
    monsters.reserve(kMonsters);
    const int pool[] = {2, 3, 4, 5, 7, 8, 9, 10, 11};
    for (int i = 0; i < kMonsters; ++i) {
        std::vector<int> shapes;
        shapes.reserve(5);
        for (int k = 0; k < 5; ++k) shapes.push_back(pool[(i + k * 2) % 9]);
        MonsterView* m = MonsterView::createView(4, shapes);
        if (!m) return nullptr;
        const int column = i % 10, row = i / 10;
        m->setPosition(eng::Vec2(150.0f + float(column) * 46.0f, 760.0f + float(row) * 48.0f));
        battle->getObjLayer()->addChild(m);
        m->setSpeed(10);
        m->startRunDown();
        monsters.push_back(m);
    }
    // 29 missiles, at monsters far enough that none arrives within the scene's half second.
    for (int i = 0; i < kMissiles; ++i) battle->addDaoDan(monsters[size_t(kMonsters - 1 - i)], 2);
    PlayerInfo::getInstance()->itemNumMap[1] = 1;
    PlayerInfo::getInstance()->itemNumMap[2] = 1;
    battle->useItem(2, eng::Vec2(360, 1100));
    battle->useItem(1, eng::Vec2(360, 700));
    return battle;
}

size_t countSprites(eng::Node* node) {
    size_t n = dynamic_cast<eng::Sprite*>(node) ? 1 : 0;
    for (eng::Node* child : node->getChildren()) n += countSprites(child);
    return n;
}

enum class Mode { UpdateOnly, FrameWithoutDraw, Frame };

void runBattle(benchmark::State& state, Mode mode) {
    Engine* e = engine();
    if (!e->view) {
        state.SkipWithError("no EGL surface");
        return;
    }
    auto* director = eng::Director::getInstance();
    if (mode == Mode::Frame) {
        eng::Director::getInstance()->installRendererDrawHook();
        eng::Renderer::getInstance()->setDefaultGLValues();
    } else {
        director->setDrawHook([](eng::Scene*) {});
    }
    eng::RefPtr<GameLayer> battle;
    int frame = kFramesPerScene;
    double sprites = 0;
    unsigned char pixel[4];
    for (auto _ : state) {
        if (frame == kFramesPerScene) {
            state.PauseTiming();
            battle = buildHeavyBattle();
            if (!battle) {
                state.SkipWithError("the heavy battle could not be built");
                break;
            }
            if (mode == Mode::UpdateOnly) battle->unscheduleUpdate();
            director->mainLoop();  // the pool lets go of what the build made
            sprites = double(countSprites(battle.get()));
            frame = 0;
            state.ResumeTiming();
        }
        ++frame;
        if (mode == Mode::UpdateOnly) {
            battle->update(float(kStep));
        } else {
            e->clock.advance(kStep);
            director->mainLoop();
            if (mode == Mode::Frame) glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
    }
    state.counters["draws"] = eng::Renderer::getInstance()->getDrawCalls();
    state.counters["sprites"] = sprites;
    battle = nullptr;
}

void BM_BattleUpdate(benchmark::State& state) {
    runBattle(state, Mode::UpdateOnly);
}
void BM_BattleFrameWithoutDraw(benchmark::State& state) {
    runBattle(state, Mode::FrameWithoutDraw);
}
void BM_BattleFrame(benchmark::State& state) {
    runBattle(state, Mode::Frame);
}

BENCHMARK(BM_BattleUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrameWithoutDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
