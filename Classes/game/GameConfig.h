#pragma once
// The balancing configuration of a battle: levels and their score thresholds, wave sizes and
// intervals, walking speeds, the weights of monster types and movement patterns per level, the
// points of each monster type, and the achievements. One JSON object, shipped encrypted as
// "config.bin" and in the clear as "gameConfig.json".
//
//   initGameConfig / loadConfig / reloadConfig   read a document and apply it
//   loadFromText, parseDocument, checkDocument   the parser and its completeness rule
//   getLevel and the per-level accessors         what the battle reads
//   randomMonsterType / randomMonsterMoveType    the weighted draws
//   getMonsterScore                              what the monsters read
//   getAchievements                              the achievement list, in display order
//
// A document is applied only as a whole: one that does not parse, or breaks the completeness rule
// or the sane bounds, is rejected with a "CONFIG:" log line and the previous configuration stays. Game-loop
// thread only.

#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/base.h"

class CustomerRandom;

class GameConfig {
public:
    static constexpr const char* kEncryptedFile = "config.bin";
    static constexpr const char* kPlainFile = "gameConfig.json";
    // Monster types are 0 .. kMonsterTypes - 1.
    static constexpr int kMonsterTypes = 5;

    // The process-wide configuration, created on first use (empty) and never destroyed.
    static GameConfig* getInstance();
    // Back to the state before the first load, notice sink included (tests).
    static void reset();

    // Reads "config.bin" decrypted (flag != 0) or "gameConfig.json" in the clear (flag 0) through
    // the search paths and applies it; when the file found (in the save folder, say) is rejected,
    // the packaged one in the resource root is applied in its place. 1 when applied, 0 when the
    // file is missing or empty or the documents are rejected. A document that does not parse or is incomplete
    // also queues the notice "error json".
    int initGameConfig(int flag);
    // initGameConfig(1): the shipped configuration.
    int loadConfig();
    // Which document a reload applied.
    enum class Reloaded { NOTHING, DOWNLOAD, PACKAGED };
    // Applies the configuration downloaded into the game save folder as "gameConfig.json" when
    // there is one; otherwise (none, or one that cannot be read) loadConfig(). 1 when a document
    // was applied; `applied`, when given, says which.
    int reloadConfig(Reloaded* applied = nullptr);
    // Parses and applies a document; `source` names it in the log. 1 when applied. Every document
    // the game reads passes both rules; only tests that need battles beyond the sane bounds (very
    // fast monsters, say) ask for the completeness rule alone.
    enum class Rules { ALL, COMPLETENESS_ONLY };
    int loadFromText(const std::string& text, const std::string& source, Rules rules = Rules::ALL);
    // The one parse of a document, wherever it comes from: the whole text is one JSON value with
    // nothing after it, and nesting too deep for jsoncpp is a failure rather than a throw. False
    // when it does not parse; `report` then gets jsoncpp's report on one line (200 characters at most).
    static bool parseDocument(const std::string& text, Json::Value& doc, std::string* report = nullptr);

    // The completeness rule: empty when `doc` can be applied, otherwise why not. Every per-level list
    // has an entry, of the right type, for every level getLevel can give (each index below the
    // length of "SCORE", and "MAX_LEVEL" - 1, so "MAX_LEVEL" is at least 1); wave sizes satisfy
    // 0 <= MIN_NUM <= MAX_NUM; intervals are positive; speeds and weights are not negative; every
    // monster type a "RANDOM_TYPE" list can draw is below kMonsterTypes and has a score; the
    // achievements are objects with numbers and texts where those belong.
    static std::string checkDocument(const Json::Value& doc);
    // The sane bounds every applied document keeps, wherever it comes from (the resources, the
    // save folder, a download): at most 100 levels, waves of 1 .. 30 (MIN_NUM 0 .. 30), speeds
    // 3 .. 1500, weights at most 100 with some weight in each list, 0 .. 10000 points a kill,
    // 0.2 .. 60 s between waves. Empty when `doc` (complete by checkDocument) keeps them.
    static std::string checkLimits(const Json::Value& doc);

    // Where notices ("error json", kind 1) go; the game controller points it at its top layer.
    // Without a sink they are only logged.
    using NoticeSink = std::function<void(const std::string& text, int kind)>;
    static void setNoticeSink(NoticeSink sink);

    // Whether a document has been applied since start (or reset()).
    bool isLoaded() const { return achievements_ != nullptr; }

    // The achievements (AchievementConfig), in display order; null before the first load. The
    // array is replaced by each load: keep a retain on it, or on an element, to hold on across one.
    eng::Array* getAchievements() const { return achievements_.get(); }

    // The lists as the document gives them.
    int getMaxLevel() const { return maxLevel_; }
    const std::vector<int>& getScoreList() const { return score_; }
    const std::vector<int>& getMaxNumList() const { return maxNum_; }
    const std::vector<int>& getMinNumList() const { return minNum_; }
    const std::vector<float>& getCoolTimeList() const { return coolTime_; }
    const std::vector<int>& getSpeedList() const { return speed_; }
    const std::vector<std::vector<int>>& getRandomTypeList() const { return randomType_; }
    const std::vector<std::vector<int>>& getMoveTypeList() const { return moveType_; }
    const std::vector<int>& getMonsterScoreList() const { return monsterScore_; }

    // The level of a score: the first index i with score < SCORE[i], else MAX_LEVEL - 1. 0 before
    // the first load.
    int getLevel(int score) const;

    // Per-level values. A loaded configuration covers every level getLevel gives; a level past a
    // list reads its last entry, a negative level the first, and an empty list (nothing loaded)
    // gives 0, or an empty weight list.
    int getMaxNum(int level) const;
    int getMinNum(int level) const;
    // Seconds from one wave to the next.
    float getCoolTime(int level) const;
    // The configured speed, three times the walking speed.
    int getSpeed(int level) const;
    // Points per second at full stride: SPEED / 3 in whole numbers.
    float getWalkSpeed(int level) const { return float(getSpeed(level) / 3); }
    const std::vector<int>& getRandomType(int level) const;
    const std::vector<int>& getMoveType(int level) const;

    // Points for killing a monster of `type`; 0 for a type without a score.
    int getMonsterScore(int type) const;

    // The weighted draw: for `draw` in 0 .. 99, the first index whose weight is >= what is left of
    // the draw after subtracting the weights before it; 0 when the weights are used up.
    static int pickWeighted(const std::vector<int>& weights, int draw);
    // One draw each from `random` (rand_int(100)), in this order of use by the spawner.
    int randomMonsterType(int level, CustomerRandom& random) const;
    int randomMonsterMoveType(int level, CustomerRandom& random) const;
    // A wave's size, MIN_NUM .. MAX_NUM: rand_int(MIN_NUM, MAX_NUM + 1).
    int randomWaveSize(int level, CustomerRandom& random) const;

private:
    GameConfig() = default;
    void apply(const Json::Value& doc);
    void reject(const std::string& source, const std::string& reason);

    eng::RefPtr<eng::Array> achievements_;
    std::vector<int> maxNum_;
    std::vector<int> minNum_;
    std::vector<float> coolTime_;
    std::vector<int> speed_;
    std::vector<int> score_;
    std::vector<std::vector<int>> randomType_;
    std::vector<std::vector<int>> moveType_;
    int maxLevel_ = 0;
    std::vector<int> monsterScore_;
};
