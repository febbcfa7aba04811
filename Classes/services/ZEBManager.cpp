/*
 * Gives the game a single object for platform services: start-up, adverts, dialogs, accounts,
 * leaderboards and app rewards. Most calls become a numbered operation with one text argument,
 * sent through thirdPartOpt to ZEBThirdPartyManager; a few go straight to the Java wrappers.
 * Answers come back as text and are converted here where a number or a yes/no is wanted.
 * onGameStart must run before the store is used, because it sets the save folder and builds the
 * product list that the gold manager reads. The player record is optional, and methods that need
 * it check for null first.
 */
#include "services/ZEBManager.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/AtomicFile.h"
#include "engine/core/core.h"
#include "services/VexaJni.h"
#include "services/ZEBGoldManager.h"
#include "services/ZEBPlayerInfo.h"
#include "services/ZEBProductorInfo.h"
#include "storage/BteaFile.h"
#include "storage/SaveFolder.h"

namespace {
// The notification identifier of the one local reminder.
constexpr int kLocalNotifyId = 8888;

using eng::format;

// A field of a "|"-separated request; a "|" inside it would shift every later field.
std::string field(const std::string& text) {
    // Most texts hold no separator and are returned unchanged; otherwise "Yes|No" becomes
    // "Yes/No", which keeps the field count the same.
    if (text.find('|') == std::string::npos) return text;
    eng::log("ZEB: '|' in a dialog text is sent as '/': %s", text.c_str());
    std::string out = text;
    for (char& c : out)
        if (c == '|') c = '/';
    return out;
}

ZEBThirdPartyManager* channel() {
    return ZEBThirdPartyManager::getInstance();
}
}  // namespace

ZEBManager* ZEBManager::getInstance() {
    // Creation and init() both happen inside the static's initialiser, so no caller sees a manager
    // that is not yet initialised. init() must not call getInstance(), since re-entering a
    // static's initialisation is undefined behaviour.
    static ZEBManager* instance = [] {
        auto* m = new ZEBManager();
        m->init();
        return m;
    }();
    return instance;
}

ZEBManager::ZEBManager() {
    oak::setSaveFolderSource(this);
}

void ZEBManager::setGameSaveFolder(const std::string& folder) {
    oak::setSaveFolderSource(this);
    // Trailing slashes are stripped because paths are built as folder + "/var" and the lock's
    // folder is compared as text: "/data/game//" becomes "/data/game". The size test keeps a bare
    // "/" from becoming empty.
    gameSaveFolder_ = folder;
    while (gameSaveFolder_.size() > 1 && gameSaveFolder_.back() == '/') gameSaveFolder_.pop_back();
}

void ZEBManager::reset() {
    getInstance()->resetState();
}

// Drops the product list and the folder but leaves the player record alone. Both come back with
// the next onGameStart.
void ZEBManager::resetState() {
    productInfoList_ = nullptr;
    gameSaveFolder_.clear();
    oak::setSaveFolderSource(this);
}

// ---- Life cycle

void ZEBManager::onGameStart() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    setGameSaveFolder(files->getWritablePath());
    // One process per save folder: a second one would lose the other's updates. The desktop launcher
    // has taken the lock already (a second launcher stops before this); elsewhere it is taken here.
    oak::SaveFolderLock& lock = oak::gameSaveFolderLock();
    // A lock held on a different folder does not protect this one, so it is taken again when the
    // folder has changed, not just when no lock is held.
    if (lock.result() != oak::SaveFolderLock::kLocked || lock.folder() != gameSaveFolder_)
        lock.lock(gameSaveFolder_);
    if (lock.result() != oak::SaveFolderLock::kLocked) eng::log("ZEB: %s", lock.problem().c_str());
    // The save folder is searched first; the packaged resource root stays behind it.
    files->setSearchPaths({gameSaveFolder_ + "/"});
    // Temporary files of saves cut short by a crash.
    eng::removeStaleTemporaryFiles(gameSaveFolder_);
    eng::removeStaleTemporaryFiles(gameSaveFolder_ + "/var");
    eng::removeStaleTemporaryFiles(gameSaveFolder_ + "/desktop");  // the store's record of redeemed orders
    // Android's media scanner skips a folder that holds a file named .nomedia, which keeps the
    // game's files out of the gallery; the empty content is enough.
    if (!quorvane_SaveFile("var/.nomedia", "", 0)) eng::log("ZEB: cannot write var/.nomedia");

    // The list must be complete before the gold manager is initialised below, because that call
    // joins its identifiers into the price request. Packs are added in index order, each with its
    // own index.
    productInfoList_ = eng::Array::createWithCapacity(static_cast<size_t>(IAP_NUM));
    for (int i = 0; i < IAP_NUM; ++i)
        productInfoList_->addObject(
            ZEBProductorInfo::create(IAP_PRODUCT_SKUs[i], IAP_PRODUCT_GET_GOLD[i], i));

    ZEBGoldManager::getInstance()->initialize();
    if (ZEBIsPlayerLoadSucc()) onPlayLoginSucc(ZEBGetPlayerId());
}

