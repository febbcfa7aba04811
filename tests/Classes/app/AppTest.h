#pragma once
// The fixture of the application-shell suites: the offscreen GL engine fixture with the embedded
// JVM's Java side recorded, sound recorded, and every singleton the start touches forgotten
// between cases. startGame() runs the renderer entry's first start, as the Java renderer would.
#include <gtest/gtest.h>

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
#include "game/GameConfig.h"
#include "game/GameData.h"
#include "game/PlayerInfo.h"
#include "gesture/CTouchManager.h"
#include "services/ZEBManager.h"
#include "storage/SaveFolder.h"
#include "support/GLTest.h"
#include "support/JvmTest.h"
#include "ui/DialogManager.h"
#include "ui/VisibleRect.h"
#include "ui/WindowManager.h"

namespace apptest {

inline void resetSingletons() {
    GameView::reset();
    GameData::reset();
    PlayerInfo::reset();
    GameConfig::reset();
    GameConfig::setNoticeSink({});
    WindowManager::reset();
    DialogManager::reset();
    VisibleRect::reset();
    AudioManager::reset();
    // The shell's suites run without the home screen (it would take every touch); the screens'
    // suites open the real one.
    HelloWorld::setHomeViewOpener([]() -> CustomerLayer* { return nullptr; });
    GameApplication::setLaunchView(nullptr);
    oak::gameSaveFolderLock().unlock();
}

class AppTest : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_NE(gftest::jvm(), nullptr);
        resetSingletons();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        audio_ = backend.get();
        eng::AudioEngine::getInstance()->setBackend(std::move(backend));
        java_.takeCalls();
    }
    void TearDown() override {
        GLTest::TearDown();
        resetSingletons();
        ZEBManager::reset();
        eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::RecordingAudioBackend>());
    }

    // The renderer entry's first start on the offscreen view; the main layer of the new scene.
    HelloWorld* startGame() {
        director()->setOpenGLView(nullptr);
        gameRendererInit(view(), 720, 1280);
        return mainLayer();
    }
    HelloWorld* mainLayer() const { return GameView::getInstance()->getMainLayer(); }
    GameView* controller() const { return GameView::getInstance(); }
    void post(const std::string& name, eng::Ref* object = nullptr) {
        eng::NotificationCenter::getInstance()->postNotification(name, object);
    }

    gftest::RecordingJavaSide& java() { return java_; }
    // The recorded Java calls since the last take that contain `fragment`.
    std::vector<std::string> callsWith(const std::string& fragment) {
        std::vector<std::string> found;
        for (const std::string& call : java_.takeCalls()) {
            if (call.find(fragment) != std::string::npos) found.push_back(call);
        }
        return found;
    }
    eng::RecordingAudioBackend* audio() const { return audio_; }

private:
    gftest::RecordingJavaSide java_;
    eng::RecordingAudioBackend* audio_ = nullptr;
};

// Counts the posts of one notification.
class PostCounter : public eng::Ref {
public:
    explicit PostCounter(const std::string& name) {
        autorelease();
        eng::NotificationCenter::getInstance()->addObserver(
            this, [this](eng::Ref*) { ++count; }, name);
    }
    ~PostCounter() override { eng::NotificationCenter::getInstance()->removeAllObservers(this); }
    int count = 0;
};

}  // namespace apptest
