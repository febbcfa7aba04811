/*
 * Loads the game's tuning values from JSON and answers questions about them by level, score or
 * monster type. Text from a file passes through loadFromText, which parses it, checks its
 * structure, optionally checks tighter limits, and only then lets apply replace the current
 * values. A failure at any earlier stage leaves the old configuration in force and is reported
 * through reject. The getters rely on those checks but also cope with empty lists. The random
 * draws combine the level's values with a generator supplied by the caller, so their results
 * depend on its seed and the order of calls.
 */
#include "game/GameConfig.h"

#include <json/reader.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>

#include "engine/core/core.h"
#include "game/AchievementConfig.h"
#include "game/CustomerRandom.h"
#include "storage/BteaFile.h"
#include "storage/SaveFolder.h"

namespace {

GameConfig* g_instance = nullptr;
// Kept outside the instance, so overwriting the configuration object does not affect it.
GameConfig::NoticeSink g_noticeSink;

const char* const kPerLevelInts[] = {"MAX_NUM", "MIN_NUM", "SPEED"};

// Sane bounds of any configuration: beyond them a battle cannot be played as designed.
constexpr int kMaxLevels = 100;
constexpr int kMaxWaveSize = 30;
constexpr double kMinCoolTime = 0.2;
constexpr double kMaxCoolTime = 60.0;
constexpr int kMinSpeed = 3;
constexpr int kMaxSpeed = 1500;
constexpr int kMaxWeight = 100;
constexpr int kMaxMonsterScore = 10000;

// Runs after checkDocument, which has already proved that the entries are whole numbers. With
// SPEED {200, 1}, the result is "SPEED[1] is 1, outside 3 .. 1500".
std::string checkIntRange(const Json::Value& doc, const char* key, int lo, int hi) {
    const Json::Value& list = doc[key];
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        int v = list[i].asInt();
        if (v < lo || v > hi) return eng::format("%s[%u] is %d, outside %d .. %d", key, i, v, lo, hi);
    }
    return {};
}

// Refuses a level whose list is empty or all zeros. Negative weights were already turned away by
// checkDocument, so the sum cannot hide one behind a larger positive weight.
std::string checkWeights(const Json::Value& doc, const char* key) {
    const Json::Value& lists = doc[key];
    for (Json::ArrayIndex lv = 0; lv < lists.size(); ++lv) {
        long long sum = 0;
        for (Json::ArrayIndex i = 0; i < lists[lv].size(); ++i) {
            int w = lists[lv][i].asInt();
            if (w > kMaxWeight) return eng::format("%s[%u] has a weight above %d", key, lv, kMaxWeight);
            sum += w;
        }
        if (sum <= 0) return eng::format("%s[%u] has no weight", key, lv);
    }
    return {};
}
const char* const kPerLevelWeights[] = {"RANDOM_TYPE", "MOVE_TYPE"};

std::string entryName(const std::string& list, Json::ArrayIndex i) {
    // Can be nested: a name that is already "MOVE_TYPE[1]" with index 3 gives "MOVE_TYPE[1][3]".
    return eng::format("%s[%u]", list.c_str(), i);
}

// A present array of at least `need` entries, or why not.
std::string checkArray(const Json::Value& v, const std::string& name, size_t need) {
    // An absent key reads as null in jsoncpp, hence the separate message. An array longer than
    // need is accepted.
    if (v.isNull()) return name + " is missing";
    if (!v.isArray()) return name + " is not an array";
    if (v.size() < need) return eng::format("%s has %u entries for %zu levels", name.c_str(), v.size(), need);
    return {};
}

// An array of whole numbers in lowest .. highest (at least `need` of them), or why not.
std::string checkInts(const Json::Value& v, const std::string& name, size_t need, int lowest = INT_MIN,
                      int highest = INT_MAX) {
    std::string reason = checkArray(v, name, need);
    if (!reason.empty()) return reason;
    // Goes through the whole array, including entries beyond need, because intsOf later converts
    // all of them.
    for (Json::ArrayIndex i = 0; i < v.size(); ++i) {
        if (!v[i].isInt()) return entryName(name, i) + " is not a whole number";
        int n = v[i].asInt();
        if (n < lowest) return eng::format("%s is %d, below %d", entryName(name, i).c_str(), n, lowest);
        if (n > highest) return eng::format("%s is %d, above %d", entryName(name, i).c_str(), n, highest);
    }
    return {};
}

