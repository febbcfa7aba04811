/*
 * Checks the player's progress across restarts: what is written, what is read back, and what
 * happens when the file is absent, damaged or cannot be written. PlayerInfo is a single shared
 * instance that loads on the first getInstance() after a reset(), so a test changes it, usually
 * saves, and then calls restart() to see what reached the file. Calls to the Java side are
 * recorded and compared as text. Each restart makes earlier PlayerInfo pointers stale, so they
 * have to be fetched again.
 */
#include "game/PlayerInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <json/reader.h>

#include "engine/core/core.h"
#include "services/ZEBManager.h"
#include "storage/BteaFile.h"
#include "support/EngineTest.h"
#include "support/JvmTest.h"
#include "support/ScratchMount.h"

namespace fs = std::filesystem;

namespace {

// The text the recorder keeps for one call: the method name, then each argument in quotes.
const std::string kFirstEnter = "quorvaneLogEvent \"PLAYER_FIRST_ENTER\" \"\"";

class PlayerInfoTest : public gftest::EngineTest {
protected:
    // As after game start, with a Java side that records what the game reports.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(gftest::jvm(), nullptr);
        java_ = std::make_unique<gftest::RecordingJavaSide>();
        // Saving uses the save folder and loading uses the search paths; both must name the same
        // directory or a restart would not find what was saved.
        ZEBManager::getInstance()->setGameSaveFolder(writableDir().path());
        eng::FileUtils::getInstance()->setSearchPaths({writableDir().path()});
        // Drops an instance left by earlier code, so the first getInstance() of the test loads
        // from this folder.
        PlayerInfo::reset();
    }
    void TearDown() override {
        // Undoes SetUp() in reverse: the player goes while the recorder and the engine still
        // exist.
        PlayerInfo::reset();
        java_.reset();
        EngineTest::TearDown();
    }

    // A restart of the process: the next getInstance() loads from the file.
    PlayerInfo* restart() {
        // Anything not saved is lost here, as in a real restart. The cached file lookups must go
        // too, or the load could rely on a lookup made before the file was written or removed.
        PlayerInfo::reset();
        eng::FileUtils::getInstance()->purgeCachedEntries();
        return PlayerInfo::getInstance();
    }
    // Call it before the first getInstance(), since an instance that is already loaded does not
    // read the file again.
    void writeText(const std::string& text) { ASSERT_TRUE(saveBteaFile(PlayerInfo::kFileName, text, true)); }
    // Reads the file itself and not the live instance, so it shows what was really written. It
    // uses EXPECT because a fatal assertion cannot be used in a function that returns a value.
    Json::Value savedDocument() {
        Json::Value document;
        EXPECT_TRUE(Json::Reader().parse(readBteaFile(PlayerInfo::kFileName, true), document));
        return document;
    }

    std::unique_ptr<gftest::RecordingJavaSide> java_;
};

TEST_F(PlayerInfoTest, FirstStartGivesThirtyGoldAndIsReportedUntilTheFirstSave) {
    PlayerInfo* player = PlayerInfo::getInstance();
    EXPECT_EQ(player, PlayerInfo::getInstance());
    EXPECT_EQ(player->curMoney, 30);
    EXPECT_EQ(player->maxScore, 0);
    // Reading with [] adds kinds 1 to 3 to the map with a count of 0. The next restart discards
    // them because nothing has been saved.
    EXPECT_EQ(player->itemNumMap[1] + player->itemNumMap[2] + player->itemNumMap[3], 0);
    EXPECT_FALSE(player->checkHasAchieve(1));
    EXPECT_EQ(ZEBManager::getInstance()->getPlayerInfo(), player);
    EXPECT_EQ(java_->takeCalls(), std::vector<std::string>{kFirstEnter});

    // There is still no file, so this start counts as a first one again.
    restart();
    EXPECT_EQ(java_->takeCalls(), std::vector<std::string>{kFirstEnter});

    // The restart in this line reports a first start once more before the save; the following
    // takeCalls() discards that report, so only the last restart is judged.
    restart()->saveObject();
    java_->takeCalls();
    restart();
    EXPECT_TRUE(java_->takeCalls().empty());
}

