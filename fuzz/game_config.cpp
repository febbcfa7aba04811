// The configuration comes from the game's resources and from a download: any bytes must be applied
// whole or rejected, and an applied one must cover every level and monster type the battle can meet.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/base.h"
#include "game/AchievementConfig.h"
#include "game/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initialiser runs once, on the first input, and silences the log for the whole
    // run.
    static bool quiet = [] {
        eng::setLogSink([](const char*) {});
        return true;
    }();
    (void)quiet;
    GameConfig* config = GameConfig::getInstance();
    std::string text(reinterpret_cast<const char*>(data), size);
    // Only a return of 1 counts as applied. The configuration is a singleton, so it carries over
    // from one input to the next.
    if (config->loadFromText(text, "fuzz.json") == 1) {
        for (int score : {INT_MIN, -1, 0, 1, 99, 100, 1000, 100000, INT_MAX}) {
            // The cast turns a negative level into a huge index, so the size checks below catch it
            // as well as one past the end.
            size_t level = size_t(config->getLevel(score));
            if (level >= config->getMaxNumList().size() || level >= config->getMinNumList().size() ||
                level >= config->getCoolTimeList().size() || level >= config->getSpeedList().size() ||
                level >= config->getRandomTypeList().size() || level >= config->getMoveTypeList().size())
                std::abort();
            if (config->getMinNum(int(level)) > config->getMaxNum(int(level))) std::abort();
            // Written as a negated comparison so that a NaN cool time aborts too; a plain `<= 0`
            // would let it through.
            if (!(config->getCoolTime(int(level)) > 0.0f)) std::abort();
            for (int draw = 0; draw < 100; ++draw) {
                int type = GameConfig::pickWeighted(config->getRandomType(int(level)), draw);
                // A negative type passes the first test, but cast to size_t it exceeds the score
                // list's size and aborts.
                if (type >= GameConfig::kMonsterTypes || size_t(type) >= config->getMonsterScoreList().size())
                    std::abort();
            }
        }
        for (eng::Ref* r : *config->getAchievements()) {
            auto* a = static_cast<AchievementConfig*>(r);
            // Asks at the exact threshold, the boundary value of each achievement.
            a->isReached(a->getValue());
        }
    }
    eng::AutoreleasePool::getInstance()->drain();
    return 0;
}
