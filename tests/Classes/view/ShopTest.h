#pragma once
// The fixture of the shop and purchase screen suites: the offscreen GL engine fixture after game
// start (product list, save folder), a window container, a recorded Java side, recorded sound, and
// an application shell whose home screen is a plain stand-in screen (or fails to open).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/core/core.h"
#include "engine/media/AudioEngine.h"
#include "engine/media/RecordingAudioBackend.h"
#include "engine/scene/scene.h"
#include "game/Battle.h"
#include "game/GameData.h"
#include "game/GameShell.h"
#include "game/PlayerInfo.h"
#include "services/ZEBManager.h"
#include "services/ZEBProductorInfo.h"
#include "storage/BteaFile.h"
#include "support/GLTest.h"
#include "support/JvmTest.h"
#include "ui/VisibleRect.h"
#include "ui/WidgetLoaders.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "view/BuyItemView.h"
#include "view/ShopView.h"

namespace shoptest {

// The home screen as far as these screens are concerned.
class HomeStandIn : public CustomerLayer {
public:
    ENG_CREATE_FUNC(HomeStandIn)
};

class ShellStandIn : public GameShell {
public:
    bool showHomeView() override {
        ++homeCalls;
        if (!homeOpens) return false;
        WindowManager::getInstance()->addWindow(HomeStandIn::create(), true);
        if (Battle* battle = Battle::running()) {
            eng::RefPtr<eng::Layer> keep(battle->getLayer());
            Battle::setRunning(nullptr);
            keep->removeFromParent();
        }
        return true;
    }
    CTouchManager* getTouchManager() override { return nullptr; }
    int homeCalls = 0;
    bool homeOpens = true;
};

class ShopTest : public gftest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_NE(gftest::jvm(), nullptr);
        java_ = std::make_unique<gftest::RecordingJavaSide>();
        VisibleRect::reset();
        PlayerInfo::reset();
        GameData::reset();
        AudioManager::reset();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        audio_ = backend.get();
        eng::AudioEngine::getInstance()->setBackend(std::move(backend));
        ZEBManager::getInstance()->onGameStart();
        WindowManager::reset();
        windows_ = WindowLayer::create(WindowManager::kPriorityBase);
        scene()->addChild(windows_, 800000);
        WindowManager::getInstance()->setWindowLayer(windows_);
        registerCustomerNodeLoaders(eng::NodeLoaderLibrary::getInstance());
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/npc.plist");
        GameShell::install(&shell_);
        player()->curMoney = 0;
        java_->takeCalls();
    }
    void TearDown() override {
        GameShell::install(nullptr);
        Battle::setRunning(nullptr);
        WindowManager::reset();
        for (const char* name : {"ShopView", "BuyItemView", "GameLayer"})
            eng::NodeLoaderLibrary::getInstance()->unregisterNodeLoader(name);
        GLTest::TearDown();
        AudioManager::reset();
        GameData::reset();
        PlayerInfo::reset();
        ZEBManager::reset();
        VisibleRect::reset();
        java_.reset();
        eng::AudioEngine::getInstance()->setBackend(std::make_unique<eng::RecordingAudioBackend>());
    }

    static PlayerInfo* player() { return PlayerInfo::getInstance(); }
    static ZEBProductorInfo* product(int index) {
        return dynamic_cast<ZEBProductorInfo*>(
            ZEBManager::getInstance()->getProductInfoList()->objectAtIndex(index));
    }
    // The open screens, bottom first.
    std::vector<eng::Node*> screens() const { return windows_->getChildren(); }
    template <class T>
    T* top() const {
        return windows_->getChildrenCount() ? dynamic_cast<T*>(windows_->getChildren().back()) : nullptr;
    }
    template <class T>
    int count() const {
        int n = 0;
        for (eng::Node* child : windows_->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }

    // Opens a screen and lets its opening slide end.
    BuyItemView* openBuyItem(bool continueMode = false) {
        BuyItemView* view = BuyItemView::open(continueMode);
        settle();
        return view;
    }
    ShopView* openShop(int target) {
        ShopView* shop = ShopView::open(target);
        settle();
        return shop;
    }
    // Enough frames for any opening or closing slide to end.
    void settle() { advanceSeconds(0.5); }

    // The menu item tagged `tag` among the screen's menus, or null.
    static eng::MenuItem* menuItem(eng::Node* screen, int tag) {
        for (eng::Node* child : screen->getChildren()) {
            if (!dynamic_cast<eng::Menu*>(child)) continue;
            for (eng::Node* item : child->getChildren()) {
                auto* menuItem = dynamic_cast<eng::MenuItem*>(item);
                if (menuItem && item->getTag() == tag) return menuItem;
            }
        }
        return nullptr;
    }
    // Where a node's centre is on the screen.
    static eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    // Taps a screen's button with the finger.
    void press(eng::Node* screen, int tag) {
        eng::MenuItem* item = menuItem(screen, tag);
        ASSERT_NE(item, nullptr) << "no button " << tag;
        tap(centreOf(item));
    }

    // A scene file in the save folder, which comes first on the search path, that yields no screen.
    void breakSceneFile(const std::string& name) {
        const std::string text = "not a scene file";
        ASSERT_TRUE(quorvane_SaveFile("ccbi/" + name + ".ccbi", text.data(), text.size()));
        eng::FileUtils::getInstance()->purgeCachedEntries();
    }
    void repairSceneFile(const std::string& name) {
        std::filesystem::remove(writableDir().path() + "/ccbi/" + name + ".ccbi");
        eng::FileUtils::getInstance()->purgeCachedEntries();
    }
    // The Back key as the game controller hands it on: to the newest screen.
    void back() {
        if (windows_->getChildrenCount() == 0) return;
        if (auto* screen = dynamic_cast<eng::Layer*>(windows_->getChildren().back()))
            screen->keyBackClicked();
    }
    // The sounds queued since the last take.
    std::vector<std::string> takeSounds() {
        std::vector<std::string> sounds = AudioManager::getInstance()->getPendingSounds();
        while (!AudioManager::getInstance()->getPendingSounds().empty())
            AudioManager::getInstance()->update(0);
        return sounds;
    }
    // The Java calls since the last take, without the channel's answers to the game's own queries.
    std::vector<std::string> takeCalls() { return java_->takeCalls(); }

    gftest::RecordingJavaSide& java() { return *java_; }
    WindowLayer* windows_ = nullptr;
    ShellStandIn shell_;
    eng::RecordingAudioBackend* audio_ = nullptr;

private:
    std::unique_ptr<gftest::RecordingJavaSide> java_;
};

inline std::string logEvent(const std::string& name) {
    return "quorvaneLogEvent \"" + name + "\" \"\"";
}
inline const std::string kCurAdPlatform = "thirdpartOpt 204 \"\"";
inline const std::string kShowOfferWall = "thirdpartOpt 200 \"\"";
inline std::string buyGold(const std::string& sku) {
    return "thirdpartOpt 3 \"" + sku + "\"";
}

}  // namespace shoptest
