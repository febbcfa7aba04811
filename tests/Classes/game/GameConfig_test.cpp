/*
 * Checks how the game configuration is read, validated, applied and queried. Many tests edit the
 * small document kSmall and pass it to loadFromText, while the file tests save documents in the
 * writable folder, which is searched before the packaged resources. A Snapshot copies what a load
 * decided, so a rejected document can be shown to have changed nothing. GameConfig is shared
 * state, so the fixture resets it before and after each test and collects the notices it sends.
 */
#include "game/GameConfig.h"

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/writer.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "game/AchievementConfig.h"
#include "game/CustomerRandom.h"
#include "services/ZEBManager.h"
#include "storage/BteaFile.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

// Three levels: 0 below 100 points, 1 below 300, 2 from there on.
const char* const kSmall = R"({
  "VERSION": "t1",
  "MAX_LEVEL": 3,
  "SCORE": [100, 300],
  "MAX_NUM": [3, 4, 5],
  "MIN_NUM": [1, 2, 3],
  "COOL_TIME": [5.5, 4.25, 3],
  "SPEED": [120, 150, 181],
  "RANDOM_TYPE": [[100], [50, 50], [20, 20, 20, 20, 20]],
  "MOVE_TYPE": [[100, 0], [50, 50], [0, 100]],
  "MONSTER_SCORE_LIST": [10, 15, 20, 40, 70],
  "AchievementConfig": [
    {"gid": 1, "type": 0, "subType": 0, "value": 500, "googleKey": "A"},
    {"gid": 6, "type": 1, "subType": 2, "value": 3, "googleKey": "B"},
    {"gid": 10, "type": 2, "value": 2, "googleKey": "C"}
  ]
})";

// A parse error is recorded as a test failure but does not stop the test, so this is for text that
// is expected to be valid. Malformed text goes straight to loadFromText instead.
Json::Value parse(const std::string& text) {
    Json::Value v;
    std::string errors;
    std::unique_ptr<Json::CharReader> r(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(r->parse(text.data(), text.data() + text.size(), &v, &errors)) << errors;
    return v;
}

std::string write(const Json::Value& v) {
    return Json::writeString(Json::StreamWriterBuilder(), v);
}

// kSmall with one change.
std::string smallWith(const std::function<void(Json::Value&)>& change) {
    // The text is parsed afresh for each call, so a change made for one case cannot leak into the
    // next.
    Json::Value doc = parse(kSmall);
    change(doc);
    return write(doc);
}

// Everything one load decides, for comparing two loads.
struct Snapshot {
    int maxLevel;
    // The lists are held by value, so a later load cannot alter a snapshot taken before it.
    std::vector<int> score, maxNum, minNum, speed, points;
    std::vector<float> coolTime;
    std::vector<std::vector<int>> randomType, moveType;
    std::vector<std::string> achievements;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const GameConfig& c) {
    // The values are matched to the fields by position. Several neighbours have the same type, so
    // swapping two of them would still compile and would mix up the lists without an error.
    Snapshot s{c.getMaxLevel(),     c.getScoreList(),
               c.getMaxNumList(),   c.getMinNumList(),
               c.getSpeedList(),    c.getMonsterScoreList(),
               c.getCoolTimeList(), c.getRandomTypeList(),
               c.getMoveTypeList(), {}};
    // The list is null until something has been loaded. That gives the same snapshot as an empty
    // list, so tests that care about the difference ask getAchievements() directly.
    if (eng::Array* list = c.getAchievements()) {
        for (eng::Ref* r : *list) {
            auto* a = static_cast<AchievementConfig*>(r);
            // Joined as gid/type/subType/value/key, for example "6/1/2/3/B" for the second entry
            // of kSmall.
            s.achievements.push_back(std::to_string(a->getGid()) + "/" + std::to_string(a->getType()) + "/" +
                                     std::to_string(a->getSubType()) + "/" + std::to_string(a->getValue()) +
                                     "/" + a->getGoogleArchIds());
        }
    }
    return s;
}

// As at game start: the save folder is the writable folder and the first search path, in front of
// the build's generated resources.
class GameConfigTest : public gftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameConfig::reset();
        GameConfig::setNoticeSink(
            [this](const std::string& text, int kind) { notices.emplace_back(text, kind); });
        ZEBManager::getInstance()->setGameSaveFolder(writableDir().path());
        eng::FileUtils::getInstance()->setSearchPaths({writableDir().path()});
    }
    void TearDown() override {
        GameConfig::reset();
        EngineTest::TearDown();
    }
    // Looked up on each call, so no test holds on to a reference across GameConfig::reset().
    GameConfig& config() { return *GameConfig::getInstance(); }

    std::vector<std::pair<std::string, int>> notices;
};

}  // namespace

