#include "services/ZEBPlayerInfo.h"

#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

#include <json/reader.h>

#include "engine/base/Log.h"
#include "engine/core/core.h"
#include "services/ZEBAccountJson.h"
#include "services/ZEBManager.h"
#include "storage/BteaFile.h"
#include "storage/FileAccess.h"
#include "storage/SaveFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = ZEBPlayerInfo::kFileName;
// Unreadable files are kept under kDamagedFileName, then kDamagedFileName + ".2" ... ".9".
constexpr int kDamagedSlots = 9;

// One JSON object, or false with the reason logged. jsoncpp throws on very deep nesting.
bool parseObject(const std::string& text, Json::Value& document) {
    Json::Reader reader;
    std::string error;
    bool parsed = false;
    try {
        parsed = reader.parse(text, document, false);
        if (!parsed) error = reader.getFormattedErrorMessages();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!parsed) {
        // The reader's message can span several lines; only the first goes to the log.
        const std::string first = error.substr(0, error.find('\n'));
        eng::log("ACCOUNT: %s: not JSON: %s", kFile, first.c_str());
        return false;
    }
    // The reader also accepts an array or a bare value as the root, and jsoncpp fails an assertion
    // when such a value is indexed by key, as the callers do next.
    if (!document.isObject()) {
        eng::log("ACCOUNT: %s: not a JSON object", kFile);
        return false;
    }
    return true;
}

Json::Value intMapValue(const std::map<std::string, int>& map) {
    // An empty map is written as null, not as {}. An empty order list also ends up as null,
    // because its value becomes an array only at the first append.
    if (map.empty()) return Json::Value();
    Json::Value object(Json::objectValue);
    for (const auto& [key, value] : map) object[key] = value;
    return object;
}

// The container of an empty text is four zero bytes: it holds nothing worth keeping.
bool holdsNothing(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return true;
    // Any other length counts as content. Four bytes count as nothing only if all are zero: 0, 0,
    // 0, 1 is kept.
    if (bytes.size() != 4) return false;
    return (bytes[0] | bytes[1] | bytes[2] | bytes[3]) == 0;
}

}  // namespace

ZEBPlayerInfo::ZEBPlayerInfo() {
    ZEBManager::getInstance()->setPlayerInfo(this);
}

ZEBPlayerInfo::~ZEBPlayerInfo() {
    ZEBManager* facade = ZEBManager::getInstance();
    // A record constructed later may have taken this one's place; clearing the pointer without the
    // test would detach that newer record.
    if (facade->getPlayerInfo() == this) facade->setPlayerInfo(nullptr);
}

bool ZEBPlayerInfo::readObject(Json::Value& root) {
    // Noted before the outcome is known. An unreadable file that was copied aside thus counts as
    // read, and a later save may replace it.
    readPath_ = eng::FileUtils::getInstance()->fullPathForFilename(kFile);
    const std::string text = readBteaFile(kFile, true);
    Json::Value document;
    // Parsing goes into a local document, so a failure leaves the fields and `root` as they were.
    if (text.empty() || !parseObject(text, document)) {
        keepUnreadableFile();
        return false;
    }

    oak::forEachIntMember(document["succGetRewardAppSku"], "succGetRewardAppSku", kFile,
                          [this](const std::string& app, int reward) { succGetRewardAppSku[app] = reward; });
    oak::forEachIntMember(document["needCheckAppSku"], "needCheckAppSku", kFile,
                          [this](const std::string& app, int reward) { needCheckAppSku[app] = reward; });
    hideAd = oak::readIntMember(document, "hideAd", kFile);
    totalBuyMoney = oak::readIntMember(document, "totalBuyMoney", kFile);
    curMoney = oak::readIntMember(document, "curMoney", kFile);
    version = oak::readIntMember(document, "version", kFile);
    maxScore = oak::readIntMember(document, "maxScore", kFile);
    maxAche = oak::readIntMember(document, "maxAche", kFile);

    const Json::Value& orders = document["orderList"];
    if (orders.isArray()) {
        // Elements that are not texts are logged and skipped, and the rest are kept. Orders are
        // appended without a duplicate test, so a second read into the same record would list them
        // twice, whereas the maps overwrite equal keys.
        for (const Json::Value& element : orders) {
            std::string order;
            if (oak::accountText(element, order))
                orderList.push_back(order);
            else
                eng::log("ACCOUNT: %s: an \"orderList\" element is not a text", kFile);
        }
    } else if (!orders.isNull()) {
        eng::log("ACCOUNT: %s: \"orderList\" is not an array", kFile);
    }

    // Hands over the full document without copying it, including keys that only the caller
    // understands.
    root.swap(document);
    return true;
}

