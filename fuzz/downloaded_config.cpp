// A downloaded configuration is applied only within the sane bounds, and exactly the documents the
// download accepts are the ones any other source may apply: no waves, speeds, intervals or points
// beyond the bounds ever reach a battle.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/base.h"
#include "game/GameConfig.h"
#include "view/HomeView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value doc;
    const bool parsed = GameConfig::parseDocument(text, doc);
    GameConfig::reset();
    GameConfig* config = GameConfig::getInstance();
    const int applied = config->loadFromText(text, "fuzz.json");
    if (!parsed) {
        if (applied) std::abort();
        return 0;
    }
    const bool accepted = HomeView::checkDownloadedConfig(doc).empty();
    if (accepted != (applied == 1)) std::abort();
    if (!applied) return 0;

    if (config->getMaxLevel() > 100) std::abort();
    // Every level the battle can reach (getLevel's answers).
    const int levels = std::max(config->getMaxLevel(), static_cast<int>(config->getScoreList().size()));
    for (int level = 0; level < levels; ++level) {
        if (config->getMaxNum(level) < 1 || config->getMaxNum(level) > 30) std::abort();
        if (config->getMinNum(level) < 0 || config->getMinNum(level) > config->getMaxNum(level)) std::abort();
        if (config->getSpeed(level) < 3 || config->getSpeed(level) > 1500) std::abort();
        if (!(config->getCoolTime(level) >= 0.19f && config->getCoolTime(level) <= 60.01f)) std::abort();
    }
    for (int type = 0; type < GameConfig::kMonsterTypes; ++type)
        if (config->getMonsterScore(type) < 0 || config->getMonsterScore(type) > 10000) std::abort();
    eng::AutoreleasePool::getInstance()->drain();
    return 0;
}