TEST_F(GameConfigTest, ShippedConfigurationLoadsWithEveryLevelCovered) {
    ASSERT_EQ(config().loadConfig(), 1);
    EXPECT_TRUE(logContains("CONFIG: config.bin: version"));
    EXPECT_TRUE(notices.empty());
    ASSERT_NE(config().getAchievements(), nullptr);
    EXPECT_GT(config().getAchievements()->count(), 0u);
    // Every score the battle can reach lands on a level that every list covers.
    for (int score : {0, 99, 100, 1000, 5499, 5500, 1 << 30}) {
        int level = config().getLevel(score);
        // This compares with the list size because the getters clamp a level past the end and
        // would hide one that is too high. A negative level turns into a huge size_t and fails
        // here too.
        ASSERT_LT(size_t(level), config().getMaxNumList().size());
        EXPECT_GE(config().getMaxNum(level), config().getMinNum(level));
        EXPECT_GT(config().getCoolTime(level), 0.0f);
    }
    std::string plain = readBteaFile(GameConfig::kPlainFile, false);
    EXPECT_EQ(GameConfig::checkDocument(parse(plain)), "");
}

TEST_F(GameConfigTest, EncryptedAndPlainFilesGiveTheSameConfiguration) {
    ASSERT_TRUE(saveBteaFile(GameConfig::kEncryptedFile, kSmall, true));
    ASSERT_TRUE(saveBteaFile(GameConfig::kPlainFile, kSmall, false));
    // The argument selects the file: 1 reads the encrypted one, 0 the plain one. Both were saved
    // to the writable folder, so they are found ahead of the packaged files.
    ASSERT_EQ(config().initGameConfig(1), 1);
    Snapshot encrypted = snapshot(config());
    // Without this reset the second snapshot could match merely because the first load was still
    // in place.
    GameConfig::reset();
    ASSERT_EQ(config().initGameConfig(0), 1);
    EXPECT_EQ(snapshot(config()), encrypted);
    EXPECT_EQ(encrypted.maxLevel, 3);
    EXPECT_EQ(encrypted.coolTime, (std::vector<float>{5.5f, 4.25f, 3.0f})) << "fractions are kept";
    EXPECT_EQ(encrypted.randomType[1], (std::vector<int>{50, 50}));
    EXPECT_EQ(encrypted.achievements, (std::vector<std::string>{"1/0/0/500/A", "6/1/2/3/B", "10/2/0/2/C"}))
        << "in document order; a missing subType is 0";
}

TEST_F(GameConfigTest, LevelIsTheFirstThresholdAboveTheScore) {
    ASSERT_EQ(config().loadFromText(kSmall, "t"), 1);
    // A threshold belongs to the level above it. With [100, 300], 99 is below 100 and gives level
    // 0; 100 is not below 100 but is below 300 and gives 1; 300 is below neither and gives the
    // last level, 2.
    const std::pair<int, int> cases[] = {{-5, 0},  {0, 0},   {99, 0},  {100, 1},
                                         {299, 1}, {300, 2}, {301, 2}, {1 << 30, 2}};
    for (auto [score, level] : cases) EXPECT_EQ(config().getLevel(score), level) << "score " << score;

    // Without thresholds every score is the last level.
    ASSERT_EQ(config().loadFromText(smallWith([](Json::Value& d) { d.removeMember("SCORE"); }), "t"), 1);
    // SCORE may be left out. MAX_LEVEL is 3, so the last level is 2.
    EXPECT_EQ(config().getLevel(0), 2);
}

