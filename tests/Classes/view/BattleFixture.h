#pragma once
// The fixture of the battle suites: the game started as the Java renderer starts it (main layer,
// containers, touch manager, sprite sheets, progress and configuration) on the offscreen GL view
// with the Java side and the sound recorded, stand-ins for the pause and game-over screens in
// the shared loader library, and helpers to open a battle, load a test configuration and draw a
// shape with one finger through the touch dispatcher.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameView.h"
#include "app/HelloWorld.h"
#include "audio/AudioManager.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/media/AudioEngine.h"
#include "engine/media/RecordingAudioBackend.h"
#include "engine/render/render.h"
#include "engine/scenefile/scenefile.h"
#include "game/GameConfig.h"
#include "game/GameData.h"
#include "game/MonsterView.h"
#include "game/PlayerInfo.h"
#include "gesture/CTouchManager.h"
#include "gesture/SampleGestures.h"
#include "services/ZEBManager.h"
#include "support/GLTest.h"
#include "support/JvmTest.h"
#include "ui/CustomerLayer.h"
#include "ui/DialogManager.h"
#include "ui/VisibleRect.h"
#include "ui/WindowManager.h"
#include "view/GameLayer.h"

namespace battletest {

// A screen that records that it was opened (the pause and game-over screens' stand-in).
class StandInScreen : public CustomerLayer {
public:
    ENG_CREATE_FUNC(StandInScreen)
};

class StandInLoader : public eng::LayerLoader {
public:
    static StandInLoader* loader() {
        auto* l = new StandInLoader();
        l->autorelease();
        return l;
    }
    eng::Node* createNode(eng::Node*, eng::SceneFileReader*) override { return StandInScreen::create(); }
};

// A small configuration: one level, waves of `perWave` monsters of `type` every `coolTime`
// seconds at a fast walk, no sideways walking unless asked for.
inline std::string configFor(int type, int perWave, double coolTime, int speed = 3000, int sidewaysWeight = 0,
                             const std::string& score = "[]", int maxLevel = 1) {
    std::string weights = "[";
    for (int t = 0; t < 5; ++t) weights += std::string(t ? "," : "") + (t == type ? "100" : "0");
    weights += "]";
    const std::string move =
        "[" + std::to_string(100 - sidewaysWeight) + "," + std::to_string(sidewaysWeight) + "]";
    auto repeat = [&](const std::string& v) {
        std::string s = "[";
        for (int i = 0; i < maxLevel; ++i) s += std::string(i ? "," : "") + v;
        return s + "]";
    };
    return R"({"VERSION":"t","MAX_LEVEL":)" + std::to_string(maxLevel) + R"(,"SCORE":)" + score +
           R"(,"MIN_NUM":)" + repeat(std::to_string(perWave)) + R"(,"MAX_NUM":)" +
           repeat(std::to_string(perWave)) + R"(,"COOL_TIME":)" + repeat(std::to_string(coolTime)) +
           R"(,"SPEED":)" + repeat(std::to_string(speed)) + R"(,"RANDOM_TYPE":)" + repeat(weights) +
           R"(,"MOVE_TYPE":)" + repeat(move) +
           R"(,"MONSTER_SCORE_LIST":[10,15,20,40,70],"AchievementConfig":[
             {"gid":1,"type":0,"subType":0,"value":20,"googleKey":"score20"},
             {"gid":6,"type":1,"subType":2,"value":3,"googleKey":"light3"},
             {"gid":10,"type":2,"subType":0,"value":2,"googleKey":"two"}]})";
}

