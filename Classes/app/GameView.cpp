/*
 * Runs the game around its screens: it builds the window, dialog and notice containers, plugs them
 * into the managers that fill them, and answers application-wide events. HelloWorld stores itself
 * as the main layer and then calls initGame, which sets search paths and loaders before it builds
 * the containers. Later, HelloWorld's gold observers leave amounts and product ids here, and its
 * per-frame update calls tick, which reports them and clears them. Gold is already credited and
 * saved by then, so tick only announces it.
 */
#include "app/GameView.h"

#include <cstdio>

#include "app/HelloWorld.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/scenefile/scenefile.h"
#include "game/GameConfig.h"
#include "i18n/I18nManager.h"
#include "services/ZEBManager.h"
#include "services/ZEBPlayerInfo.h"
#include "services/ZEBProductorInfo.h"
#include "ui/DialogLayer.h"
#include "ui/DialogManager.h"
#include "ui/TopLayer.h"
#include "ui/WidgetLoaders.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "view/CustomerAdView.h"
#include "view/ScreenLoaders.h"

namespace {

// Holds the reference that came with new; reset() gives it back.
GameView* s_instance = nullptr;

// The localised text with its first "%d" replaced by the number. The text comes from the strings
// file, so it is never used as a printf format.
std::string withNumber(const std::string& text, int number) {
    std::string out = text;
    // "Get %d Gold" with 50 becomes "Get 50 Gold"; a text without "%d" comes back unchanged.
    size_t at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
    return out;
}

// The format must be a literal of this file with one int conversion. "%02d" pads to two digits, so
// 5 gives "05" and 120 stays "120"; a result over 63 characters is cut off.
std::string formatEvent(const char* format, int number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, number);
    return buffer;
}

}  // namespace

GameView* GameView::getInstance() {
    if (!s_instance) {
        s_instance = new GameView();
        s_instance->init();
    }
    return s_instance;
}

void GameView::reset() {
    // Done even when no controller exists, because the registration is kept by Battle and not by
    // this object.
    Battle::setRunning(nullptr);
    if (!s_instance) return;
    // The observers capture a bare this pointer, so they have to go before the release can destroy
    // the object.
    eng::NotificationCenter::getInstance()->removeAllObservers(s_instance);
    s_instance->release();
    s_instance = nullptr;
}

bool GameView::init() {
    pendingFreeGold_ = 0;
    pendingPurchase_.clear();
    return true;
}

void GameView::initGame() {
    initGameLayers();
    regeditListeners();
    ZEBManager::getInstance()->logEvent("APP_START");
}

void GameView::initGameLayers() {
    setSearchPath();
    regeditCustomerNodeLoader();
    // Search paths and loaders are set by now even without a main layer; the containers and the
    // hooks below are what this return skips.
    if (!mainLayer_) {
        eng::log("GAME: no main layer; the containers are not built");
        return;
    }
    // Z orders and touch priorities mirror each other: notices are drawn above dialogs, and
    // dialogs above windows, while the lower priority number is offered a touch first. So what
    // lies on top also gets the touch first, and HelloWorld, with priority -1, comes after all
    // three. Change a pair together.
    windowLayer_ = WindowLayer::create(kWindowPriority);
    dialogLayer_ = DialogLayer::create(kDialogPriority);
    topLayer_ = TopLayer::create(kTopPriority);
    if (windowLayer_) mainLayer_->addChild(windowLayer_, kWindowZOrder);
    if (dialogLayer_) mainLayer_->addChild(dialogLayer_, kDialogZOrder);
    if (topLayer_) mainLayer_->addChild(topLayer_, kTopZOrder);

    // The seams of the screen toolkit and the configuration.
    WindowManager::getInstance()->setWindowLayer(windowLayer_);
    WindowManager::getInstance()->setCustomerAdFactory(
        []() -> CustomerAdScreen* { return CustomerAdView::create(0); });
    DialogManager::getInstance()->setNativeDialogPresenter(
        [](const std::string& title, const std::string& message, const std::string& first,
           const std::string& second, const std::string& third, const std::string& answer) {
            ZEBManager::getInstance()->showNaviteDialog(title, message, first, second, third, answer);
        });
    // The sink looks up the controller and its top layer on each call instead of capturing them,
    // so reset() can't leave it with a dangling pointer. Without a top layer the notice is
    // dropped.
    GameConfig::setNoticeSink([](const std::string& text, int kind) {
        TopLayer* top = GameView::getInstance()->getTopLayer();
        if (top) top->addShowPiao(text, kind);
    });
}

void GameView::setSearchPath() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->addSearchPath("ccbi/");
    if (FILE_SEARCH_PATH[0] != '\0') files->addSearchPath(FILE_SEARCH_PATH);
    // Pictures with texts drawn in: the language's own copies ahead of the shared ones.
    const std::string language = languageFolder(DefaultLanguage);
    if (!language.empty()) files->addSearchPath(language);
}