TEST_F(GameConfigTest, PerLevelValuesAndTheirEnds) {
    // Before any load: nothing to read, and nothing out of range either.
    EXPECT_FALSE(config().isLoaded());
    EXPECT_EQ(config().getAchievements(), nullptr);
    EXPECT_EQ(config().getLevel(500), 0);
    EXPECT_EQ(config().getMaxNum(0), 0);
    EXPECT_EQ(config().getCoolTime(3), 0.0f);
    EXPECT_TRUE(config().getRandomType(0).empty());
    EXPECT_EQ(config().getMonsterScore(0), 0);

    ASSERT_EQ(config().loadFromText(kSmall, "t"), 1);
    EXPECT_EQ(config().getMaxNum(1), 4);
    EXPECT_EQ(config().getMinNum(2), 3);
    EXPECT_EQ(config().getCoolTime(0), 5.5f);
    EXPECT_EQ(config().getSpeed(2), 181);
    EXPECT_EQ(config().getWalkSpeed(2), 60.0f) << "181 / 3 in whole numbers";
    EXPECT_EQ(config().getMoveType(1), (std::vector<int>{50, 50}));
    // A level past the lists plays as the last one, a negative level as the first.
    EXPECT_EQ(config().getCoolTime(7), 3.0f);
    EXPECT_EQ(config().getSpeed(-1), 120);
    EXPECT_EQ(config().getRandomType(9).size(), 5u);
    EXPECT_EQ(config().getMonsterScore(4), 70);
    // Monster types are not clamped as levels are: a type outside the list scores 0, not the value
    // of the nearest entry.
    EXPECT_EQ(config().getMonsterScore(5), 0);
    EXPECT_EQ(config().getMonsterScore(-1), 0);
}

TEST_F(GameConfigTest, WeightedDrawTakesTheFirstWeightCoveringWhatIsLeft) {
    struct Case {
        std::vector<int> weights;
        int draw, index;
    };
    // A draw above a weight has that weight subtracted and moves on. Draw 31 over {10, 20, 70}
    // leaves 21, then 1, and picks index 2; draw 30 leaves 20, which the second weight covers. The
    // comparison includes equality, so draw 0 picks index 0 even when its weight is 0. When no
    // weight covers the rest, as with 50 over {10, 10}, the result is index 0.
    const Case cases[] = {
        {{50, 50}, 0, 0},      {{50, 50}, 50, 0},     {{50, 50}, 51, 1},     {{50, 50}, 99, 1},
        {{0, 0}, 0, 0},        {{0, 0}, 99, 0},       {{}, 42, 0},           {{10, 20, 70}, 10, 0},
        {{10, 20, 70}, 11, 1}, {{10, 20, 70}, 30, 1}, {{10, 20, 70}, 31, 2}, {{10, 10}, 50, 0},
        {{0, 100}, 0, 0},      {{0, 100}, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameConfig::pickWeighted(c.weights, c.draw), c.index)
            << "draw " << c.draw << " over " << ::testing::PrintToString(c.weights);
    }

    // One rand_int(100) per draw, from the battle's source.
    ASSERT_EQ(config().loadFromText(kSmall, "t"), 1);
    auto* random = CustomerRandom::create();
    auto* mirror = CustomerRandom::create();
    // Both sources start from the same seed, and the mirror repeats the draws that the
    // configuration is expected to make.
    random->seed = mirror->seed = 7;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(config().randomMonsterType(1, *random),
                  GameConfig::pickWeighted({50, 50}, mirror->rand_int(100)));
        // Level 0 has the move weights [100, 0], and a draw from 0 to 99 is always covered by the
        // first.
        EXPECT_EQ(config().randomMonsterMoveType(0, *random), 0);
        // The move type uses up a draw even though its result is certain, so the mirror drops one
        // value to stay in step.
        mirror->rand_int(100);
    }
    // Equal seeds after all the rounds show that neither call took more or fewer values than the
    // mirror did.
    EXPECT_EQ(random->seed, mirror->seed);
}

