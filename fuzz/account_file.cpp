// Fuzzes the account file with the JSON text a player can seal into it: reading never crashes, and
// a progress that was read saves and reads back the same.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/core.h"
#include "game/PlayerInfo.h"
#include "services/ZEBManager.h"
#include "storage/BteaFile.h"

namespace {

bool sameNumbers(const PlayerInfo& a, const PlayerInfo& b) {
    return a.version == b.version && a.hideAd == b.hideAd && a.totalBuyMoney == b.totalBuyMoney &&
           a.curMoney == b.curMoney && a.maxScore == b.maxScore && a.maxAche == b.maxAche &&
           a.maxGetNum == b.maxGetNum && a.itemNumMap == b.itemNumMap &&
           a.orderList.size() == b.orderList.size();
}

bool sameProgress(const PlayerInfo& a, const PlayerInfo& b) {
    return sameNumbers(a, b) && a.orderList == b.orderList &&
           a.succGetRewardAppSku == b.succGetRewardAppSku && a.needCheckAppSku == b.needCheckAppSku &&
           a.succGetArchMap == b.succGetArchMap;
}

std::string setUpSaveFolder() {
    char pattern[] = "/tmp/fuzz_account_XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) std::abort();
    eng::FileUtils::getInstance()->setWritablePath(dir);
    ZEBManager::getInstance()->setGameSaveFolder(dir);
    eng::FileUtils::getInstance()->setSearchPaths({dir});
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = setUpSaveFolder();
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!saveBteaFile(PlayerInfo::kFileName, text, true)) std::abort();

    PlayerInfo first;
    if (first.readObject()) {
        // A save always reads back. Texts that are not UTF-8 are written as the JSON library
        // escapes them, so the first save may change them; from then on the progress is stable.
        first.saveObject();
        PlayerInfo second;
        if (!second.readObject() || !sameNumbers(first, second)) std::abort();
        second.saveObject();
        PlayerInfo third;
        if (!third.readObject() || !sameProgress(second, third)) std::abort();
    }
    // Unreadable texts were kept aside; forget them so that every input is kept afresh.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.path().filename() != PlayerInfo::kFileName) std::filesystem::remove(entry.path(), ignored);
    eng::FileUtils::getInstance()->purgeCachedEntries();
    eng::AutoreleasePool::getInstance()->drain();
    return 0;
}