void GameView::regeditCustomerNodeLoader() {
    registerCustomerNodeLoaders(eng::NodeLoaderLibrary::getInstance());
    registerScreenLoaders(eng::NodeLoaderLibrary::getInstance());
}

void GameView::regeditListeners() {
    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    struct Entry {
        const char* name;
        void (GameView::*handler)(eng::Ref*);
    };
    const Entry entries[] = {
        {"NOTIFIC_WAITING", &GameView::network_ing},
        {"NOTIFIC_CANCEL_WAITING", &GameView::network_cancel},
        {"THIRD_PART_LOGIN_SUCC", &GameView::thirdPartLoginSucc},
        {"GOOGLE_PLAY_SERVER_LOGIN_SUCC", &GameView::googleServerLoginSucc},
        {"QUIT_GAME", &GameView::quitGame},
        {"QUIT_GAME_CONFIRM", &GameView::quitGameConfirm},
        {"NAVITE_DIALOG_CALLBACK", &GameView::dialogNaviteCallBack},
    };
    for (const Entry& e : entries) {
        // Copied out of the table, which is a local and ends with this function, while the
        // observer lives on in the notification center.
        auto handler = e.handler;
        center->addObserver(
            this, [this, handler](eng::Ref* object) { (this->*handler)(object); }, e.name);
    }
}

void GameView::addPendingFreeGold(int gold) {
    if (gold < 0) {
        eng::log("GOLD: a negative pending credit of %d refused", gold);
        return;
    }
    // Credits that arrive between two ticks add up: 50 and then 30 give one notice of 80.
    pendingFreeGold_ = ZEBPlayerInfo::goldSum(pendingFreeGold_, gold);
}

void GameView::tick(float dt) {
    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    if (pendingFreeGold_ > 0) {
        int gold = pendingFreeGold_;
        if (topLayer_)
            topLayer_->addShowPiao(withNumber(getLocalizedString("GET_FREE_GOLD_NUM", "Get %d Gold"), gold),
                                   0);
        ZEBManager::getInstance()->logEvent(formatEvent("OFFERWALL_%02d_COINS", gold));
        // Cleared before the notification goes out, so gold added by one of its observers is kept
        // for the next tick instead of being wiped.
        pendingFreeGold_ = 0;
        center->postNotification("PLAYER_INFO_CHANGE");
    }
    if (!pendingPurchase_.empty()) {
        // An id that matches no product only skips the analytics event; the pending id is still
        // cleared and the player display still told to refresh.
        if (ZEBProductorInfo* product = ZEBProductorInfo::getProductBySkuId(pendingPurchase_)) {
            ZEBManager::getInstance()->logEvent(formatEvent("PURCHASE_ITEM_%02d", product->getIndex()));
        }
        pendingPurchase_.clear();
        center->postNotification("PLAYER_INFO_CHANGE");
    }
}

void GameView::keyBackClicked() {
    // Dialogs are asked before windows because they lie above them. An empty or unbuilt container
    // is passed over.
    for (eng::Node* container :
         {static_cast<eng::Node*>(dialogLayer_), static_cast<eng::Node*>(windowLayer_)}) {
        if (!container || container->getChildrenCount() == 0) continue;
        // When the last child isn't a Layer the loop goes on, so Back falls through to the next
        // container and in the end to the quit question.
        if (auto* layer = dynamic_cast<eng::Layer*>(container->getChildren().back())) {
            layer->keyBackClicked();
            return;
        }
    }
    DialogManager::getInstance()->showConfirmQuitDialog();
}

void GameView::network_ing(eng::Ref*) {
    ZEBManager::getInstance()->showSystemLoadingView("", getLocalizedString("LOADING", "LOADING..."));
}

void GameView::network_cancel(eng::Ref*) {
    ZEBManager::getInstance()->closeSystemLoadingView();
}

void GameView::thirdPartLoginSucc(eng::Ref*) {
    ZEBManager* zeb = ZEBManager::getInstance();
    // The first type found logged in wins, so user info is requested for one account even when
    // both are logged in.
    for (int type : {1, 2}) {
        if (zeb->isThirdPartLogined(type)) {
            zeb->getThirdPartUserInfo(0, type);
            return;
        }
    }
}

// The work for this event is done in HelloWorld, which observes the same name.
void GameView::googleServerLoginSucc(eng::Ref*) {}

void GameView::quitGame(eng::Ref*) {
    ZEBManager::getInstance()->exitCurGame();
}

void GameView::quitGameConfirm(eng::Ref* object) {
    auto* button = dynamic_cast<eng::Integer*>(object);
    // Only an Integer of 0 quits. Another value, a null object or one of another type resumes the
    // director.
    if (button && button->getValue() == 0) {
        ZEBManager::getInstance()->exitCurGame();
        return;
    }
    eng::Director::getInstance()->resume();
}

void GameView::dialogNaviteCallBack(eng::Ref*) {
    eng::Director::getInstance()->resume();
}