// jsoncpp's report ("* Line 1, Column 17\n  Missing ...") on one line, at most 200 characters.
std::string oneLine(const std::string& report) {
    std::string out;
    for (char c : report) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        if (c == '*' && out.empty()) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out.substr(0, 200);
}

std::vector<int> intsOf(const Json::Value& v) {
    std::vector<int> out;
    // An optional list that is absent, such as SCORE, becomes an empty vector. Entries must have
    // been checked already, as asInt throws on values it cannot convert.
    if (!v.isArray()) return out;
    out.reserve(v.size());
    for (const auto& e : v) out.push_back(e.asInt());
    return out;
}

std::string checkAchievements(const Json::Value& list) {
    // Achievements are optional, and so is each field of one: null passes, and AchievementConfig
    // fills in 0 or an empty text.
    if (list.isNull()) return {};
    if (!list.isArray()) return "AchievementConfig is not an array";
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& a = list[i];
        std::string name = entryName("AchievementConfig", i);
        if (!a.isObject()) return name + " is not an object";
        for (const char* key : {"gid", "value", "type", "subType"}) {
            if (!a[key].isNull() && !a[key].isInt()) return name + "." + key + " is not a whole number";
        }
        if (!a["googleKey"].isNull() && !a["googleKey"].isString()) return name + ".googleKey is not a text";
    }
    return {};
}

}  // namespace

GameConfig* GameConfig::getInstance() {
    if (!g_instance) g_instance = new GameConfig();
    return g_instance;
}

// Assigns over the existing object instead of replacing it, so pointers obtained from getInstance
// stay valid.
void GameConfig::reset() {
    *getInstance() = GameConfig();
    g_noticeSink = nullptr;
}

void GameConfig::setNoticeSink(NoticeSink sink) {
    g_noticeSink = std::move(sink);
}

int GameConfig::initGameConfig(int flag) {
    eng::FileUtils::getInstance()->purgeCachedEntries();
    // Any non-zero flag selects the encrypted file; the same test tells readBteaFile whether to
    // decrypt.
    const char* name = flag ? kEncryptedFile : kPlainFile;
    std::string text = readBteaFile(name, flag != 0);
    if (text.empty()) {
        eng::log("CONFIG: %s: missing or empty; configuration unchanged", name);
        return 0;
    }
    if (loadFromText(text, name)) return 1;
    // A rejected file in front of the packaged one (in the save folder) does not hide it.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // Reached only when the text was read but rejected. The retry makes sense only if the search
    // found some other file than the packaged one; otherwise the same content would be rejected
    // twice.
    const std::string found = files->fullPathForFilename(name);
    const std::string packaged = files->getResourceRoot() + name;
    if (found.empty() || found == packaged || !files->isFileExist(packaged)) return 0;
    eng::log("CONFIG: %s: the packaged one applies instead", found.c_str());
    text = readBteaFile(packaged, flag != 0);
    return text.empty() ? 0 : loadFromText(text, packaged);
}

int GameConfig::loadConfig() {
    return initGameConfig(1);
}

// Prefers a plain file in the save folder. If that file has content, its result is final: when
// rejected, the call returns 0 with the current configuration kept, and loadConfig is not tried.
// An absent or empty file leads on to loadConfig. applied stays NOTHING unless a load succeeds.
int GameConfig::reloadConfig(Reloaded* applied) {
    if (applied) *applied = Reloaded::NOTHING;
    const std::string& folder = oak::gameSaveFolder();
    if (!folder.empty()) {
        std::string path = folder + "/" + kPlainFile;
        if (eng::FileUtils::getInstance()->isFileExist(path)) {
            std::string text = readBteaFile(path, false);
            if (!text.empty()) {
                const int ok = loadFromText(text, path);
                if (ok && applied) *applied = Reloaded::DOWNLOAD;
                return ok;
            }
        }
    }
    const int ok = loadConfig();
    if (ok && applied) *applied = Reloaded::PACKAGED;
    return ok;
}