class BattleTest : public gftest::GLTest {
public:
    static std::vector<MonsterView*> monstersOf(eng::Node* layer) {
        std::vector<MonsterView*> out;
        for (eng::Node* child : layer->getChildren()) {
            if (auto* m = dynamic_cast<MonsterView*>(child)) out.push_back(m);
        }
        return out;
    }

protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_NE(gftest::jvm(), nullptr);
        resetSingletons();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        audio_ = backend.get();
        eng::AudioEngine::getInstance()->setBackend(std::move(backend));
        director()->setOpenGLView(nullptr);
        gameRendererInit(view(), 720, 1280);
        main_ = GameView::getInstance()->getMainLayer();
        ASSERT_NE(main_, nullptr);
        advanceFrames(1);
        // What these suites check is the battle, not its pixels: frames skip the drawing (the GL
        // surface stays for textures, labels and the trail canvas). drawFrames() draws again.
        director()->setDrawHook([](eng::Scene*) {});
        registerStandIns();
        java_.takeCalls();
    }
    void TearDown() override {
        GameLayer::clearSeedBase();
        GameLayer::setScoreHandOver({});
        eng::NodeLoaderLibrary::getInstance()->unregisterNodeLoader("PauseView");
        eng::NodeLoaderLibrary::getInstance()->unregisterNodeLoader("OverView");
        GLTest::TearDown();
        resetSingletons();
        ZEBManager::reset();
        eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::RecordingAudioBackend>());
    }

    static void resetSingletons() {
        GameView::reset();
        GameData::reset();
        PlayerInfo::reset();
        GameConfig::reset();
        GameConfig::setNoticeSink({});
        WindowManager::reset();
        DialogManager::reset();
        VisibleRect::reset();
        AudioManager::reset();
        HelloWorld::setHomeViewOpener({});
        GameApplication::setLaunchView(nullptr);
    }

    void registerStandIns() {
        eng::NodeLoaderLibrary::getInstance()->registerNodeLoader("PauseView", StandInLoader::loader());
        eng::NodeLoaderLibrary::getInstance()->registerNodeLoader("OverView", StandInLoader::loader());
        GameLayer::setScoreHandOver([this](CustomerLayer* screen, int score) {
            handedOver_.push_back(score);
            lastOverView_ = screen;
        });
    }

    // Frames are drawn again, through the renderer.
    void drawFrames() { eng::Director::getInstance()->installRendererDrawHook(); }

    // Applies a test configuration (which may leave the sane bounds: very fast monsters, say).
    void useConfig(const std::string& text) {
        ASSERT_EQ(GameConfig::getInstance()->loadFromText(text, "test", GameConfig::Rules::COMPLETENESS_ONLY),
                  1);
    }

    // Opens and starts a battle, as the item-purchase screen does.
    GameLayer* startBattle() {
        GameLayer* battle = GameLayer::open();
        EXPECT_NE(battle, nullptr);
        if (battle) battle->start();
        return battle;
    }

    // The open screens of a class, newest last.
    template <class T>
    std::vector<T*> screensOf() const {
        std::vector<T*> found;
        for (eng::Node* child : WindowManager::getInstance()->getWindowLayer()->getChildren()) {
            if (auto* s = dynamic_cast<T*>(child)) found.push_back(s);
        }
        return found;
    }

    // Draws the recogniser's own template of `kind` with one finger: the stroke fitted into a
    // box of `size` points around `centre`, one move per frame, lasting well over 200 ms.
    void drawShape(int kind, eng::Vec2 centre = {360, 640}, float size = 260) {
        FingerRecognizer::SampleGestures samples;
        FingerRecognizer::Path2D path;
        for (const auto& entry : FingerRecognizer::SampleGestures::catalogue()) {
            if (entry.kind == kind) path = (samples.*entry.make)();
        }
        ASSERT_FALSE(path.empty()) << "no template for kind " << kind;
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const auto& p : path) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const double scale = size / std::max({maxX - minX, maxY - minY, 1.0});
        auto at = [&](const FingerRecognizer::Point2D& p) {
            return eng::Vec2(float(centre.x + (p.x - (minX + maxX) / 2) * scale),
                             float(centre.y + (p.y - (minY + maxY) / 2) * scale));
        };
        touchBegin(at(path.front()));
        const size_t steps = std::max<size_t>(path.size(), 15);
        for (size_t i = 1; i <= steps; ++i) {
            advanceFrames(1);
            touchMove(at(path[std::min(path.size() - 1, i * path.size() / steps)]));
        }
        touchEnd(at(path.back()));
    }

    // Whether the sound was queued and not yet played, or played.
    bool soundQueuedOrPlayed(const std::string& name) const {
        const auto& pending = AudioManager::getInstance()->getPendingSounds();
        if (std::find(pending.begin(), pending.end(), name) != pending.end()) return true;
        for (const std::string& call : audio_->calls()) {
            if (call.find(name) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> callsWith(const std::string& fragment) {
        std::vector<std::string> found;
        for (const std::string& call : java_.takeCalls()) {
            if (call.find(fragment) != std::string::npos) found.push_back(call);
        }
        return found;
    }

    // Runs frames until `done` holds or `seconds` have passed; whether it held.
    template <class F>
    bool runUntil(F done, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            advanceFrames(1);
        }
        return done();
    }

    HelloWorld* main_ = nullptr;
    eng::RecordingAudioBackend* audio_ = nullptr;
    gftest::RecordingJavaSide java_;
    std::vector<int> handedOver_;
    CustomerLayer* lastOverView_ = nullptr;
};

}  // namespace battletest