bool ZEBPlayerInfo::writeObject(Json::Value& root) {
    saveFailing_ = !writeDocument(root);
    return !saveFailing_;
}

bool ZEBPlayerInfo::writeDocument(Json::Value& root) {
    if (saveBlocked_) {
        eng::log("ACCOUNT: %s: not saved: the unreadable file could not be kept aside", kFile);
        return false;
    }
    if (!replacesOnlyWhatWasRead()) {
        eng::log("ACCOUNT: %s: not saved: the file in the save folder was never read", kFile);
        return false;
    }
    if (!root.isNull() && !root.isObject()) {
        eng::log("ACCOUNT: %s: not saved: the document is not an object", kFile);
        return false;
    }
    root["succGetRewardAppSku"] = intMapValue(succGetRewardAppSku);
    root["needCheckAppSku"] = intMapValue(needCheckAppSku);
    root["hideAd"] = hideAd;
    root["totalBuyMoney"] = totalBuyMoney;
    root["curMoney"] = curMoney;
    root["version"] = version;
    root["maxScore"] = maxScore;
    root["maxAche"] = maxAche;
    Json::Value orders;
    for (const std::string& order : orderList) orders.append(order);
    root["orderList"] = orders;

    if (!saveBteaFile(kFile, root.toStyledString(), true)) {
        eng::log("ACCOUNT: %s: not saved", kFile);
        return false;
    }
    readPath_ = oak::gameSaveFolder() + "/" + kFile;
    return true;
}

bool ZEBPlayerInfo::replacesOnlyWhatWasRead() const {
    const std::string& folder = oak::gameSaveFolder();
    if (folder.empty()) return true;  // nothing can be written anyway
    std::error_code error;
    const fs::path target = folder + "/" + kFile;
    // A missing file may be created, but when the test itself fails, `error` is set and the save
    // is refused.
    if (!fs::exists(target, error)) return !error;
    // Compares the files themselves, not the spelling of the paths, so a doubled slash or a
    // symbolic link still matches. An error yields false and so refuses the save.
    return !readPath_.empty() && fs::equivalent(readPath_, target, error);
}

void ZEBPlayerInfo::keepUnreadableFile() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kFile);
    if (path.empty()) return;  // first start
    struct stat st;
    const std::vector<unsigned char> bytes = files->getDataFromFile(path);
    // A size mismatch means the bytes are not the whole file, and a copy of them would be
    // incomplete. A 120-byte file that yields 0 bytes blocks saving, while a truly empty file
    // matches with 0 and goes on.
    if (::stat(path.c_str(), &st) != 0 || uintmax_t(st.st_size) != bytes.size()) {
        eng::log("ACCOUNT: %s: cannot be read; it will not be replaced", kFile);
        saveBlocked_ = true;
        return;
    }
    // Neither copied nor blocked: the next save may simply replace it.
    if (holdsNothing(bytes)) return;

    const std::string& folder = oak::gameSaveFolder();
    // Slot 1 is the plain name, slot 2 adds ".2", and so on up to ".9". With no save folder the
    // loop is skipped and saving is blocked below.
    for (int slot = 1; slot <= kDamagedSlots && !folder.empty(); ++slot) {
        std::string name = kDamagedFileName;
        if (slot > 1) name += "." + std::to_string(slot);
        std::vector<unsigned char> kept;
        const std::string keptPath = folder + "/" + name;
        // A name already in use is never overwritten: equal contents end the search, different
        // contents move on to the next slot.
        if (oak::readFileThroughSearchPaths(keptPath, kept)) {
            if (kept == bytes) return;  // kept at an earlier start
            continue;
        }
        if (quorvane_SaveFile(name, bytes.data(), bytes.size())) {
            eng::log("ACCOUNT: %s: unreadable; kept as %s, starting afresh", kFile, name.c_str());
            return;
        }
        break;
    }
    // Reached when there is no save folder, when all nine slots hold other contents, or when
    // writing the copy failed.
    eng::log("ACCOUNT: %s: unreadable and could not be kept aside; it will not be replaced", kFile);
    saveBlocked_ = true;
}

