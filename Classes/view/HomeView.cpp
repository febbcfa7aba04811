/*
 * Runs the home screen: its buttons open other screens and services, switch music and sound, or
 * fetch a test configuration. The scene's named nodes have to be bound before initSucc, which sets
 * the button pictures and hides the test controls. Clicks meet in onMenuItemAClicked, which
 * chooses the action by the sender's tag. The audio settings live in AudioManager, and refreshView
 * only draws them. A configuration download starts in requestTestConfig and ends later in
 * onHttpRequestCompleted, which checks, saves and reloads it, with a notice for each outcome.
 */
#include "view/HomeView.h"

#include "audio/AudioManager.h"
#include "engine/core/core.h"
#include "game/GameConfig.h"
#include "services/ZEBConfig.h"
#include "services/ZEBManager.h"
#include "storage/BteaFile.h"
#include "ui/DialogManager.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/SceneTexts.h"
#include "ui/WindowManager.h"
#include "view/ScreenFlow.h"
#include "view/ScreenNotice.h"
#include "view/ShopView.h"
#include "view/TutoView.h"

namespace {

constexpr const char* kMusicOn = "ui/ui007.png";
constexpr const char* kMusicOff = "ui/ui008.png";
constexpr const char* kSoundOn = "ui/ui009.png";
constexpr const char* kSoundOff = "ui/ui010.png";

bool isServerAddress(const std::string& server) {
    const bool scheme = server.rfind("http://", 0) == 0 || server.rfind("https://", 0) == 0;
    if (!scheme) return false;
    for (unsigned char c : server) {
        // The path is appended to this text, so a ? or # would turn it into part of a query or
        // fragment. Spaces, control characters and bytes outside ASCII are refused as well.
        if (c <= ' ' || c >= 0x7f || c == '?' || c == '#') return false;
    }
    return true;
}

}  // namespace

HomeView* HomeView::open() {
    return WindowManager::getInstance()->openScreen<HomeView>("HomeView", HomeViewLoader::loader());
}

// The names are matched as text, so they have to agree with those in the scene file; a button
// renamed on one side only is not bound.
bool HomeView::onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) {
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "soundBtn", MenuItemSingleImage, soundBtn_);
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "musicBtn", MenuItemSingleImage, musicBtn_);
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "readTestConfigBtn", MenuItemSingleImage,
                              readTestConfigBtn_);
    ENG_SCENEFILE_BIND_MEMBER(target, name, node, "readTestConfigLabel", eng::LabelTTF, readTestConfigLabel_);
    return false;
}

eng::MenuHandler HomeView::onResolveMenuItemSelector(eng::Ref* target, const std::string& name) {
    if (target == this && name == "onItemClick")
        return [this](eng::Ref* sender) { onMenuItemAClicked(sender); };
    return nullptr;
}

eng::ControlHandler HomeView::onResolveControlSelector(eng::Ref* target, const std::string& name) {
    // The name resolves to a handler that does nothing.
    if (target == this && name == "onControllBtnClick") return [](eng::Ref*, int) {};
    return nullptr;
}

void HomeView::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    eng::log("HomeView::onNodeLoaded");
    localizeSceneTexts(this);
}

void HomeView::initSucc() {
    refreshView();
    // Only hidden: the click handler still serves kTagTestConfig if the button is shown again.
    if (readTestConfigBtn_) readTestConfigBtn_->setVisible(false);
    if (readTestConfigLabel_) readTestConfigLabel_->setVisible(false);
}

// Reads the current settings each time, so it has to be called after a setting changes, as the
// music and sound cases do.
void HomeView::refreshView() {
    AudioManager* audio = AudioManager::getInstance();
    if (musicBtn_)
        musicBtn_->setNormalImage(eng::Sprite::create(audio->isAllowMusic() ? kMusicOn : kMusicOff));
    if (soundBtn_)
        soundBtn_->setNormalImage(eng::Sprite::create(audio->isAllowSoundEffect() ? kSoundOn : kSoundOff));
}

void HomeView::onMenuItemAClicked(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item) return;
    AudioManager* audio = AudioManager::getInstance();
    audio->addSoundToList("TAP.wav");
    // Play and Shop remove this screen; it stays alive until the handler returns.
    eng::RefPtr<HomeView> keep(this);
    ZEBManager* zeb = ZEBManager::getInstance();
    switch (item->getTag()) {
        case kTagPlay:
            // Home goes away only when the next screen has opened; otherwise the player stays
            // here. The event below is logged either way.
            if (screenflow::openBuyItemView(false)) removeFromParent();
            zeb->logEvent("BUTTON_PLAY");
            break;
        case kTagShop:
            if (screenflow::openShopView(ShopView::kReturnHome)) removeFromParent();
            break;
        case kTagAchievements:
            zeb->openGoogleArchDialog();
            break;
        case kTagTutorial:
            WindowManager::getInstance()->addWindow(TutoView::create(0), true);
            break;
        case kTagMoreGames:
            zeb->logEvent("BUTTON_MOREGAMES");
            zeb->showOffWall();
            break;
        case kTagLeaderboard:
            zeb->openLeaderBoard(LEADERBOARD_IDENTIFY);
            break;
        case kTagMusic:
            audio->setAllowMusic(!audio->isAllowMusic());
            refreshView();
            break;
        case kTagSound:
            audio->setAllowSoundEffect(!audio->isAllowSoundEffect());
            refreshView();
            break;
        case kTagTestConfig:
            requestTestConfig();
            break;
        default:
            break;
    }
}