TEST_F(PlayerInfoTest, ProgressSurvivesARestart) {
    PlayerInfo* player = PlayerInfo::getInstance();
    player->curMoney = 415;
    player->maxScore = 2600;
    player->maxGetNum = 6;
    player->itemNumMap[1] = 2;
    player->itemNumMap[3] = 1;
    player->itemNumMap[2] = 0;  // used up: stays in the file with 0
    player->addAchievement(5);
    player->addAchievement(12);
    player->addOrder("GPA.1");
    player->saveObject();

    const Json::Value saved = savedDocument();
    // JSON member names are strings, so the integer kinds appear as "1", "2" and "3" while the
    // counts stay numbers.
    Json::Value items;
    items["1"] = 2;
    items["2"] = 0;
    items["3"] = 1;
    EXPECT_EQ(saved["itemNumMap"], items);
    EXPECT_EQ(saved["succGetArchMap"]["5"], Json::Value(1));
    EXPECT_EQ(saved["maxGetNum"], Json::Value(6));
    EXPECT_EQ(saved["curMoney"], Json::Value(415));

    player = restart();
    EXPECT_EQ(player->curMoney, 415);
    EXPECT_EQ(player->maxScore, 2600);
    EXPECT_EQ(player->maxGetNum, 6);
    // Kind 2 comes back with a count of 0 and not as a missing entry, so having an entry does not
    // mean owning the item.
    EXPECT_EQ(player->itemNumMap, (std::map<int, int>{{1, 2}, {2, 0}, {3, 1}}));
    EXPECT_TRUE(player->checkHasAchieve(5));
    EXPECT_TRUE(player->checkHasAchieve(12));
    EXPECT_FALSE(player->checkHasAchieve(1));
    EXPECT_EQ(player->orderList, std::vector<std::string>{"GPA.1"});
}

// A Json::Value that never receives a member stays null and does not become an empty object, so
// loading has to accept null for both maps.
TEST_F(PlayerInfoTest, NothingOwnedIsWrittenAsNullAndReadsBackEmpty) {
    PlayerInfo::getInstance()->saveObject();
    const Json::Value saved = savedDocument();
    for (const char* key : {"itemNumMap", "succGetArchMap"}) {
        // Needed beside the null check: reading a missing key also yields null, so only isMember()
        // shows that the key was written.
        ASSERT_TRUE(saved.isMember(key)) << key;
        EXPECT_TRUE(saved[key].isNull()) << key;
    }
    PlayerInfo* player = restart();
    EXPECT_TRUE(player->itemNumMap.empty());
    EXPECT_TRUE(player->succGetArchMap.empty());
    EXPECT_EQ(player->curMoney, 30);
}

TEST_F(PlayerInfoTest, AnAchievementLastsOnlyUntilARestartWithoutASave) {
    PlayerInfo* player = PlayerInfo::getInstance();
    // Changes memory only; the caller has to save for the achievement to last.
    player->addAchievement(7);
    EXPECT_TRUE(player->checkHasAchieve(7));
    EXPECT_FALSE(restart()->checkHasAchieve(7));
}

TEST_F(PlayerInfoTest, ItemKindsAreReadFromTheirMemberNames) {
    // Leading digits decide the kind, so "3x" is read as 3 and "bomb" as 0. Kind 1 is left out
    // altogether because its count is text, and an achievement may be stored as true as well as 1.
    writeText(R"({"curMoney": 12, "itemNumMap": {"2": 4, "3x": 1, "bomb": 9, "1": "many"},
                  "succGetArchMap": {"5": 1, "6": true}, "futureKey": [1, 2]})");
    PlayerInfo* player = PlayerInfo::getInstance();
    // A file that can be read means this is not a first start, even with most keys absent.
    EXPECT_TRUE(java_->takeCalls().empty());
    EXPECT_EQ(player->curMoney, 12);
    // A name that is not a number is kind 0; a count that is not a number is skipped.
    EXPECT_EQ(player->itemNumMap, (std::map<int, int>{{0, 9}, {2, 4}, {3, 1}}));
    EXPECT_TRUE(player->checkHasAchieve(5));
    EXPECT_TRUE(player->checkHasAchieve(6));

    // Keys the game does not know are not kept.
    player->saveObject();
    EXPECT_FALSE(savedDocument().isMember("futureKey"));
}

