#pragma once
// The player's account record: gold, best score, the advert switch, the store orders and the
// install rewards of the cross-promotion. It lives as one JSON object, in the JSON library's styled
// form, in the encrypted data file "zebplayerinfo.data" of the game save folder. The game's progress
// (PlayerInfo, game/) derives from it, adds its own keys to the same object and is the only record
// of the process; the service facade (ZEBManager) keeps a pointer to the record constructed last.
//
// The account file is the player's whole progress and a player can edit it: an existing file that
// cannot be read (foreign key, damaged container, not a JSON object) is copied aside to
// "zebplayerinfo.data.damaged" before anything may replace it, and when even that copy fails the
// record refuses to write, so a good save is never lost to a fresh record. For the same reason a
// record never replaces an account file that it has not read (or written) itself: one read before
// the save folder was set, or from another folder, leaves the file alone and logs why.
//
// Game-loop thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/base.h"

class ZEBPlayerInfo : public eng::Ref {
public:
    // The account file, below the game save folder, and where an unreadable one is kept.
    static constexpr const char* kFileName = "zebplayerinfo.data";
    static constexpr const char* kDamagedFileName = "zebplayerinfo.data.damaged";

    // Zeroes every field and becomes the facade's account record.
    ZEBPlayerInfo();
    // Stops being the facade's record if it still is.
    ~ZEBPlayerInfo() override;

    // Writes the whole document; does nothing here. The record's own operations call it after every
    // change of persistent state; PlayerInfo overrides it.
    virtual void saveObject() {}

    // Loads the account file into `root` (replaced) and this class's fields. False when there is no
    // file, it is empty, it cannot be decrypted or it is not a JSON object; then the fields and root
    // are unchanged. Maps and the order list are added to, not replaced.
    bool readObject(Json::Value& root);
    // Adds this class's keys to `root` (null or an object holding the caller's keys) and saves it
    // encrypted, in styled form, as the account file. False when nothing was written: no save
    // folder, a failed write, or a file there that this record has not read.
    bool writeObject(Json::Value& root);

    // Gold arithmetic saturates: `balance` + `amount` held to [0, INT_MAX].
    static int goldSum(long long balance, long long amount);
    // Adds `amount` to curMoney, saturating. A negative amount is refused and logged with `source`
    // (then false); 0 changes nothing. Does not save.
    bool creditGold(long long amount, const char* source);

    // Appends an order identifier unless an equal one is there (then false). Does not save.
    bool addOrder(const std::string& orderId);
    // Records the gold promised for installing a promoted application and saves; an application
    // already rewarded is logged ("already get reward %s") and changes nothing.
    void addSkuToNeedChckApp(const std::string& appId, int reward);
    // Credits the promised rewards of the applications now installed: moves them to the rewarded
    // map, posts "ZEB_GET_FREE_GOLD_SUCC" with the sum as an eng::Integer and saves. True when the
    // sum was above 0.
    bool checkNeedAddReward();
    bool checkSKuInSuccGetReward(const std::string& appId) const;
    bool checkSkuInNeedCheckApp(const std::string& appId) const;
    // Every rewarded application followed by ";" in key order ("a;b;"), or "".
    std::string getSkuSuccGetRewardString() const;

    // How checkNeedAddReward asks whether an application is installed; by default the facade's
    // checkHasInstallAPP. Tools and tests may replace it; an empty function restores the default.
    using InstallCheck = std::function<bool(const std::string& appId)>;
    void setInstallCheck(InstallCheck check) { installCheck_ = std::move(check); }

    // The advert switch, as the facade reads it.
    int getHideAd() const { return hideAd; }

    // Whether saves are refused because an unreadable account file could not be kept aside.
    bool isSaveBlocked() const { return saveBlocked_; }
    // Whether the last writeObject() wrote nothing: the progress since the last good save is only
    // in memory. The next save writes the whole document again.
    bool isSaveFailing() const { return saveFailing_; }

    // The persistent fields, read and changed directly by the game, which then asks for a save.
    int version = 0;                                 // kept, not interpreted
    int hideAd = 0;                                  // non-zero: no banner, full-screen or video adverts
    int totalBuyMoney = 0;                           // kept, not interpreted
    int curMoney = 0;                                // the gold balance
    int maxScore = 0;                                // the best score
    int maxAche = 0;                                 // kept, not interpreted
    std::vector<std::string> orderList;              // store order identifiers
    std::map<std::string, int> succGetRewardAppSku;  // application -> reward already credited
    std::map<std::string, int> needCheckAppSku;      // application -> reward promised, not credited

private:
    void keepUnreadableFile();
    bool writeDocument(Json::Value& root);
    bool replacesOnlyWhatWasRead() const;

    InstallCheck installCheck_;
    bool saveBlocked_ = false;
    bool saveFailing_ = false;
    std::string readPath_;  // the account file last read or written, "" when none was found
};
