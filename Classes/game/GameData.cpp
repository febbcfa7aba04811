/*
 * Keeps one lazily built object that loads progress and configuration on first use, silences
 * effects and stamps the time on leaving, and measures the absence on return.
 */
#include "game/GameData.h"

#include "audio/AudioManager.h"
#include "engine/core/core.h"
#include "game/GameConfig.h"
#include "game/PlayerInfo.h"
#include "services/ZEBManager.h"
#include "storage/TimeUtils.h"

namespace {
GameData* s_instance = nullptr;
}

GameData* GameData::getInstance() {
    if (!s_instance) {
        // Assigned before the loads, so a nested getInstance() call during them gets this object.
        s_instance = new GameData();
        PlayerInfo::getInstance();
        GameConfig::getInstance()->loadConfig();
    }
    return s_instance;
}

void GameData::reset() {
    delete s_instance;
    s_instance = nullptr;
}

void GameData::saveCurPlayerInfo() {
    PlayerInfo::getInstance()->saveObject();
}

void GameData::applicationDidEnterBackground() {
    AudioManager::getInstance()->stopAllEffect();
    backgroundTime = secondNow();
}

void GameData::applicationWillEnterForeground() {
    ZEBManager::getInstance()->cancelLocalNotificationIfNeed();
    eng::NotificationCenter::getInstance()->postNotification("APPLICATION_ENTER_BACKGROUP");
    redrawRequested = true;
    if (backgroundTime > -1e-6 && backgroundTime < 1e-6) return;
    // Whole seconds: 300.9 becomes 300, which does not exceed the limit.
    auto away = static_cast<long long>(secondNow() - backgroundTime);
    if (away > kRestartAfterSeconds) restartGame();
}