TEST_F(GameConfigTest, WaveSizeIsDrawnFromMinToMax) {
    ASSERT_EQ(config().loadFromText(smallWith([](Json::Value& d) {
                                        d["MAX_NUM"][0] = 3;
                                        d["MIN_NUM"][0] = 1;
                                    }),
                                    "t"),
              1);
    auto* random = CustomerRandom::create();
    std::set<int> sizes;
    // The maximum must be among the sizes, although rand_int(a, b) itself leaves out its upper
    // bound. The source starts from a fixed seed, so the 200 draws are the same on every run.
    for (int i = 0; i < 200; ++i) sizes.insert(config().randomWaveSize(0, *random));
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3}));
}

TEST_F(GameConfigTest, SecondLoadReplacesEveryList) {
    ASSERT_EQ(config().loadFromText(kSmall, "first"), 1);
    // Holding a reference keeps the old array alive through the second load. Its address therefore
    // cannot be reused, and comparing the two pointers below means something.
    eng::RefPtr<eng::Array> before = config().getAchievements();
    // SCORE and AchievementConfig are left out on purpose. Both are optional, and a load without
    // them must empty those lists instead of keeping the entries of the first document.
    const char* one = R"({"MAX_LEVEL": 1, "MAX_NUM": [2], "MIN_NUM": [2], "COOL_TIME": [1], "SPEED": [9],
        "RANDOM_TYPE": [[100]], "MOVE_TYPE": [[0, 100]], "MONSTER_SCORE_LIST": [5]})";
    ASSERT_EQ(config().loadFromText(one, "second"), 1);
    Snapshot s = snapshot(config());
    EXPECT_EQ(s.maxLevel, 1);
    EXPECT_TRUE(s.score.empty());
    EXPECT_EQ(s.maxNum, std::vector<int>{2});
    EXPECT_EQ(s.coolTime, std::vector<float>{1.0f});
    EXPECT_EQ(s.randomType, (std::vector<std::vector<int>>{{100}}));
    EXPECT_EQ(s.moveType, (std::vector<std::vector<int>>{{0, 100}}));
    EXPECT_EQ(s.points, std::vector<int>{5});
    ASSERT_NE(config().getAchievements(), nullptr) << "no achievements is an empty list";
    EXPECT_EQ(config().getAchievements()->count(), 0u);
    EXPECT_NE(config().getAchievements(), before.get());
    EXPECT_EQ(before->count(), 3u) << "a retained old list stays as it was";
}