bool ZEBPlayerInfo::addOrder(const std::string& orderId) {
    for (const std::string& order : orderList)
        if (order == orderId) return false;
    orderList.push_back(orderId);
    return true;
}

void ZEBPlayerInfo::addSkuToNeedChckApp(const std::string& appId, int reward) {
    // Tested first so that an application already rewarded cannot be promised gold again.
    if (checkSKuInSuccGetReward(appId)) {
        eng::log("already get reward %s", appId.c_str());
        return;
    }
    if (appId.empty() || reward < 0) {
        eng::log("ACCOUNT: install reward refused: application \"%s\", reward %d", appId.c_str(), reward);
        return;
    }
    // A repeated promise replaces the amount: 50 followed by 80 leaves 80, not 130.
    needCheckAppSku[appId] = reward;
    saveObject();
}

int ZEBPlayerInfo::goldSum(long long balance, long long amount) {
    // Both stay well inside long long: neither is beyond INT_MAX in size once clamped.
    balance = balance < 0 ? 0 : balance > INT_MAX ? INT_MAX : balance;
    amount = amount < -static_cast<long long>(INT_MAX) ? -static_cast<long long>(INT_MAX)
             : amount > INT_MAX                        ? INT_MAX
                                                       : amount;
    const long long sum = balance + amount;
    return sum < 0 ? 0 : sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

bool ZEBPlayerInfo::creditGold(long long amount, const char* source) {
    if (amount < 0) {
        eng::log("GOLD: a negative credit of %lld from %s refused", amount, source ? source : "?");
        return false;
    }
    curMoney = goldSum(curMoney, amount);
    return true;
}

bool ZEBPlayerInfo::checkNeedAddReward() {
    if (needCheckAppSku.empty()) return false;
    long long sum = 0;
    for (auto it = needCheckAppSku.begin(); it != needCheckAppSku.end();) {
        const bool installed = installCheck_ ? installCheck_(it->first)
                                             : ZEBManager::getInstance()->checkHasInstallAPP(it->first);
        if (!installed) {
            ++it;
            continue;
        }
        succGetRewardAppSku[it->first] = it->second;
        if (it->second > 0) sum = goldSum(sum, it->second);  // a tampered negative promise takes nothing
        it = needCheckAppSku.erase(it);
    }
    if (sum <= 0) return false;
    const int gold = static_cast<int>(sum);
    eng::NotificationCenter::getInstance()->postNotification("ZEB_GET_FREE_GOLD_SUCC",
                                                             eng::Integer::create(gold));
    saveObject();
    return true;
}

bool ZEBPlayerInfo::checkSKuInSuccGetReward(const std::string& appId) const {
    // Presence decides, not the amount: an application credited with 0 also counts as rewarded.
    return succGetRewardAppSku.count(appId) != 0;
}

bool ZEBPlayerInfo::checkSkuInNeedCheckApp(const std::string& appId) const {
    return needCheckAppSku.count(appId) != 0;
}

std::string ZEBPlayerInfo::getSkuSuccGetRewardString() const {
    std::string text;
    for (const auto& entry : succGetRewardAppSku) text += entry.first + ";";
    return text;
}