bool GameConfig::parseDocument(const std::string& text, Json::Value& doc, std::string* report) {
    Json::CharReaderBuilder builder;
    // Makes text after the first complete value an error, so "{} x" is refused instead of read as
    // an empty object.
    builder["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &doc, &errors);
    } catch (const std::exception& e) {
        // jsoncpp throws on nesting deeper than its stack limit.
        errors = e.what();
    }
    // The report is written on failure only; after a success the caller's string is unchanged.
    if (!parsed && report) *report = oneLine(errors);
    return parsed;
}

int GameConfig::loadFromText(const std::string& text, const std::string& source, Rules rules) {
    Json::Value doc;
    std::string errors;
    if (!parseDocument(text, doc, &errors)) {
        reject(source, "not JSON: " + errors);
        return 0;
    }
    std::string reason = checkDocument(doc);
    // checkLimits converts values without testing their types, so it may run only once
    // checkDocument has found nothing wrong.
    if (reason.empty() && rules == Rules::ALL) reason = checkLimits(doc);
    if (!reason.empty()) {
        reject(source, reason);
        return 0;
    }
    // The first step that changes the configuration. Everything above works on the local document,
    // so a refusal never leaves old and new values mixed.
    apply(doc);
    const Json::Value& version = doc["VERSION"];
    eng::log("CONFIG: %s: version %s, %d levels, %zu achievements", source.c_str(),
             version.isString() ? version.asCString() : "-", maxLevel_, achievements_->count());
    return 1;
}

void GameConfig::reject(const std::string& source, const std::string& reason) {
    eng::log("CONFIG: %s: rejected, configuration unchanged: %s", source.c_str(), reason.c_str());
    // The sink receives a fixed text; the detailed reason goes to the log alone.
    if (g_noticeSink) g_noticeSink("error json", 1);
}

// Returns the first problem found, or an empty string. The order matters: the level count comes
// from MAX_LEVEL and SCORE, and the per-level lists are measured against it before they are
// indexed. With MAX_LEVEL 5 and three SCORE entries, each of those lists needs at least five.
std::string GameConfig::checkDocument(const Json::Value& doc) {
    if (!doc.isObject()) return "the document is not an object";
    const Json::Value& maxLevel = doc["MAX_LEVEL"];
    if (maxLevel.isNull()) return "MAX_LEVEL is missing";
    if (!maxLevel.isInt() || maxLevel.asInt() < 1) return "MAX_LEVEL must be a whole number of at least 1";
    const Json::Value& score = doc["SCORE"];
    // SCORE may be absent; getLevel then gives the last level for every score.
    std::string reason = score.isNull() ? std::string() : checkInts(score, "SCORE", 0);
    if (!reason.empty()) return reason;
    // getLevel gives every index below the length of SCORE, and MAX_LEVEL - 1.
    size_t levels = std::max<size_t>(score.size(), size_t(maxLevel.asInt()));

    for (const char* key : kPerLevelInts) {
        // MAX_NUM + 1 is the draw's upper bound.
        reason = checkInts(doc[key], key, levels, 0, INT_MAX - 1);
        if (!reason.empty()) return reason;
    }
    reason = checkArray(doc["COOL_TIME"], "COOL_TIME", levels);
    if (!reason.empty()) return reason;
    for (Json::ArrayIndex i = 0; i < doc["COOL_TIME"].size(); ++i) {
        const Json::Value& t = doc["COOL_TIME"][i];
        // jsoncpp counts whole numbers as doubles too, so 2 is as good as 2.0 here.
        if (!t.isDouble()) return entryName("COOL_TIME", i) + " is not a number";
        double seconds = t.asDouble();
        // Tested again as a float because that is how apply stores it: 1e-50 is positive as a
        // double but becomes 0 as a float. The FLT_MAX test keeps that conversion in range.
        if (!std::isfinite(seconds) || seconds > FLT_MAX || float(seconds) <= 0.0f)
            return entryName("COOL_TIME", i) + " is not a positive number of seconds";
    }
    for (Json::ArrayIndex lv = 0; lv < levels; ++lv) {
        int lo = doc["MIN_NUM"][lv].asInt(), hi = doc["MAX_NUM"][lv].asInt();
        // randomWaveSize draws between these two, and crossed bounds would give its generator a
        // zero or negative span.
        if (lo > hi) return eng::format("level %u: MIN_NUM %d is above MAX_NUM %d", lv, lo, hi);
    }

    // Weights are not negative: the draw then only ever subtracts from a value below 100.
    int highestType = 0;
    for (const char* key : kPerLevelWeights) {
        const Json::Value& lists = doc[key];
        reason = checkArray(lists, key, levels);
        if (!reason.empty()) return reason;
        for (Json::ArrayIndex lv = 0; lv < lists.size(); ++lv) {
            reason = checkInts(lists[lv], entryName(key, lv), 0, 0);
            if (!reason.empty()) return reason;
        }
    }
    const Json::Value& types = doc["RANDOM_TYPE"];
    for (Json::ArrayIndex lv = 0; lv < types.size(); ++lv) {
        std::vector<int> weights = intsOf(types[lv]);
        // Tries every value rand_int(100) can give, so only types that can really be drawn count.
        // Weights {50, 0, 0, 50} reach type 3 from draw 51 on. A list may have more entries than
        // there are types if the surplus is never drawn.
        for (int draw = 0; draw < 100; ++draw)
            highestType = std::max(highestType, pickWeighted(weights, draw));
        if (highestType >= kMonsterTypes)
            return eng::format("RANDOM_TYPE[%u] can draw monster type %d; types are 0 .. %d", lv, highestType,
                               kMonsterTypes - 1);
    }
    const Json::Value& points = doc["MONSTER_SCORE_LIST"];
    reason = checkInts(points, "MONSTER_SCORE_LIST", 0);
    if (!reason.empty()) return reason;
    // highestType covers all levels by now. If it is 3, four scores are needed, for types 0 to 3.
    if (int(points.size()) <= highestType)
        return eng::format("MONSTER_SCORE_LIST has no score for monster type %d", highestType);

    return checkAchievements(doc["AchievementConfig"]);
}

