/*
 * Builds the one scene and drives it from frame to frame. HelloWorld::scene creates the main
 * layer, whose init sets up the controller, observers, home screen and background, and then adds
 * the touch manager, whose clicks and gestures go to the running battle. Store and offer-wall
 * notifications are credited to the player, saved, and left with GameView, which announces them at
 * its next tick. The update method carries out saves and redraws that other code requested through
 * flags in GameData, so such requests cost at most one save and one redraw a frame.
 */
#include "app/HelloWorld.h"

#include <cstring>

#include "app/GameView.h"
#include "audio/AudioManager.h"
#include "engine/core/core.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/scene.h"
#include "game/AchievementConfig.h"
#include "game/Battle.h"
#include "game/GameConfig.h"
#include "game/GameData.h"
#include "game/PlayerInfo.h"
#include "gesture/CTouchManager.h"
#include "i18n/I18nManager.h"
#include "services/ZEBManager.h"
#include "services/ZEBProductorInfo.h"
#include "storage/SaveFolder.h"
#include "ui/CustomerLayer.h"
#include "ui/VisibleRect.h"
#include "ui/WindowManager.h"
#include "view/HomeView.h"
#include "view/ScreenNotice.h"

namespace {

// A function-local static is built on the first call, so it can be used whatever the order in
// which globals are initialised. An empty opener means HomeView::open() is used.
HelloWorld::HomeViewOpener& homeViewOpener() {
    static HelloWorld::HomeViewOpener opener;
    return opener;
}

constexpr const char* kBackground = "ui/bg1.jpg";

const char* const kSpriteSheets[] = {
    "ui/monster1.plist",   "ui/monster2.plist", "ui/monster2_1.plist", "ui/monster3.plist",
    "ui/monster3_1.plist", "ui/npc.plist",      "ui/shape.plist",      "ui/tx.plist",
};
// The one the home screen draws (its buttons).
constexpr const char* kHomeSheet = "ui/npc.plist";

}  // namespace

eng::Scene* HelloWorld::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    HelloWorld* layer = HelloWorld::create();
    if (!layer) return scene;
    scene->addChild(layer);
    // Made after the layer, so touchManager_ is still null while HelloWorld::init runs. The scene
    // owns the manager; the layer only keeps a plain pointer to it.
    CTouchManager* touches =
        CTouchManager::create(layer, &HelloWorld::ClickCallBack, &HelloWorld::GestureCallBack);
    if (touches) {
        layer->touchManager_ = touches;
        scene->addChild(touches);
    }
    return scene;
}

HelloWorld::~HelloWorld() {
    // The observers capture this, so a notification posted after destruction would call into a
    // dead object.
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    GameView* controller = GameView::getInstance();
    // Cleared only while it still points here: another main layer may have taken the place, and
    // its registration must survive.
    if (controller->getMainLayer() == this) controller->setMainLayer(nullptr);
    if (GameShell::get() == this) GameShell::install(nullptr);
}

bool HelloWorld::init() {
    if (!eng::Layer::init()) return false;
    // First: the decodes run on worker threads while the rest of the start goes on.
    preloadPictures();

    setKeypadEnabled(true);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    GameView* controller = GameView::getInstance();
    controller->setMainLayer(this);
    GameShell::install(this);
    // Has to come before showHomeView, since it builds the containers that screens live in and
    // registers the loaders and search paths.
    controller->initGame();

    regeditListeners();

    GameData::getInstance();
    showHomeView();
    // In a window the game runs on without its saves; the player is told at once.
    if (oak::gameSaveFolderLock().result() == oak::SaveFolderLock::kNotWritable)
        showScreenNotice(getLocalizedString("SAVE_FOLDER_NOT_WRITABLE",
                                            "The save folder cannot be written: progress will not be kept"),
                         0);

    // After the home screen, which gave its picture time to decode; it lies below the containers
    // (z 0) all the same.
    if (eng::Sprite* background = eng::Sprite::create(kBackground)) {
        addChild(background, 0);
        background->setPosition(VisibleRect::center());
    }
    scheduleUpdate();
    AudioManager::getInstance()->playBackgroundMusic("BGM01.mp3");

    ZEBManager* zeb = ZEBManager::getInstance();
    WindowManager::getInstance()->showCustomerAd(zeb->getOurAppToShowInfo());
    zeb->checkNeedAddMoneyForInstallApp();
    // Comes after regeditListeners, so the login observer is in place whenever the login reports
    // back.
    if (zeb->getNetStatus()) zeb->loginGoogleGameServer();
    return true;
}

void HelloWorld::preloadPictures() {
    eng::TextureCache::getInstance()->preloadImage(kBackground);
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : kSpriteSheets) {
        // The flag is true for the home sheet alone, which decodes right away; the others wait for
        // decodePreloadedSheets. A sheet that fails is logged and the loop goes on to the next.
        if (!frames->preloadSpriteFramesWithFile(sheet, std::strcmp(sheet, kHomeSheet) == 0))
            eng::log("GAME: sprite sheet %s does not load", sheet);
    }
}

