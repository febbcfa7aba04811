#pragma once
// The fixture of the screens' suites: the started game (real screens, recorded Java side and
// sound), openers that can be made to fail, and helpers to tap a screen's buttons with the finger
// and to list what is open.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Classes/app/AppTest.h"
#include "audio/AudioManager.h"
#include "engine/net/http_client.h"
#include "engine/scene/scene.h"
#include "game/Battle.h"
#include "services/ZEBThirdPartyManager.h"
#include "support/BattleStandIn.h"
#include "ui/CustomerLayer.h"
#include "ui/WindowManager.h"
#include "view/BuyItemView.h"
#include "view/GameLayer.h"
#include "view/HomeView.h"
#include "view/OverView.h"
#include "view/PauseView.h"
#include "view/ScreenFlow.h"
#include "view/ShopView.h"
#include "view/TutoView.h"

namespace screenstest {

class ScreensTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        screenflow::reset();
        HelloWorld::setHomeViewOpener({});
    }
    void TearDown() override {
        screenflow::reset();
        Battle::setRunning(nullptr);
        AppTest::TearDown();
    }

    // Starts the game and returns its home screen.
    HomeView* startAtHome() {
        startGame();
        java().takeCalls();
        return top<HomeView>();
    }
    // Makes the named opener fail ("BuyItemView", "ContinueOffer", "ShopView", "HomeView").
    static void failToOpen(const std::string& name) {
        screenflow::setOpener(name, [](int) -> CustomerLayer* { return nullptr; });
    }
    // The open screens from the bottom: "HomeView", "BuyItemView:<continue mode>",
    // "ShopView:<return target>", "OverView", "PauseView", "TutoView", "GameLayer".
    std::vector<std::string> screenNames() const {
        std::vector<std::string> names;
        for (eng::Node* s : screens()) {
            if (auto* buy = dynamic_cast<BuyItemView*>(s))
                names.push_back("BuyItemView:" + std::to_string(buy->getContinueMode()));
            else if (auto* shop = dynamic_cast<ShopView*>(s))
                names.push_back("ShopView:" + std::to_string(shop->getReturnTarget()));
            else if (dynamic_cast<HomeView*>(s))
                names.push_back("HomeView");
            else if (dynamic_cast<OverView*>(s))
                names.push_back("OverView");
            else if (dynamic_cast<PauseView*>(s))
                names.push_back("PauseView");
            else if (dynamic_cast<TutoView*>(s))
                names.push_back("TutoView");
            else if (dynamic_cast<GameLayer*>(s))
                names.push_back("GameLayer");
            else
                names.push_back("?");
        }
        return names;
    }

    std::vector<eng::Node*> screens() const {
        WindowLayer* w = controller()->getWindowLayer();
        return w ? w->getChildren() : std::vector<eng::Node*>{};
    }
    template <class T>
    T* top() const {
        auto open = screens();
        return open.empty() ? nullptr : dynamic_cast<T*>(open.back());
    }
    template <class T>
    int countOf() const {
        int n = 0;
        for (eng::Node* s : screens()) n += dynamic_cast<T*>(s) != nullptr;
        return n;
    }
    // Taps the button with `tag` inside `screen` at its centre, through the touch dispatcher, as a
    // finger does; false when the screen has no such button.
    bool press(eng::Node* screen, int tag) {
        eng::MenuItem* item = findItem(screen, tag);
        if (!item) return false;
        const eng::Size size = item->getContentSize();
        tap(item->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
        return true;
    }
    static eng::MenuItem* findItem(eng::Node* node, int tag) {
        if (auto* item = dynamic_cast<eng::MenuItem*>(node); item && item->getTag() == tag) return item;
        for (eng::Node* child : node->getChildren()) {
            if (eng::MenuItem* found = findItem(child, tag)) return found;
        }
        return nullptr;
    }
    // A stand-in battle on the main layer, registered as the running one.
    gftest::BattleStandIn* addBattle() {
        auto* battle = gftest::BattleStandIn::create();
        mainLayer()->addChild(battle, 1);
        return battle;
    }
    std::vector<std::string> pendingSounds() const { return AudioManager::getInstance()->getPendingSounds(); }
    static std::string opt(int code, const std::string& argument) {
        return "thirdpartOpt " + std::to_string(code) + " \"" + argument + "\"";
    }
    // Frames until every HTTP answer has arrived (bounded).
    void waitForHttp() {
        for (int i = 0; i < 500 && eng::HttpClient::getInstance()->getPendingCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            advanceFrames(1);
        }
        advanceFrames(1);
    }
};

}  // namespace screenstest
