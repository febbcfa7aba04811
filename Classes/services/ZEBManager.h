#pragma once
// The service facade: every request of the game to the Java side passes through it, one named
// operation per request (most are one call of the operation channel, ZEBThirdPartyManager). It also
// holds the game save folder, which the file layer (storage/) reads through oak::SaveFolderSource,
// the product list, and a pointer to the account record.
//
// Game-loop thread only. Answers that come later arrive as notifications posted by the natives.

#include <string>

#include "engine/base/base.h"
#include "services/ZEBConfig.h"
#include "services/ZEBThirdPartyManager.h"
#include "storage/SaveFolder.h"

class ZEBPlayerInfo;

class ZEBManager : public eng::Ref, public oak::SaveFolderSource {
public:
    // The process-wide facade, created on first use and never destroyed.
    static ZEBManager* getInstance();
    // Nothing beyond construction.
    bool init() { return true; }

    // ---- The account record: not owned; set by the record's constructor (the last one wins).
    ZEBPlayerInfo* getPlayerInfo() const { return playerInfo_; }
    void setPlayerInfo(ZEBPlayerInfo* record) { playerInfo_ = record; }

    // ---- The game save folder: empty until game start sets it to the engine's writable path.
    // Stored without a trailing "/" (files are written to folder + "/" + name).
    const std::string& getGameSaveFolder() const override { return gameSaveFolder_; }
    void setGameSaveFolder(const std::string& folder);

    // ---- Life cycle
    // Once at launch: save folder, search paths (save folder first), "var/.nomedia", the product
    // list, the store initialisation and price request, and the player's login report.
    void onGameStart();
    void applicationDidEnterBackground() {}
    // Credits install rewards of promoted applications installed meanwhile.
    void applicationWillEnterForeground();

    // ---- Products and purchases
    // The gold packs (ZEBProductorInfo), in pack order; null before game start.
    eng::Array* getProductInfoList() const { return productInfoList_.get(); }
    // Starts a store purchase of the product; the shop passes false as `flag`.
    void buyGold(const std::string& sku, bool flag);

    // ---- Direct Java calls
    void logEvent(const std::string& name, const std::string& value);
    void logEvent(const std::string& name) { logEvent(name, ""); }
    void onPlayLoginSucc(const std::string& playerId);
    // Opens the URL outside the game.
    void showExtWebView(const std::string& url);
    // Non-zero when there is a network (0 when the Java side cannot say).
    int getNetStatus();
    void exitCurGame();
    void sendLocalNotification(const std::string& text, int value);
    void cancelLocalNotificationIfNeed();
    void sendMessageToThirdPart(int kind, const std::string& text1, const std::string& text2,
                                const std::string& text3);

    // ---- Cross-promotion rewards (need the account record; log and do nothing without it)
    void goToDownOurApps(const std::string& appId, int reward, const std::string& url);
    void checkNeedAddMoneyForInstallApp();
    // "" (nothing to promote) or "appId;reward;imageUrl;downloadUrl".
    std::string getOurAppToShowInfo();

    // ---- The operation channel, open to any code
    std::string thirdPartOpt(int code, const std::string& argument);

    // Device
    std::string getDeviceInfo();
    std::string getMacAddress();
    std::string getDeviceToken();
    std::string getPackageName();
    int64_t getSystemBootSeconds();
    bool checkHasInstallAPP(const std::string& appId);

    // Platform user interface. Dialog and loading texts are "|"-separated on the wire; a "|" inside
    // a text is sent as "/". `event` is the notification the Java side posts back with the pressed
    // button's index (0 for the first button); an empty button3 means no third button.
    void showRate(const std::string& text);
    void showNaviteDialog(const std::string& title, const std::string& message, const std::string& button1,
                          const std::string& button2, const std::string& button3, const std::string& event);
    void openDownLoadClientWeb(const std::string& url);
    void showSystemLoadingView(const std::string& title, const std::string& text);
    void closeSystemLoadingView();
    void copyStringToClip(const std::string& text);
    void customerSupport(const std::string& text);

    // Adverts. Banner, full-screen and video adverts are not requested while the account record's
    // hideAd is set.
    void showOffWall();
    void showBannerAd();
    void showFullScreenAd();
    void hideBannerAd();
    int curAdPlatform();
    void showVidioAd();

    // Platform game service
    void openLeaderBoard(const std::string& leaderboardId);
    void openGoogleArchDialog();
    void submitScore(const std::string& leaderboardId, int score);
    void archUnlockInGooglePlay(const std::string& achievementId);
    bool isGoogleServerLogined();
    void loginGoogleGameServer();

    // Accounts of other services; `kind` is a thirdPartTypeInfo.
    void thirdPartAccess(int kind);
    void thirdPartLogout(int kind);
    bool isThirdPartLogined(int kind);
    // Code 403 + n.
    std::string getThirdPartUserInfo(int n, int kind);
    void shareImageToThirdParty(int kind, const std::string& text1, const std::string& text2);
    void getThirdPartAllFriends(int kind);
    void setInviteToThirdPart(int kind);

    // Tests: drops the product list and empties the save folder (the account record stays: it
    // unregisters itself when destroyed).
    static void reset();

private:
    void resetState();
    ZEBManager();
    // Whether adverts may be requested (no record, or its hideAd is 0).
    bool adsAllowed() const;

    ZEBPlayerInfo* playerInfo_ = nullptr;
    std::string gameSaveFolder_;
    eng::RefPtr<eng::Array> productInfoList_;
};