void HelloWorld::regeditListeners() {
    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    center->addObserver(
        this, [this](eng::Ref* o) { buyGoldSucc(o); }, "ZEB_BUY_GOLD_SUCC");
    center->addObserver(
        this, [this](eng::Ref* o) { getFreeGoldSucc(o); }, "ZEB_GET_FREE_GOLD_SUCC");
    center->addObserver(
        this, [this](eng::Ref* o) { googleServerLoginSucc(o); }, "GOOGLE_PLAY_SERVER_LOGIN_SUCC");
    // The lambda uses no member, but it is registered under this layer so that the destructor's
    // removeAllObservers takes it away too.
    center->addObserver(
        this,
        [](eng::Ref*) {
            showScreenNotice(
                getLocalizedString("PROGRESS_NOT_SAVED",
                                   "Progress not saved: it will be tried again at the next save"),
                0);
        },
        PlayerInfo::kNotSavedNotification);
}

void HelloWorld::setHomeViewOpener(HomeViewOpener opener) {
    homeViewOpener() = std::move(opener);
}

bool HelloWorld::showHomeView() {
    CustomerLayer* home = homeViewOpener() ? homeViewOpener()() : HomeView::open();
    if (!home) {
        eng::log("error create layer %s no CustomerLayer", "HomeView");
        return false;
    }
    if (Battle* battle = Battle::running()) {
        // The layer is fetched while the battle is still registered, and the reference keeps it
        // alive through its own removal; it can be destroyed only when this block ends.
        eng::RefPtr<eng::Layer> keep(battle->getLayer());
        Battle::setRunning(nullptr);
        if (keep) keep->removeFromParent();
    }
    return true;
}

// The battle may end itself inside the call (a gesture's kill can end it and a screen can replace
// it), so its layer is kept alive until the call returns.
void HelloWorld::ClickCallBack(int kind, eng::Point* location) {
    Battle* battle = Battle::running();
    if (!battle) return;
    eng::RefPtr<eng::Layer> keep(battle->getLayer());
    battle->ClickCallBack(kind, location);
}

void HelloWorld::GestureCallBack(int kind, float score) {
    eng::log("=====%d", kind);
    // Kinds 0 and 1 stop here, and so would a negative one; from 2 upwards they reach the battle.
    if (kind <= 1) return;
    Battle* battle = Battle::running();
    if (!battle) return;
    eng::RefPtr<eng::Layer> keep(battle->getLayer());
    battle->GestureCallBack(kind, score);
}

void HelloWorld::buyGoldSucc(eng::Ref* object) {
    auto* sku = dynamic_cast<eng::String*>(object);
    // A null object or one that isn't a String fails the cast and ends here too.
    if (!sku || sku->length() == 0) return;
    ZEBProductorInfo* product = ZEBProductorInfo::getProductBySkuId(sku->getString());
    if (!product) return;
    // Credit, save and announce run in this order: a refused credit neither saves nor announces,
    // and the player hears of the purchase only after the save was attempted.
    if (!PlayerInfo::getInstance()->creditGold(product->getGold(), "a purchase")) return;
    GameData::getInstance()->saveCurPlayerInfo();
    GameView::getInstance()->setPendingPurchase(sku->getString());
}

void HelloWorld::getFreeGoldSucc(eng::Ref* object) {
    auto* amount = dynamic_cast<eng::Integer*>(object);
    if (!amount || amount->getValue() == 0) return;
    if (!PlayerInfo::getInstance()->creditGold(amount->getValue(), "free gold")) return;
    GameData::getInstance()->saveCurPlayerInfo();
    // The next tick turns this into the notice and the event: 50 gives "Get 50 Gold" and
    // "OFFERWALL_50_COINS".
    GameView::getInstance()->addPendingFreeGold(amount->getValue());
}

void HelloWorld::googleServerLoginSucc(eng::Ref*) {
    ZEBManager* zeb = ZEBManager::getInstance();
    // The notification alone isn't taken as proof of a login; the facade's own state decides.
    if (!zeb->isGoogleServerLogined()) return;
    eng::Array* achievements = GameConfig::getInstance()->getAchievements();
    if (!achievements) return;
    // Goes through the whole list at each login and reports every unlocked achievement again, so
    // one unlocked while logged out is reported at the next login.
    for (size_t i = 0; i < achievements->count(); ++i) {
        auto* achievement = dynamic_cast<AchievementConfig*>(achievements->objectAtIndex(i));
        if (achievement && achievement->isUnlock())
            zeb->archUnlockInGooglePlay(achievement->getGoogleArchIds());
    }
}

void HelloWorld::update(float dt) {
    // The first update comes before the first frame is drawn; from the second on, the sheets the
    // home screen does not draw decode on the workers.
    if (updates_ < 2 && ++updates_ == 2) eng::SpriteFrameCache::getInstance()->decodePreloadedSheets();
    GameData* data = GameData::getInstance();
    if (data->saveRequested) {
        // Lowered before the save, so a request raised while saving stays up for the next frame.
        data->saveRequested = false;
        data->saveCurPlayerInfo();
    }
    GameView::getInstance()->tick(dt);
    HelloWorld* main = GameView::getInstance()->getMainLayer();
    // Without a main layer the flag stays up and the redraw waits for a later frame.
    if (data->redrawRequested && main) {
        if (main->touchManager_) main->touchManager_->needResetDrawLayer();
        data->redrawRequested = false;
    }
}

void HelloWorld::keyBackClicked() {
    GameView::getInstance()->keyBackClicked();
}