void HomeView::keyBackClicked() {
    DialogManager::getInstance()->showConfirmQuitDialog();
}

std::string HomeView::configServer() {
    return eng::UserDefault::getInstance()->getStringForKey(kConfigServerKey, "");
}

// True only means that the request was sent. Whether the configuration applies is known later, in
// onHttpRequestCompleted.
bool HomeView::requestTestConfig() {
    std::string server = configServer();
    if (server.empty()) {
        showScreenNotice("get Config error: no configuration server set", 0);
        return false;
    }
    while (!server.empty() && server.back() == '/') server.pop_back();
    // Checked after the slashes are stripped, so the text tested is the text used. Any slash
    // between server and path has to come from kConfigPath.
    if (!isServerAddress(server)) {
        eng::log("HOME: configuration server \"%s\" is not an http(s) address", server.c_str());
        showScreenNotice("get Config error: the configuration server setting is not an address", 0);
        return false;
    }
    eng::HttpRequest* request = eng::HttpRequest::create();
    request->setRequestType(eng::HttpRequest::Type::GET);
    request->setUrl(server + kConfigPath);
    request->setHeaders({kConfigHeader});
    request->setTag(kConfigRequestTag);
    request->setResponseCallback(this, [this](eng::HttpClient* client, eng::HttpResponse* response) {
        onHttpRequestCompleted(client, response);
    });
    eng::HttpClient::getInstance()->send(request);
    return true;
}

void HomeView::onHttpRequestCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    if (!response) {
        showScreenNotice("get Config error", 0);
        return;
    }
    // Logged before the success test, so that the code of a failed answer is in the log too.
    eng::log("response code: %d", int(response->getResponseCode()));
    if (!response->isSucceed()) {
        showScreenNotice("get Config error 1", 0);
        return;
    }
    const std::string body = response->getResponseDataString();
    if (body.empty()) {
        showScreenNotice("get Config error 2", 0);
        return;
    }

    Json::Value doc;
    // An empty reason means accepted. Text that does not parse gets its own reason and never
    // reaches the content checks. Nothing has been written by this point, so a rejected answer
    // leaves the saved file as it was.
    const std::string reason = GameConfig::parseDocument(body, doc) ? checkDownloadedConfig(doc) : "not JSON";
    if (!reason.empty()) {
        eng::log("HOME: downloaded configuration rejected, configuration unchanged: %s", reason.c_str());
        showScreenNotice("get Config error 3: invalid configuration, the old one is kept", 0);
        return;
    }
    // The body is saved as received, not written out again from the parsed document; passing its
    // size keeps the length exact.
    if (!quorvane_SaveFile(GameConfig::kPlainFile, body.data(), body.size())) {
        eng::log("HOME: %s could not be saved; configuration unchanged", GameConfig::kPlainFile);
        showScreenNotice("get Config error 4: configuration not saved, the old one is kept", 0);
        return;
    }
    // The saved answer read back is what applies; the packaged configuration in its place is no success.
    GameConfig::Reloaded applied = GameConfig::Reloaded::NOTHING;
    // The outcome comes back through the pointer. It starts as NOTHING, so a reload that reports
    // no outcome counts as a failure below.
    GameConfig::getInstance()->reloadConfig(&applied);
    if (applied != GameConfig::Reloaded::DOWNLOAD) {
        if (applied == GameConfig::Reloaded::PACKAGED)
            eng::log("HOME: the saved %s could not be read back; the packaged configuration applies",
                     GameConfig::kPlainFile);
        showScreenNotice("get Config error 5: configuration not applied", 0);
        return;
    }
    showScreenNotice("get Config succ ======", 0);
}

// Returns the first objection, or an empty text if there is none. The limits are looked at only
// once checkDocument has passed the document.
std::string HomeView::checkDownloadedConfig(const Json::Value& doc) {
    std::string reason = GameConfig::checkDocument(doc);
    return reason.empty() ? GameConfig::checkLimits(doc) : reason;
}

HomeViewLoader* HomeViewLoader::loader() {
    auto* l = new HomeViewLoader();
    // The caller gets a loader it does not own and has to retain it to keep it; open passes it
    // straight on to openScreen.
    l->autorelease();
    return l;
}

eng::Node* HomeViewLoader::createNode(eng::Node*, eng::SceneFileReader*) {
    return HomeView::create();
}
