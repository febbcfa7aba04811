/*
 * Keeps the item counts and achievements in memory and moves them to and from the account file as
 * JSON. getInstance creates the object and loads it once; after that the maps are the working
 * copy, and saveObject rebuilds the document from them. Both maps have integer keys written as
 * decimal text, since JSON member names are strings.
 */
#include "game/PlayerInfo.h"

#include <climits>
#include <cstdlib>

#include <json/value.h>

#include "engine/core/core.h"
#include "services/ZEBAccountJson.h"
#include "services/ZEBManager.h"

namespace {

constexpr const char* kFile = ZEBPlayerInfo::kFileName;
constexpr int kStartGold = 30;

PlayerInfo* instance = nullptr;

// An item kind from its member name as atoi reads it: leading digits, 0 when there are none,
// clamped to the int range.
int itemKind(const std::string& name) {
    // strtol stops at the limits of long when the number is too big, so the clamps below still see
    // the right sign.
    const long n = std::strtol(name.c_str(), nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return int(n);
}

}  // namespace

PlayerInfo* PlayerInfo::getInstance() {
    if (!instance) {
        // A failed load is not an error here: the object stays in use with its starting values.
        instance = new PlayerInfo();
        instance->readObject();
    }
    return instance;
}

void PlayerInfo::reset() {
    if (instance) instance->release();
    instance = nullptr;
}

PlayerInfo::PlayerInfo() {
    curMoney = kStartGold;
}

bool PlayerInfo::readObject() {
    Json::Value root;
    if (!ZEBPlayerInfo::readObject(root)) {
        ZEBManager::getInstance()->logEvent("PLAYER_FIRST_ENTER");
        return false;
    }
    maxGetNum = oak::readIntMember(root, "maxGetNum", kFile);
    oak::forEachIntMember(root["succGetArchMap"], "succGetArchMap", kFile,
                          [this](const std::string& gid, int value) { succGetArchMap[gid] = value; });
    // Entries from the file overwrite those of the same kind; others already in the map stay.
    oak::forEachIntMember(root["itemNumMap"], "itemNumMap", kFile,
                          [this](const std::string& kind, int count) { itemNumMap[itemKind(kind)] = count; });
    return true;
}

void PlayerInfo::saveObject() {
    Json::Value root(Json::objectValue);
    root["maxGetNum"] = maxGetNum;
    // Stays null until a member is assigned, so an empty map is handed to writeObject as null, not
    // as an empty object.
    Json::Value achievements;
    for (const auto& [gid, value] : succGetArchMap) achievements[gid] = value;
    root["succGetArchMap"] = achievements;
    Json::Value items;
    for (const auto& [kind, count] : itemNumMap) items[std::to_string(kind)] = count;
    root["itemNumMap"] = items;
    // Read before writing, so it tells how the previous save went.
    const bool failingBefore = isSaveFailing();
    if (writeObject(root) || failingBefore) return;
    // Once per run of failures: the next save point tries again, and a good save ends the run.
    eng::NotificationCenter::getInstance()->postNotification(kNotSavedNotification);
}

bool PlayerInfo::checkHasAchieve(int gid) const {
    // Only the presence of the entry counts, not its value.
    return succGetArchMap.count(std::to_string(gid)) != 0;
}

void PlayerInfo::addAchievement(int gid) {
    succGetArchMap[std::to_string(gid)] = 1;
}
