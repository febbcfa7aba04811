#pragma once
// The player's progress as the game sees it: the account record (gold, best score, orders, install
// rewards; services/ZEBPlayerInfo.h) plus the item counts and the unlocked achievements. It is the
// one account record of the process, created and loaded on first use and written back whole on
// every save. Its keys in the account file: "maxGetNum", "succGetArchMap" (decimal gid -> 1) and
// "itemNumMap" (decimal item kind -> count).
//
// The battle, the item purchase and the game-over screens change the counts, curMoney and maxScore
// directly and then ask for a save (GameData). Unlocking an achievement does not save, and does not
// report it to the platform game service: that is the caller's (AchievementConfig::submitToGoogleUnlock).
//
// Game-loop thread only.

#include <map>
#include <string>

#include "services/ZEBPlayerInfo.h"

class PlayerInfo : public ZEBPlayerInfo {
public:
    // The progress, built and loaded from the account file on first use; kept for the process.
    static PlayerInfo* getInstance();
    // For tests: destroys the instance, so that the next getInstance() builds and loads a new one.
    static void reset();

    // 30 gold, no items, no achievements. Use getInstance(); tests may build their own.
    PlayerInfo();

    // Loads the account file. Without a readable file (first start) logs "PLAYER_FIRST_ENTER",
    // keeps the construction values and returns false.
    bool readObject();
    using ZEBPlayerInfo::readObject;
    // Writes the whole document to the account file. A save that fails after one that did not (or
    // the first one) posts kNotSavedNotification, with no object; the screens tell the player.
    void saveObject() override;
    static constexpr const char* kNotSavedNotification = "PLAYER_INFO_NOT_SAVED";

    bool checkHasAchieve(int gid) const;
    // Marks the achievement unlocked. Does not save.
    void addAchievement(int gid);

    // Kept, not interpreted.
    int maxGetNum = 0;
    // Items owned by item kind (itemEffectType: 1 black hole, 2 lightning, 3 bomb). A kind without an
    // entry owns 0; operator[] creates the entry, and a count of 0 stays in the map.
    std::map<int, int> itemNumMap;
    // Unlocked achievements: the gid in decimal -> 1.
    std::map<std::string, int> succGetArchMap;
};
