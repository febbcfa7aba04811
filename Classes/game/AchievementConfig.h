#pragma once
// One achievement of the game configuration: what it measures (its type and sub-type), the target
// value, the key under which the player's progress records it (gid) and its identifier at the
// platform game service. Built by GameConfig from an element of "AchievementConfig". Game-loop
// thread only.

#include <string>

#include <json/value.h>

#include "engine/base/base.h"

// What an achievement measures. The numbers are those of the configuration document.
enum achievementType {
    kAchievementScore = 0,    // the battle's score, after each kill: unlocks at value or more
    kAchievementItemUse = 1,  // uses of the item kind subType in one battle: value or more
    kAchievementGesture = 2,  // monsters fired at by one gesture: exactly value
};

class AchievementConfig : public eng::Ref {
public:
    // Autoreleased; filled from one array element. Absent fields are 0 (or empty); the element is
    // expected to have passed GameConfig::checkDocument, which rejects fields of the wrong type.
    static AchievementConfig* create(const Json::Value& element);

    int getGid() const { return gid_; }
    int getValue() const { return value_; }
    // An achievementType, or another number that never unlocks.
    int getType() const { return type_; }
    int getSubType() const { return subType_; }
    // A copy of the platform game service's identifier.
    std::string getGoogleArchIds() const { return googleKey_; }

    // The localised name of the achievement's type ("Achie:<type>:Name"; other types read as 0).
    std::string getName() const;
    // The localised description of its type with the target value in place of "%d".
    std::string getDesc() const;

    // Whether a check of this kind and sub-type concerns this achievement.
    bool isMatch(int kind, int subType) const { return type_ == kind && subType_ == subType; }
    // The unlock rule of the type for a measured value: score and item uses need at least the
    // target, a gesture exactly the target; any other type never unlocks. Ignores whether the
    // player has it already.
    bool isReached(int measured) const;

private:
    AchievementConfig() = default;
    bool initWithJson(const Json::Value& element);

    int gid_ = 0;
    int value_ = 0;
    int type_ = 0;
    int subType_ = 0;
    std::string googleKey_;
};