TEST_F(GameConfigTest, RejectedDocumentKeepsThePreviousConfiguration) {
    using Change = std::function<void(Json::Value&)>;
    auto remove = [](const char* key) -> Change { return [key](Json::Value& d) { d.removeMember(key); }; };
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"{\"MAX_LEVEL\": 3,", "not JSON"},
        {std::string(20000, '['), "not JSON"},
        {std::string(kSmall) + " {}", "not JSON"},
        {"[1, 2]", "not an object"},
        {smallWith(remove("MAX_LEVEL")), "MAX_LEVEL is missing"},
        {smallWith([](Json::Value& d) { d["MAX_LEVEL"] = 0; }), "MAX_LEVEL must be"},
        {smallWith([](Json::Value& d) { d["MAX_LEVEL"] = "3"; }), "MAX_LEVEL must be"},
        {smallWith([](Json::Value& d) { d["MAX_LEVEL"] = 4; }), "has 3 entries for 4 levels"},
        {smallWith([](Json::Value& d) {
             // MAX_LEVEL stays 3, but four thresholds make a fourth level reachable: a score of
             // 1000 is first below 1200, which is index 3. The per-level lists must cover that
             // level too, so the three entries of MAX_NUM are refused.
             d["SCORE"].append(900);
             d["SCORE"].append(1200);
         }),
         "MAX_NUM has 3 entries for 4 levels"},
        {smallWith([](Json::Value& d) { d["SCORE"][1] = "300"; }), "SCORE[1] is not a whole number"},
        {smallWith(remove("COOL_TIME")), "COOL_TIME is missing"},
        {smallWith([](Json::Value& d) { d["SPEED"] = Json::objectValue; }), "SPEED is not an array"},
        {smallWith([](Json::Value& d) { d["MAX_NUM"][2] = 2.5; }), "MAX_NUM[2] is not a whole number"},
        {smallWith([](Json::Value& d) { d["MIN_NUM"][1] = 5; }), "level 1: MIN_NUM 5 is above MAX_NUM 4"},
        {smallWith([](Json::Value& d) { d["MIN_NUM"][0] = -1; }), "MIN_NUM[0] is -1, below 0"},
        {smallWith([](Json::Value& d) { d["COOL_TIME"][0] = 0; }), "COOL_TIME[0] is not a positive"},
        {smallWith([](Json::Value& d) { d["COOL_TIME"][1] = 1e300; }), "COOL_TIME[1] is not a positive"},
        {smallWith([](Json::Value& d) { d["COOL_TIME"][2] = true; }), "COOL_TIME[2] is not a number"},
        {smallWith([](Json::Value& d) { d["MOVE_TYPE"][1][0] = -10; }), "MOVE_TYPE[1][0] is -10"},
        {smallWith([](Json::Value& d) { d["RANDOM_TYPE"][0] = 100; }), "RANDOM_TYPE[0] is not an array"},
        {smallWith([](Json::Value& d) {
             // Lowering the fifth weight is what makes the sixth reachable. The first five then
             // add up to 90, so draw 91 leaves 1 for index 5, a type without a score. With the
             // original sum of 100, draws from 0 to 99 would never get that far.
             d["RANDOM_TYPE"][2][4] = 10;
             d["RANDOM_TYPE"][2].append(50);
         }),
         "RANDOM_TYPE[2] can draw monster type 5"},
        {smallWith([](Json::Value& d) { d["MONSTER_SCORE_LIST"].resize(4); }), "no score for monster type 4"},
        {smallWith(remove("MONSTER_SCORE_LIST")), "MONSTER_SCORE_LIST is missing"},
        {smallWith([](Json::Value& d) { d["AchievementConfig"] = Json::objectValue; }), "not an array"},
        {smallWith([](Json::Value& d) { d["AchievementConfig"].append(7); }),
         "AchievementConfig[3] is not an object"},
        {smallWith([](Json::Value& d) { d["AchievementConfig"][0]["gid"] = "1"; }), "[0].gid is not a whole"},
        {smallWith([](Json::Value& d) { d["AchievementConfig"][1]["googleKey"] = 5; }), "[1].googleKey"},
    };
    // A valid configuration has to be in place first, or there would be nothing for a rejected
    // document to damage.
    ASSERT_EQ(config().loadFromText(kSmall, "good"), 1);
    Snapshot good = snapshot(config());
    for (const Case& c : cases) {
        // Emptied for each case, so the check below proves exactly one notice per rejected
        // document.
        notices.clear();
        EXPECT_EQ(config().loadFromText(c.text, "bad.json"), 0) << c.reason;
        const std::string& line = logLines().back();
        // Searching backwards from position 0 can match only at the start of the line, so a result
        // of 0 means the line begins with this text. The reason may stand anywhere after it.
        EXPECT_EQ(line.rfind("CONFIG: bad.json: rejected, configuration unchanged: ", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << c.reason << "; logged: " << line;
        EXPECT_EQ(notices, (std::vector<std::pair<std::string, int>>{{"error json", 1}})) << c.reason;
        EXPECT_TRUE(snapshot(config()) == good) << c.reason;
    }
}

TEST_F(GameConfigTest, MissingOrEmptyFilesChangeNothing) {
    gftest::TempDir empty;
    // An empty resource root hides the packaged files, and the save folder is still empty as well,
    // so neither file can be found.
    eng::FileUtils::getInstance()->setResourceRoot(empty.path());
    EXPECT_EQ(config().initGameConfig(1), 0);
    EXPECT_EQ(config().initGameConfig(0), 0);
    EXPECT_FALSE(config().isLoaded());
    EXPECT_TRUE(logContains("CONFIG: config.bin: missing or empty; configuration unchanged"));

    // The save folder is still on the search path, so this file is found although the resource
    // root has nothing in it.
    ASSERT_TRUE(saveBteaFile(GameConfig::kPlainFile, kSmall, false));
    ASSERT_EQ(config().initGameConfig(0), 1);
    Snapshot good = snapshot(config());
    // An empty file, and a data file sealed with another key, read as no text.
    ASSERT_TRUE(saveBteaFile(GameConfig::kPlainFile, "", false));
    ASSERT_TRUE(quorvane_SaveFile(GameConfig::kEncryptedFile, "not sealed at all", 17));
    EXPECT_EQ(config().initGameConfig(0), 0);
    EXPECT_EQ(config().initGameConfig(1), 0);
    EXPECT_TRUE(snapshot(config()) == good);
    EXPECT_TRUE(notices.empty()) << "no document, no notice";
}

TEST_F(GameConfigTest, ReloadAppliesTheDownloadedDocument) {
    // No download: the shipped configuration.
    ASSERT_EQ(config().reloadConfig(), 1);
    Snapshot shipped = snapshot(config());
    // More than three levels in the shipped configuration lets the level count tell it apart from
    // kSmall below.
    EXPECT_GT(shipped.maxLevel, 3);

    ASSERT_TRUE(saveBteaFile(GameConfig::kPlainFile, kSmall, false));
    ASSERT_EQ(config().reloadConfig(), 1);
    EXPECT_EQ(config().getMaxLevel(), 3);

    // A broken download is rejected and what was applied stays.
    ASSERT_TRUE(saveBteaFile(GameConfig::kPlainFile, R"({"MAX_LEVEL": 3})", false));
    // A download that is present but rejected does not fall back to the packaged configuration:
    // the call returns 0 and the three levels already applied stay.
    EXPECT_EQ(config().reloadConfig(), 0);
    EXPECT_EQ(config().getMaxLevel(), 3);
    EXPECT_EQ(notices.size(), 1u);

    // The shipped configuration is still what a start loads.
    ASSERT_EQ(config().loadConfig(), 1);
    EXPECT_TRUE(snapshot(config()) == shipped);
}

TEST_F(GameConfigTest, ReloadSaysWhichDocumentItApplied) {
    using R = GameConfig::Reloaded;
    // Far larger than the packaged file: beyond a read limit that lets the packaged one through.
    const std::string large = smallWith([](Json::Value& d) { d["VERSION"] = std::string(8192, 'v'); });
    // Used as a read limit, the packaged file's own size still lets that file be read but shuts
    // out the larger download.
    const size_t packagedSize =
        std::filesystem::file_size(std::string(GLYPHFALL_RESOURCES_DIR) + "/" + GameConfig::kEncryptedFile);
    struct Case {
        const char* what;
        const char* saved;  // null: no download
        size_t readLimit;
        int result;
        // A download that is read but rejected ends in NOTHING, while one that cannot be read
        // counts as absent and gives PACKAGED. The level count confirms the answer: 10 for the
        // packaged document, 3 for kSmall.
        R applied;
        int maxLevel;  // 0: nothing applied since the reset
    } cases[] = {
        {"no download", nullptr, 64 << 20, 1, R::PACKAGED, 10},
        {"a good download", kSmall, 64 << 20, 1, R::DOWNLOAD, 3},
        {"a broken download", R"({"MAX_LEVEL": 3})", 64 << 20, 0, R::NOTHING, 0},
        {"a download that cannot be read", large.c_str(), packagedSize, 1, R::PACKAGED, 10},
        {"nothing that can be read", large.c_str(), 64, 0, R::NOTHING, 0},
    };
    const std::string savedPath = writableDir().path() + "/" + GameConfig::kPlainFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameConfig::reset();
        // Removes the download of the previous case, so that a null entry really runs without one.
        std::filesystem::remove(savedPath);
        if (c.saved) {
            ASSERT_TRUE(saveBteaFile(GameConfig::kPlainFile, c.saved, false));
        }
        eng::FileUtils::getInstance()->setMaxReadSize(c.readLimit);
        // Starts as DOWNLOAD so that a reload which forgets to set it fails in the cases that
        // expect another answer.
        R applied = R::DOWNLOAD;
        EXPECT_EQ(config().reloadConfig(&applied), c.result);
        // The limit belongs to the shared FileUtils, so it is put back at once, before the next
        // case or test reads a file.
        eng::FileUtils::getInstance()->setMaxReadSize(64 << 20);
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(config().getMaxLevel(), c.maxLevel);
    }
}