std::string GameConfig::checkLimits(const Json::Value& doc) {
    if (doc["MAX_LEVEL"].asInt() > kMaxLevels) return eng::format("MAX_LEVEL is above %d", kMaxLevels);
    if (doc["SCORE"].size() > Json::ArrayIndex(kMaxLevels))
        return eng::format("SCORE has more than %d levels", kMaxLevels);
    // All six checks run while the list is built; the loop then returns the first complaint in the
    // order written.
    for (const std::string& r :
         {checkIntRange(doc, "MAX_NUM", 1, kMaxWaveSize), checkIntRange(doc, "MIN_NUM", 0, kMaxWaveSize),
          checkIntRange(doc, "SPEED", kMinSpeed, kMaxSpeed), checkWeights(doc, "RANDOM_TYPE"),
          checkWeights(doc, "MOVE_TYPE"), checkIntRange(doc, "MONSTER_SCORE_LIST", 0, kMaxMonsterScore)}) {
        if (!r.empty()) return r;
    }
    const Json::Value& times = doc["COOL_TIME"];
    for (Json::ArrayIndex i = 0; i < times.size(); ++i) {
        double t = times[i].asDouble();
        if (t < kMinCoolTime || t > kMaxCoolTime)
            return eng::format("COOL_TIME[%u] is outside %g .. %g seconds", i, kMinCoolTime, kMaxCoolTime);
    }
    return {};
}

// Expects a document that has passed checkDocument and does no checking itself. Entries that
// AchievementConfig::create refuses are left out of the list.
void GameConfig::apply(const Json::Value& doc) {
    eng::Array* list = eng::Array::create();
    const Json::Value& elements = doc["AchievementConfig"];
    if (elements.isArray()) {
        for (const auto& element : elements) {
            if (AchievementConfig* a = AchievementConfig::create(element)) list->addObject(a);
        }
    }
    achievements_ = list;
    maxLevel_ = doc["MAX_LEVEL"].asInt();
    maxNum_ = intsOf(doc["MAX_NUM"]);
    minNum_ = intsOf(doc["MIN_NUM"]);
    // Lists filled by push_back must be emptied first, or a reload would append to the previous
    // configuration's levels.
    coolTime_.clear();
    for (const auto& t : doc["COOL_TIME"]) coolTime_.push_back(float(t.asDouble()));
    speed_ = intsOf(doc["SPEED"]);
    score_ = intsOf(doc["SCORE"]);
    randomType_.clear();
    for (const auto& w : doc["RANDOM_TYPE"]) randomType_.push_back(intsOf(w));
    moveType_.clear();
    for (const auto& w : doc["MOVE_TYPE"]) moveType_.push_back(intsOf(w));
    monsterScore_ = intsOf(doc["MONSTER_SCORE_LIST"]);
}