void ZEBManager::applicationWillEnterForeground() {
    // A player sent to another app's page comes back through here, so this is when promised
    // install rewards are looked at again.
    checkNeedAddMoneyForInstallApp();
}

void ZEBManager::buyGold(const std::string& sku, bool flag) {
    (void)flag;  // false: the store purchase, the only path there is
    ZEBGoldManager::getInstance()->buyGold(sku);
}

// ---- Direct Java calls

void ZEBManager::logEvent(const std::string& name, const std::string& value) {
    vexa_quorvaneLogEvent(name.c_str(), value.c_str());
}

void ZEBManager::onPlayLoginSucc(const std::string& playerId) {
    vexa_onPlayerLoginSucc(playerId.c_str());
}

void ZEBManager::showExtWebView(const std::string& url) {
    vexa_openExtWebUrl(url.c_str());
}

int ZEBManager::getNetStatus() {
    return vexa_isWifi();
}

void ZEBManager::exitCurGame() {
    vexa_exitCurGame();
}

void ZEBManager::sendLocalNotification(const std::string& text, int value) {
    // The 0 is the cancel flag and the identifier is fixed, so cancelLocalNotificationIfNeed can
    // name the same reminder without keeping any state.
    vexa_pushLocalNotify(text.c_str(), 0, kLocalNotifyId, value);
}

void ZEBManager::cancelLocalNotificationIfNeed() {
    // The text is empty, not null, because the wrapper makes no Java call for a null text and the
    // cancellation would be lost.
    vexa_pushLocalNotify("", 1, kLocalNotifyId, 0);
}

void ZEBManager::sendMessageToThirdPart(int kind, const std::string& text1, const std::string& text2,
                                        const std::string& text3) {
    vexa_sendMessageToThirdPart(kind, text1.c_str(), text2.c_str(), text3.c_str());
}

// ---- Cross-promotion rewards

void ZEBManager::goToDownOurApps(const std::string& appId, int reward, const std::string& url) {
    if (!playerInfo_) {
        eng::log("error playerInfo is NULL goToDownOurApps");
        return;
    }
    // The app and its reward go into the player record before the web page opens, since opening it
    // can take the player out of the game.
    playerInfo_->addSkuToNeedChckApp(appId, reward);
    showExtWebView(url);
}

void ZEBManager::checkNeedAddMoneyForInstallApp() {
    if (!playerInfo_) {
        eng::log("error playerInfo is NULL checkNeedAddMoneyForInstallApp");
        return;
    }
    playerInfo_->checkNeedAddReward();
}

std::string ZEBManager::getOurAppToShowInfo() {
    if (!playerInfo_) {
        eng::log("error playerInfo is NULL getOurAppToShowInfo");
        return {};
    }
    return thirdPartOpt(OPT_OUR_APP_TO_SHOW, playerInfo_->getSkuSuccGetRewardString());
}

// ---- The operation channel

std::string ZEBManager::thirdPartOpt(int code, const std::string& argument) {
    return channel()->thirdPartOpt(code, argument);
}

std::string ZEBManager::getDeviceInfo() {
    return thirdPartOpt(OPT_DEVICE_INFO, "");
}

std::string ZEBManager::getMacAddress() {
    return thirdPartOpt(OPT_MAC_ADDRESS, "");
}

std::string ZEBManager::getDeviceToken() {
    return thirdPartOpt(OPT_DEVICE_TOKEN, "");
}

std::string ZEBManager::getPackageName() {
    return thirdPartOpt(OPT_PACKAGE_NAME, "");
}

int64_t ZEBManager::getSystemBootSeconds() {
    // The answer is decimal text; the result stays 64 bits wide, unlike curAdPlatform, which
    // narrows it to int.
    return zebDecimalValue(thirdPartOpt(OPT_BOOT_SECONDS, ""));
}

bool ZEBManager::checkHasInstallAPP(const std::string& appId) {
    // Just the value 1 means installed; any other number counts as no.
    return zebDecimalValue(thirdPartOpt(OPT_HAS_INSTALLED_APP, appId)) == 1;
}

void ZEBManager::showRate(const std::string& text) {
    thirdPartOpt(OPT_SHOW_RATE, text);
}

void ZEBManager::showNaviteDialog(const std::string& title, const std::string& message,
                                  const std::string& button1, const std::string& button2,
                                  const std::string& button3, const std::string& event) {
    // The request is always six fields in this order, and an empty button keeps its place: title
    // "Quit", message "Leave?", buttons "Yes", "No" and "", event "QUIT_GAME" give
    // "Quit|Leave?|Yes|No||QUIT_GAME".
    thirdPartOpt(OPT_NATIVE_DIALOG, field(title) + "|" + field(message) + "|" + field(button1) + "|" +
                                        field(button2) + "|" + field(button3) + "|" + field(event));
}

void ZEBManager::openDownLoadClientWeb(const std::string& url) {
    thirdPartOpt(OPT_OPEN_DOWNLOAD_WEB, url);
}