TEST_F(GameConfigTest, EveryConfigurationKeepsTheSaneBoundsWhereverItComesFrom) {
    // Complete documents a battle cannot be played with.
    struct Case {
        const char* name;
        std::function<void(Json::Value&)> change;
        const char* reason;
    } cases[] = {
        {"huge waves",
         [](Json::Value& d) {
             // Both ends are raised together. A huge maximum alone would do for the limit, but a
             // huge minimum alone would be refused earlier for being above its maximum.
             d["MIN_NUM"][0] = 2147483646;
             d["MAX_NUM"][0] = 2147483646;
         },
         "MAX_NUM[0] is 2147483646, outside 1 .. 30"},
        {"huge score a kill", [](Json::Value& d) { d["MONSTER_SCORE_LIST"][4] = 2147483647; },
         "MONSTER_SCORE_LIST[4] is 2147483647, outside 0 .. 10000"},
        {"a wave every millisecond", [](Json::Value& d) { d["COOL_TIME"][1] = 0.001; },
         "COOL_TIME[1] is outside 0.2 .. 60 seconds"},
        {"monsters faster than the screen", [](Json::Value& d) { d["SPEED"][2] = 100000; },
         "SPEED[2] is 100000, outside 3 .. 1500"},
    };
    ASSERT_EQ(config().loadFromText(kSmall, "t"), 1);
    const Snapshot before = snapshot(config());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = smallWith(c.change);
        // The two checks are separate: checkDocument looks at whether the document is complete and
        // consistent, checkLimits at whether its numbers stay within playable ranges. Loading
        // requires both to pass.
        EXPECT_EQ(GameConfig::checkDocument(parse(text)), "") << "complete, so only the bounds refuse it";
        EXPECT_EQ(GameConfig::checkLimits(parse(text)), c.reason);
        // Applied directly, it leaves the configuration as it was.
        EXPECT_EQ(config().loadFromText(text, "download"), 0);
        EXPECT_EQ(snapshot(config()), before);
        // In the save folder as config.bin (it comes before the packaged one): refused, and the
        // packaged configuration (ten levels) applies instead.
        ASSERT_TRUE(saveBteaFile(GameConfig::kEncryptedFile, text, true));
        // The load still succeeds, because a rejected config.bin in the save folder is followed by
        // the packaged one. This differs from a rejected download, which stops the reload.
        EXPECT_EQ(config().loadConfig(), 1);
        EXPECT_TRUE(logContains(std::string("config.bin: rejected, configuration unchanged: ") + c.reason));
        EXPECT_TRUE(logContains("config.bin: the packaged one applies instead"));
        EXPECT_EQ(config().getMaxLevel(), 10);
        EXPECT_EQ(config().getMaxNum(0), 1);
        // A kept download that has become hostile is refused and what was applied stays.
        ASSERT_EQ(config().loadFromText(kSmall, "t"), 1);
        ASSERT_TRUE(saveBteaFile(GameConfig::kPlainFile, text, false));
        EXPECT_EQ(config().reloadConfig(), 0);
        EXPECT_EQ(snapshot(config()), before);
    }
    // The packaged configuration keeps them.
    eng::FileUtils::getInstance()->setSearchPaths({});
    const std::string packaged = readBteaFile(GameConfig::kPlainFile, false);
    ASSERT_FALSE(packaged.empty());
    EXPECT_EQ(GameConfig::checkLimits(parse(packaged)), "");
}