// Damage is treated like a missing file: the player gets 30 gold and no items, and the start is
// reported as a first one. The old bytes must survive the next save under the damaged-file name.
TEST_F(PlayerInfoTest, AnUnreadableSaveIsAFirstStartThatLosesNothing) {
    PlayerInfo* player = PlayerInfo::getInstance();
    player->curMoney = 5000;
    player->itemNumMap[1] = 30;
    player->saveObject();
    std::string bytes;
    {
        // The inner block closes the stream before the same file is opened for writing.
        std::ifstream in(writableDir().file(PlayerInfo::kFileName), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Flipping one bit keeps the file length, so the load has to notice the change from the
    // content alone.
    bytes[bytes.size() / 2] ^= 0x01;
    // The temporary stream closes at the end of the statement, which puts the bytes on disk before
    // the restart reads them.
    std::ofstream(writableDir().file(PlayerInfo::kFileName), std::ios::binary) << bytes;
    java_->takeCalls();

    player = restart();
    EXPECT_EQ(player->curMoney, 30);
    EXPECT_TRUE(player->itemNumMap.empty());
    EXPECT_EQ(java_->takeCalls(), std::vector<std::string>{kFirstEnter});

    // The first save of the fresh progress leaves the damaged file where it can be recovered.
    player->saveObject();
    const std::string kept = writableDir().file(PlayerInfo::kDamagedFileName);
    ASSERT_TRUE(fs::exists(kept));
    std::ifstream in(kept, std::ios::binary);
    // Compared byte for byte, so the kept file has to be the damaged one itself and not a
    // rewritten version.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    EXPECT_EQ(savedDocument()["curMoney"], Json::Value(30));
}

}  // namespace

namespace {

// The install-reward flow through the facade: promise, store page, install, credit, and the list of
// rewarded applications sent to the Java side.
TEST_F(PlayerInfoTest, InstallRewardsFlowThroughTheFacadeAndPersist) {
    PlayerInfo* player = PlayerInfo::getInstance();
    java_->takeCalls();
    std::vector<int> credited;
    // Serves only as an identity under which the observer is registered and later removed.
    struct Target : eng::Ref {
    } observer;
    eng::NotificationCenter::getInstance()->addObserver(
        &observer,
        [&](eng::Ref* object) {
            // The amount arrives as an Integer object; a post carrying anything else would be
            // ignored and the list would stay short.
            if (auto* gold = dynamic_cast<eng::Integer*>(object)) credited.push_back(gold->getValue());
        },
        "ZEB_GET_FREE_GOLD_SUCC");

    ZEBManager* zeb = ZEBManager::getInstance();
    zeb->goToDownOurApps("com.quorvane.other", 50, "https://store.test/other");
    EXPECT_EQ(java_->takeCalls(), std::vector<std::string>{"openExtWebUrl \"https://store.test/other\""});
    // The test never calls saveObject(), so finding the promise after a restart shows that
    // goToDownOurApps() saved it.
    EXPECT_EQ(restart()->needCheckAppSku, (std::map<std::string, int>{{"com.quorvane.other", 50}}));

    // The answer has to be in place before the return to the foreground, because the check and the
    // credit both happen inside that call.
    java_->setAnswer(118, "1");
    zeb->applicationWillEnterForeground();
    EXPECT_EQ(credited, std::vector<int>{50});
    player = restart();
    // Crediting moves the application from the promised map to the rewarded list, and both changes
    // are already on file.
    EXPECT_TRUE(player->needCheckAppSku.empty());
    EXPECT_TRUE(player->checkSKuInSuccGetReward("com.quorvane.other"));

    java_->takeCalls();
    zeb->getOurAppToShowInfo();
    EXPECT_EQ(java_->takeCalls(), std::vector<std::string>{"thirdpartOpt 119 \"com.quorvane.other;\""});
    // The callback refers to local variables of this test, so it must be gone before they are.
    eng::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

}  // namespace

namespace {

// Counts the posts of "PLAYER_INFO_NOT_SAVED".
struct NotSavedCounter : eng::Ref {
    // The callback holds this object's address, so a counter has to stay where it was made and
    // must not be copied.
    NotSavedCounter() {
        eng::NotificationCenter::getInstance()->addObserver(
            this, [this](eng::Ref*) { ++count; }, PlayerInfo::kNotSavedNotification);
    }
    // Without this, a later post would call into a counter that no longer exists; the test below
    // makes a new one for each fault.
    ~NotSavedCounter() override { eng::NotificationCenter::getInstance()->removeAllObservers(this); }
    int count = 0;
};

}  // namespace

// A save that fails is announced once however often the next ones fail too; the next save point
// writes the whole progress, and a failure after a good save is announced again. Faults: a folder
// where the account file goes, and a full disk.
TEST_F(PlayerInfoTest, AFailedSaveIsAnnouncedOnceAndTheNextSaveWritesEverything) {
    // The mount may not be available on the machine; then only the folder fault is run.
    gftest::ScratchMount disk(64);
    // Declared before the faults because their functions refer to it, and to the disk, by
    // reference.
    const std::string inWay = writableDir().path() + "/" + PlayerInfo::kFileName;
    struct Fault {
        const char* name;
        std::string folder;
        std::function<void()> make, clear;
    };
    std::vector<Fault> faults = {
        {"a folder in the way", writableDir().path(),
         [&] {
             // The saved file has to go first, since a directory cannot be created under a name
             // already in use.
             fs::remove(inWay);
             fs::create_directory(inWay);
         },
         [&] { fs::remove(inWay); }},
    };
    if (disk.available())
        faults.push_back({"a full disk", disk.path(), [&] { disk.fill(); }, [&] { disk.freeRoom(); }});
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        ZEBManager::getInstance()->setGameSaveFolder(fault.folder);
        eng::FileUtils::getInstance()->setSearchPaths({fault.folder + "/"});
        // Starts each fault with a new instance, so neither progress nor a failing state carries
        // over from the one before.
        PlayerInfo* player = restart();
        NotSavedCounter counter;
        // A good save first: it shows that the folder works and that a later failure comes from
        // the fault.
        player->saveObject();
        EXPECT_FALSE(player->isSaveFailing());

        fault.make();
        // This value never reaches the file. The next failed save already has 222, and only the
        // state at the time of the first good save counts.
        player->curMoney = 111;
        player->saveObject();
        EXPECT_TRUE(player->isSaveFailing());
        EXPECT_EQ(counter.count, 1);
        player->curMoney = 222;
        // Changed between two failing saves, to show that nothing set during the failure is lost
        // once saving works again.
        player->itemNumMap[3] = 4;
        player->saveObject();
        EXPECT_EQ(counter.count, 1);

        fault.clear();
        player->saveObject();
        // The good save ends the failing state, which is what allows the next failure to be
        // announced: the count goes from 1 to 2 below.
        EXPECT_FALSE(player->isSaveFailing());
        EXPECT_EQ(savedDocument()["curMoney"], Json::Value(222));
        EXPECT_EQ(savedDocument()["itemNumMap"]["3"], Json::Value(4));

        fault.make();
        player->saveObject();
        EXPECT_EQ(counter.count, 2);
        // Leaves the folder usable, without the obstacle, before the next fault or the teardown.
        fault.clear();
    }
}