void ZEBManager::showSystemLoadingView(const std::string& title, const std::string& text) {
    thirdPartOpt(OPT_SHOW_LOADING, field(title) + "|" + field(text));
}

void ZEBManager::closeSystemLoadingView() {
    thirdPartOpt(OPT_CLOSE_LOADING, "");
}

void ZEBManager::copyStringToClip(const std::string& text) {
    thirdPartOpt(OPT_COPY_TO_CLIP, text);
}

void ZEBManager::customerSupport(const std::string& text) {
    thirdPartOpt(OPT_CUSTOMER_SUPPORT, text);
}

// ---- Adverts

bool ZEBManager::adsAllowed() const {
    // Adverts are allowed while there is no player record; with one, any non-zero hide-ad value
    // turns them off. The offer wall does not ask this.
    return !playerInfo_ || playerInfo_->getHideAd() == 0;
}

void ZEBManager::showOffWall() {
    thirdPartOpt(OPT_SHOW_OFFER_WALL, "");
}

void ZEBManager::showBannerAd() {
    if (adsAllowed()) thirdPartOpt(OPT_SHOW_BANNER_AD, "");
}

void ZEBManager::showFullScreenAd() {
    if (adsAllowed()) thirdPartOpt(OPT_SHOW_FULL_SCREEN_AD, "");
}

void ZEBManager::hideBannerAd() {
    if (adsAllowed()) thirdPartOpt(OPT_HIDE_BANNER_AD, "");
}

int ZEBManager::curAdPlatform() {
    return static_cast<int>(zebDecimalValue(thirdPartOpt(OPT_CUR_AD_PLATFORM, "")));
}

void ZEBManager::showVidioAd() {
    if (adsAllowed()) thirdPartOpt(OPT_SHOW_VIDEO_AD, "");
}

// ---- Platform game service

void ZEBManager::openLeaderBoard(const std::string& leaderboardId) {
    thirdPartOpt(OPT_OPEN_LEADERBOARD, leaderboardId);
}

void ZEBManager::openGoogleArchDialog() {
    thirdPartOpt(OPT_OPEN_ACHIEVEMENTS, "");
}

void ZEBManager::submitScore(const std::string& leaderboardId, int score) {
    // Identifier and score share the one text argument: score 1200 on "glyphfall_best_score" is
    // sent as "glyphfall_best_score:1200".
    thirdPartOpt(OPT_SUBMIT_SCORE, format("%s:%d", leaderboardId.c_str(), score));
}

void ZEBManager::archUnlockInGooglePlay(const std::string& achievementId) {
    thirdPartOpt(OPT_UNLOCK_ACHIEVEMENT, achievementId);
}

bool ZEBManager::isGoogleServerLogined() {
    return zebDecimalValue(thirdPartOpt(OPT_GAME_SERVICE_LOGGED_IN, "")) == 1;
}

void ZEBManager::loginGoogleGameServer() {
    thirdPartOpt(OPT_GAME_SERVICE_LOGIN, "");
}

// ---- Accounts of other services

void ZEBManager::thirdPartAccess(int kind) {
    // The channel carries a text argument, so the kind is written in decimal, as in the other
    // account calls below.
    thirdPartOpt(OPT_THIRD_PART_ACCESS, format("%d", kind));
}

void ZEBManager::thirdPartLogout(int kind) {
    thirdPartOpt(OPT_THIRD_PART_LOGOUT, format("%d", kind));
}

bool ZEBManager::isThirdPartLogined(int kind) {
    return zebDecimalValue(thirdPartOpt(OPT_THIRD_PART_IS_LOGGED_IN, format("%d", kind))) == 1;
}

std::string ZEBManager::getThirdPartUserInfo(int n, int kind) {
    // Codes 403..405; a larger n would reach other operations.
    if (n < 0 || OPT_THIRD_PART_USER_INFO + n >= OPT_THIRD_PART_SHARE_IMAGE) {
        eng::log("ZEB: no user-info field %d", n);
        return {};
    }
    // The field number selects the operation code and the kind travels as the argument: n = 2 with
    // kind 1 sends code 405 with "1".
    return thirdPartOpt(OPT_THIRD_PART_USER_INFO + n, format("%d", kind));
}

void ZEBManager::shareImageToThirdParty(int kind, const std::string& text1, const std::string& text2) {
    // This request separates its fields with ";" where the dialogs use "|": kind 2 with "Hi" and
    // "a.png" is sent as "2;Hi;a.png".
    thirdPartOpt(OPT_THIRD_PART_SHARE_IMAGE, format("%d;%s;%s", kind, text1.c_str(), text2.c_str()));
}

void ZEBManager::getThirdPartAllFriends(int kind) {
    thirdPartOpt(OPT_THIRD_PART_FRIENDS, format("%d", kind));
}

void ZEBManager::setInviteToThirdPart(int kind) {
    thirdPartOpt(OPT_THIRD_PART_INVITE, format("%d", kind));
}