namespace {

// The entry of a level: clamped to the list, null for an empty list.
template <class T>
const T* levelEntry(const std::vector<T>& list, int level) {
    if (list.empty()) return nullptr;
    // With five entries, level 9 reads index 4 and level -2 reads index 0. The empty list has to
    // be handled before this, as size() - 1 would wrap round.
    size_t i = level < 0 ? 0 : std::min(size_t(level), list.size() - 1);
    return &list[i];
}

// The weight getters return references, so their empty fallback must outlive the call.
const std::vector<int> kNoWeights;

}  // namespace

// Each SCORE entry is the first score that no longer belongs to its level. With {100, 300} and
// MAX_LEVEL 5, a score of 99 gives level 0, 100 gives 1 and 300 gives 4. The max keeps the result
// from going to -1 when maxLevel_ is 0.
int GameConfig::getLevel(int score) const {
    for (size_t i = 0; i < score_.size(); ++i) {
        if (score < score_[i]) return int(i);
    }
    return std::max(0, maxLevel_ - 1);
}

int GameConfig::getMaxNum(int level) const {
    const int* n = levelEntry(maxNum_, level);
    return n ? *n : 0;
}

int GameConfig::getMinNum(int level) const {
    const int* n = levelEntry(minNum_, level);
    return n ? *n : 0;
}

float GameConfig::getCoolTime(int level) const {
    const float* t = levelEntry(coolTime_, level);
    return t ? *t : 0.0f;
}

int GameConfig::getSpeed(int level) const {
    const int* s = levelEntry(speed_, level);
    return s ? *s : 0;
}

// The reference points into the configuration, so it must not be held across a reload or reset.
const std::vector<int>& GameConfig::getRandomType(int level) const {
    const std::vector<int>* w = levelEntry(randomType_, level);
    return w ? *w : kNoWeights;
}

const std::vector<int>& GameConfig::getMoveType(int level) const {
    const std::vector<int>* w = levelEntry(moveType_, level);
    return w ? *w : kNoWeights;
}

int GameConfig::getMonsterScore(int type) const {
    // Unlike a level, an unknown type is not clamped to the nearest entry; it scores nothing.
    if (type < 0 || size_t(type) >= monsterScore_.size()) return 0;
    return monsterScore_[size_t(type)];
}

// Walks the list, taking each weight off the draw until one covers what is left. With {30, 70},
// draw 30 picks index 0, while draw 31 leaves 1 and picks index 1.
int GameConfig::pickWeighted(const std::vector<int>& weights, int draw) {
    // Wide, so that weights of any size cannot overflow what is left.
    int64_t left = draw;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] >= left) return int(i);
        left -= weights[i];
    }
    // The draw exceeded the sum of the weights, or the list is empty: {20, 30} with draw 60 ends
    // here.
    return 0;
}

int GameConfig::randomMonsterType(int level, CustomerRandom& random) const {
    // Takes one number from the generator, so adding, dropping or reordering such calls changes a
    // battle replayed from the same seed.
    return pickWeighted(getRandomType(level), random.rand_int(100));
}

int GameConfig::randomMonsterMoveType(int level, CustomerRandom& random) const {
    return pickWeighted(getMoveType(level), random.rand_int(100));
}

int GameConfig::randomWaveSize(int level, CustomerRandom& random) const {
    // The upper bound is exclusive, hence the + 1: sizes 3 to 5 need rand_int(3, 6). Equal bounds
    // still advance the seed, because the two arguments then differ by one.
    return random.rand_int(getMinNum(level), getMaxNum(level) + 1);
}
