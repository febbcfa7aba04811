/*
 * Tests the account record against real files in a temporary folder: the round trip, hand-edited
 * values, unreadable files and the crediting of promised installs. The record under test only
 * counts the saves it asks for, so the file changes only when a test calls writeObject or places
 * bytes itself. Writing goes to the save folder while reading goes through the engine's search
 * paths, and the fixture points both at one directory. The order of calls matters: an existing
 * file may be replaced only by a record that has read it, or has failed to read it and kept a
 * copy.
 */
#include "services/ZEBPlayerInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <json/reader.h>

#include "engine/base/base.h"
#include "engine/core/core.h"
#include "services/ZEBManager.h"
#include "storage/BteaFile.h"
#include "storage/Xxtea.h"
#include "support/EngineTest.h"
#include "support/JvmTest.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A record that counts its saves instead of writing.
class CountingRecord : public ZEBPlayerInfo {
public:
    // The count shows which methods ask for a save by themselves: accepting a promise or crediting
    // a reward does, reading or addOrder does not.
    void saveObject() override { ++saves; }
    int saves = 0;
};

// The member record is constructed before SetUp runs, hence before the save folder is set. That
// works because the folder is looked up at the time of each write.
class AccountRecordTest : public gftest::EngineTest {
protected:
    // As after game start: the save folder is the writable folder and the first search path.
    void SetUp() override {
        EngineTest::SetUp();
        ZEBManager::getInstance()->setGameSaveFolder(writableDir().path());
        // Files are read by bare name through these paths. Without this line a read would not find
        // what was written to the save folder, which is the situation
        // AFileTheRecordNeverReadIsNotReplaced sets up on purpose.
        eng::FileUtils::getInstance()->setSearchPaths({writableDir().path()});
    }

    std::string path(const std::string& name = ZEBPlayerInfo::kFileName) const {
        return writableDir().file(name);
    }
    // Stores any text in the encrypted form the record expects, whether or not its contents make
    // sense to the record. The assertion leaves only this helper when it fails, so the calling
    // test is marked as failed but goes on.
    void writeText(const std::string& text) {
        ASSERT_TRUE(saveBteaFile(ZEBPlayerInfo::kFileName, text, true));
    }
    // The saved document, decrypted and parsed.
    Json::Value savedDocument() {
        // A function that returns a value cannot use the ASSERT macros, so a failed parse is
        // reported here and the caller still gets a document to compare.
        Json::Value document;
        EXPECT_TRUE(Json::Reader().parse(readBteaFile(ZEBPlayerInfo::kFileName, true), document));
        return document;
    }

    CountingRecord record_;
};

TEST_F(AccountRecordTest, WrittenRecordReadsBackWithTheCallersKeys) {
    record_.version = 3;
    record_.hideAd = 1;
    record_.totalBuyMoney = 700;
    record_.curMoney = 1234;
    record_.maxScore = 98765;
    record_.maxAche = 4;
    // Deliberately out of sorted order: the vector must come back as it was filled. The maps sort
    // by key instead, which is why the joined string below starts with com.a although com.b is
    // listed first.
    record_.orderList = {"GPA.2", "GPA.1"};
    record_.succGetRewardAppSku = {{"com.b", 50}, {"com.a", 100}};
    record_.needCheckAppSku = {{"com.c", 25}};
    Json::Value root(Json::objectValue);
    // The caller may put keys of its own into the document before the write. The record adds its
    // fields beside them, and readObject hands the whole document back, so maxGetNum survives the
    // trip.
    root["maxGetNum"] = 9;
    ASSERT_TRUE(record_.writeObject(root));

    // Styled text, so a player's hand-made backup stays readable.
    const std::string text = readBteaFile(ZEBPlayerInfo::kFileName, true);
    EXPECT_NE(text.find("\"curMoney\" : 1234"), std::string::npos) << text;

    CountingRecord loaded;
    Json::Value read;
    ASSERT_TRUE(loaded.readObject(read));
    EXPECT_EQ(read["maxGetNum"].asInt(), 9);
    EXPECT_EQ(loaded.version, 3);
    EXPECT_EQ(loaded.hideAd, 1);
    EXPECT_EQ(loaded.totalBuyMoney, 700);
    EXPECT_EQ(loaded.curMoney, 1234);
    EXPECT_EQ(loaded.maxScore, 98765);
    EXPECT_EQ(loaded.maxAche, 4);
    EXPECT_EQ(loaded.orderList, (std::vector<std::string>{"GPA.2", "GPA.1"}));
    EXPECT_EQ(loaded.succGetRewardAppSku, record_.succGetRewardAppSku);
    EXPECT_EQ(loaded.needCheckAppSku, record_.needCheckAppSku);
    EXPECT_EQ(loaded.getSkuSuccGetRewardString(), "com.a;com.b;");
    EXPECT_EQ(loaded.saves, 0);
}

TEST_F(AccountRecordTest, EmptyCollectionsAreWrittenAsNull) {
    // A null value is enough here, since JsonCpp turns it into an object at the first assignment
    // by key.
    Json::Value root;
    ASSERT_TRUE(record_.writeObject(root));
    const Json::Value saved = savedDocument();
    for (const char* key : {"succGetRewardAppSku", "needCheckAppSku", "orderList"}) {
        // Membership is checked first because reading an absent key of a const document also gives
        // null, so isNull alone could not tell a written null from a missing entry.
        ASSERT_TRUE(saved.isMember(key)) << key;
        EXPECT_TRUE(saved[key].isNull()) << key;
    }
    // Comparing with Json::Value(0) compares the type as well, so a null or absent number would
    // fail here.
    for (const char* key : {"hideAd", "totalBuyMoney", "curMoney", "version", "maxScore", "maxAche"})
        EXPECT_EQ(saved[key], Json::Value(0)) << key;
    EXPECT_EQ(record_.getSkuSuccGetRewardString(), "");
}

TEST_F(AccountRecordTest, CollectionsReadTheSameWhetherNullEmptyOrMissing) {
    const char* const files[] = {
        R"({"orderList": null, "succGetRewardAppSku": null, "needCheckAppSku": null})",
        R"({"orderList": [], "succGetRewardAppSku": {}, "needCheckAppSku": {}})",
        R"({})",
    };
    for (const char* text : files) {
        writeText(text);
        // A fresh record for each text, so that nothing left from the previous pass can hide a
        // difference. The bare {} counts as a successful read, not as a damaged file.
        CountingRecord loaded;
        Json::Value root;
        ASSERT_TRUE(loaded.readObject(root)) << text;
        EXPECT_TRUE(loaded.orderList.empty()) << text;
        EXPECT_TRUE(loaded.succGetRewardAppSku.empty()) << text;
        EXPECT_TRUE(loaded.needCheckAppSku.empty()) << text;
    }
}

TEST_F(AccountRecordTest, OnlyAddOrderRefusesDuplicates) {
    writeText(R"({"orderList": ["a", "b", "a"]})");
    Json::Value root;
    ASSERT_TRUE(record_.readObject(root));
    // Reading takes the list as stored, including the second "a"; only addOrder looks for an
    // existing entry, and its result tells the caller whether the order was new.
    EXPECT_EQ(record_.orderList, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_FALSE(record_.addOrder("b"));
    EXPECT_TRUE(record_.addOrder("c"));
    EXPECT_EQ(record_.orderList, (std::vector<std::string>{"a", "b", "a", "c"}));
    // addOrder changes the list in memory only, so storing the new order is left to the caller.
    EXPECT_EQ(record_.saves, 0);
}

// Hand-edited files: numbers convert as the JSON library does, without its exceptions; values of
// another kind count as missing and are logged.
TEST_F(AccountRecordTest, ValuesOfUnexpectedKindsDoNotStopTheRead) {
    // Fractions are cut toward zero, so 12.9 gives 12 and -12.9 gives -12. Numbers outside the int
    // range stop at its ends: 4294967296 is 2 to the power 32, which plain truncation to 32 bits
    // would turn into 0, yet INT_MAX is expected. Text is not converted even when it holds digits,
    // so "500" gives 0.
    const struct {
        const char* value;
        int curMoney;
    } cases[] = {
        {"true", 1},
        {"false", 0},
        {"12.9", 12},
        {"-12.9", -12},
        {"1e30", INT_MAX},
        {"-1e30", INT_MIN},
        {"4294967296", INT_MAX},
        {"-4294967296", INT_MIN},
        {"2147483647", INT_MAX},
        {"null", 0},
        {"\"500\"", 0},
        {"[1]", 0},
        {"{\"a\": 1}", 0},
    };
    for (const auto& c : cases) {
        // maxScore rides along in each document to show that a bad curMoney does not spoil its
        // neighbour.
        writeText(std::string(R"({"maxScore": 7, "curMoney": )") + c.value + "}");
        CountingRecord loaded;
        Json::Value root;
        ASSERT_TRUE(loaded.readObject(root)) << c.value;
        EXPECT_EQ(loaded.curMoney, c.curMoney) << c.value;
        EXPECT_EQ(loaded.maxScore, 7) << c.value;
    }
    EXPECT_TRUE(logContains("ACCOUNT: zebplayerinfo.data: \"curMoney\" is not a number"));

    // Collections are filtered entry by entry. In the order list 5 and true become text and the
    // object is dropped; in a reward map only numbers count, so "bad" and "deep" go while "ok"
    // stays. An array in place of a map gives an empty map.
    writeText(R"({"orderList": ["a", 5, {"x": 1}, true],
                  "succGetRewardAppSku": {"ok": 10, "bad": "10", "deep": [1]},
                  "needCheckAppSku": [1, 2]})");
    CountingRecord loaded;
    Json::Value root;
    ASSERT_TRUE(loaded.readObject(root));
    EXPECT_EQ(loaded.orderList, (std::vector<std::string>{"a", "5", "true"}));
    EXPECT_EQ(loaded.succGetRewardAppSku, (std::map<std::string, int>{{"ok", 10}}));
    EXPECT_TRUE(loaded.needCheckAppSku.empty());
}

// A parser that calls itself once per level would need 200,000 nested calls for this text, so it
// tests that the read gives up before the stack runs out.
std::string deeplyNested() {
    return std::string(200000, '[') + std::string(200000, ']');
}

// Makes a well-formed container under a key other than the record's, like a save from another
// build. The encrypted bytes may contain zeros, so they are copied by length, and the buffer is
// freed here because the caller owns what xxtea_encrypt returns.
std::string foreignContainer(const std::string& text) {
    static const unsigned char key[] = "another-build-key-abcdefghij";
    uint32_t n = 0;
    unsigned char* sealed = xxtea_encrypt(reinterpret_cast<const unsigned char*>(text.data()),
                                          uint32_t(text.size()), key, 27, &n);
    std::string bytes(reinterpret_cast<const char*>(sealed), n);
    free(sealed);
    return bytes;
}

// Builds the container in memory through btea, with no key of its own, so cases made from it get
// past decryption and fail on their contents. The returned buffer belongs to the caller and is
// freed after the copy.
std::string sealed(const std::string& text) {
    uint32_t n = 0;
    unsigned char* bytes =
        btea(reinterpret_cast<const unsigned char*>(text.data()), uint32_t(text.size()), &n, true);
    std::string out(reinterpret_cast<const char*>(bytes), n);
    free(bytes);
    return out;
}

// Nothing a player can put in the file crashes the read or changes the record; whatever held
// something is kept aside before a save may replace it.
TEST_F(AccountRecordTest, UnreadableFilesChangeNothingAndAreKeptAside) {
    const std::string good = sealed(R"({"curMoney": 900})");
    std::string flipped = good;
    // One changed bit and the same length: only the contents can give the damage away.
    flipped[5] ^= 0x40;
    // The last column says whether a copy is expected. A missing file, an empty one and one of
    // four zero bytes hold nothing worth keeping, so they leave no copy. The zero byte case passes
    // its length of 3 explicitly, since a string built from the bare literal would end at the zero
    // and be empty.
    const struct {
        const char* what;
        bool exists;
        std::string bytes;
        bool kept;
    } cases[] = {
        {"no file", false, "", false},
        {"empty file", true, "", false},
        {"empty text", true, std::string(4, '\0'), false},
        {"damaged container", true, flipped, true},
        {"foreign key", true, foreignContainer(R"({"curMoney": 900})"), true},
        {"plain JSON", true, R"({"curMoney": 900})", true},
        {"not JSON", true, sealed("curMoney = 900"), true},
        {"truncated JSON", true, sealed(R"({"curMoney": 9)"), true},
        {"an array", true, sealed("[1, 2]"), true},
        {"a number", true, sealed("900"), true},
        {"deep nesting", true, sealed(deeplyNested()), true},
        {"zero byte first", true, sealed(std::string("\0{}", 3)), true},
    };
    for (const auto& c : cases) {
        fs::remove(path());
        // A copy left by the previous case would occupy the first slot and send this one to a
        // numbered name.
        fs::remove(path(ZEBPlayerInfo::kDamagedFileName));
        if (c.exists) gftest::writeFile(path(), c.bytes);
        // The file was changed directly on disk, so whatever the engine remembers about it from
        // the previous case has to go before the read.
        eng::FileUtils::getInstance()->purgeCachedEntries();

        CountingRecord loaded;
        // Values other than the defaults, so that a reset would show as clearly as a partly loaded
        // file. The caller's document gets a marker for the same reason.
        loaded.curMoney = 30;
        loaded.orderList = {"x"};
        Json::Value root("caller's");
        EXPECT_FALSE(loaded.readObject(root)) << c.what;
        EXPECT_EQ(loaded.curMoney, 30) << c.what;
        EXPECT_EQ(loaded.orderList, std::vector<std::string>{"x"}) << c.what;
        EXPECT_EQ(root, Json::Value("caller's")) << c.what;
        // Once the bytes are kept aside, or there was nothing to keep, replacing the file loses
        // nothing and saving stays allowed.
        EXPECT_FALSE(loaded.isSaveBlocked()) << c.what;
        EXPECT_EQ(fs::exists(path(ZEBPlayerInfo::kDamagedFileName)), c.kept) << c.what;
        if (c.kept) {
            EXPECT_EQ(gftest::readFile(path(ZEBPlayerInfo::kDamagedFileName)), c.bytes) << c.what;
        }
    }
}

TEST_F(AccountRecordTest, EachDifferentUnreadableFileGetsItsOwnCopy) {
    const std::string first = foreignContainer("{\"curMoney\": 1}");
    const std::string second = foreignContainer("{\"curMoney\": 2}");
    // Plays one game start: these bytes are on disk, and a new record with no memory of earlier
    // starts fails to read them.
    auto start = [&](const std::string& bytes) {
        gftest::writeFile(path(), bytes);
        eng::FileUtils::getInstance()->purgeCachedEntries();
        CountingRecord loaded;
        Json::Value root;
        EXPECT_FALSE(loaded.readObject(root));
    };
    start(first);
    start(first);  // a start without a save in between keeps no second copy
    // The first slot holds other bytes, so this copy takes the next name, .2. The repeated start
    // added none, which is why .3 must not exist.
    start(second);
    EXPECT_EQ(gftest::readFile(path("zebplayerinfo.data.damaged")), first);
    EXPECT_EQ(gftest::readFile(path("zebplayerinfo.data.damaged.2")), second);
    EXPECT_FALSE(fs::exists(path("zebplayerinfo.data.damaged.3")));
}

TEST_F(AccountRecordTest, SaveAfterAFailedReadKeepsTheOldFile) {
    const std::string foreign = foreignContainer(R"({"curMoney": 5000})");
    gftest::writeFile(path(), foreign);
    Json::Value root;
    // The failed read is what makes the copy and so permits the write below; a record that had
    // skipped it would be refused.
    ASSERT_FALSE(record_.readObject(root));
    Json::Value fresh;
    ASSERT_TRUE(record_.writeObject(fresh));
    EXPECT_EQ(gftest::readFile(path(ZEBPlayerInfo::kDamagedFileName)), foreign);
    EXPECT_EQ(savedDocument()["curMoney"].asInt(), 0);
}

// With no place left to keep the unreadable file, the record refuses to replace it.
TEST_F(AccountRecordTest, SavesAreRefusedWhenTheUnreadableFileCannotBeKept) {
    gftest::writeFile(path(ZEBPlayerInfo::kDamagedFileName), "old 1");
    // The plain name and the suffixes 2 to 9 make nine slots. All are filled with bytes that
    // differ from the unreadable file, so none can pass for an existing copy of it.
    for (int slot = 2; slot <= 9; ++slot)
        gftest::writeFile(path(std::string(ZEBPlayerInfo::kDamagedFileName) + "." + std::to_string(slot)),
                          "old");
    const std::string foreign = foreignContainer(R"({"curMoney": 5000})");
    gftest::writeFile(path(), foreign);

    Json::Value root;
    ASSERT_FALSE(record_.readObject(root));
    EXPECT_TRUE(record_.isSaveBlocked());
    Json::Value fresh;
    // The block lasts beyond the read: the write reports failure and leaves the file as it was,
    // byte for byte.
    EXPECT_FALSE(record_.writeObject(fresh));
    EXPECT_EQ(gftest::readFile(path()), foreign);
    EXPECT_TRUE(logContains("could not be kept aside"));
}

// A record that did not read the file in the save folder (read too early, or never) must not
// replace it with its defaults.
TEST_F(AccountRecordTest, AFileTheRecordNeverReadIsNotReplaced) {
    writeText(R"({"curMoney": 5000})");
    Json::Value root;
    EXPECT_FALSE(record_.writeObject(root));

    // Without search paths the read finds nothing, as on a first start, although the save folder
    // holds a file. The write must notice that file by looking in the folder itself.
    eng::FileUtils::getInstance()->setSearchPaths({});
    CountingRecord early;
    EXPECT_FALSE(early.readObject(root));
    // Restoring the paths alone does not help: this record still has not read the file, so its
    // defaults must not replace the 5000.
    eng::FileUtils::getInstance()->setSearchPaths({writableDir().path()});
    Json::Value fresh;
    EXPECT_FALSE(early.writeObject(fresh));
    EXPECT_EQ(savedDocument()["curMoney"].asInt(), 5000);
    EXPECT_TRUE(logContains("not saved: the file in the save folder was never read"));

    CountingRecord loaded;
    ASSERT_TRUE(loaded.readObject(root));
    loaded.curMoney += 1;
    Json::Value first, second;
    EXPECT_TRUE(loaded.writeObject(first));
    // A second write needs no new read, because the file now in the folder is the record's own.
    EXPECT_TRUE(loaded.writeObject(second));
    EXPECT_EQ(savedDocument()["curMoney"].asInt(), 5001);
}

TEST_F(AccountRecordTest, WithoutASaveFolderNothingIsWritten) {
    // An empty folder name means there is nowhere to save; the write fails instead of falling back
    // to the engine's writable folder.
    ZEBManager::getInstance()->setGameSaveFolder("");
    Json::Value root;
    EXPECT_FALSE(record_.writeObject(root));
    EXPECT_FALSE(fs::exists(path()));
}

TEST_F(AccountRecordTest, InstallPromisesAreRecordedUnlessAlreadyRewarded) {
    record_.succGetRewardAppSku = {{"com.done", 50}};
    // The refusal is logged and asks for no save, so an application that has paid out cannot be
    // promised again.
    record_.addSkuToNeedChckApp("com.done", 80);
    EXPECT_TRUE(logContains("already get reward com.done"));
    EXPECT_FALSE(record_.checkSkuInNeedCheckApp("com.done"));
    EXPECT_EQ(record_.saves, 0);

    record_.addSkuToNeedChckApp("com.new", 80);
    record_.addSkuToNeedChckApp("com.new", 120);  // a later promise replaces the earlier one
    EXPECT_EQ(record_.needCheckAppSku, (std::map<std::string, int>{{"com.new", 120}}));
    // One save for each accepted promise, the replacing one included.
    EXPECT_EQ(record_.saves, 2);
    EXPECT_TRUE(record_.checkSkuInNeedCheckApp("com.new"));
    EXPECT_FALSE(record_.checkSKuInSuccGetReward("com.new"));
    EXPECT_TRUE(record_.checkSKuInSuccGetReward("com.done"));

    // Bad promises from the Java side are refused.
    record_.addSkuToNeedChckApp("", 10);
    record_.addSkuToNeedChckApp("com.neg", -10);
    EXPECT_EQ(record_.needCheckAppSku.size(), 1u);
    EXPECT_EQ(record_.saves, 2);
}

// Collects the amounts posted as free gold. A payload that is not an Integer is stored as -1, so a
// wrong type shows up in the comparison instead of being lost.
class RewardObserver : public eng::Ref {
public:
    RewardObserver() {
        eng::NotificationCenter::getInstance()->addObserver(
            this,
            [this](eng::Ref* object) {
                auto* gold = dynamic_cast<eng::Integer*>(object);
                posts.push_back(gold ? gold->getValue() : -1);
            },
            "ZEB_GET_FREE_GOLD_SUCC");
    }
    // The callback captures this, so it must be gone before the object is.
    ~RewardObserver() override { eng::NotificationCenter::getInstance()->removeAllObservers(this); }
    std::vector<int> posts;
};

TEST_F(AccountRecordTest, InstalledApplicationsAreCreditedOnce) {
    RewardObserver observer;
    std::vector<std::string> asked;
    record_.setInstallCheck([&](const std::string& app) {
        asked.push_back(app);
        return app == "com.b";
    });
    record_.needCheckAppSku = {{"com.b", 100}, {"com.a", 40}};

    // The map is walked in key order, so com.a is asked about before com.b. Only com.b is
    // installed: its 100 is posted, its entry moves to the rewarded map and one save follows,
    // while com.a keeps waiting for a later check.
    EXPECT_TRUE(record_.checkNeedAddReward());
    EXPECT_EQ(asked, (std::vector<std::string>{"com.a", "com.b"}));
    EXPECT_EQ(observer.posts, std::vector<int>{100});
    EXPECT_EQ(record_.saves, 1);
    EXPECT_EQ(record_.needCheckAppSku, (std::map<std::string, int>{{"com.a", 40}}));
    EXPECT_EQ(record_.succGetRewardAppSku, (std::map<std::string, int>{{"com.b", 100}}));

    // Nothing new installed: nothing posted or saved.
    EXPECT_FALSE(record_.checkNeedAddReward());
    EXPECT_EQ(observer.posts.size(), 1u);
    EXPECT_EQ(record_.saves, 1);
}

TEST_F(AccountRecordTest, RewardsOfNothingPostNothing) {
    RewardObserver observer;
    int asked = 0;
    // The comma expression counts the question and then answers that the application is installed.
    record_.setInstallCheck([&](const std::string&) { return ++asked, true; });
    EXPECT_FALSE(record_.checkNeedAddReward());
    EXPECT_EQ(asked, 0);

    // A zero reward moves but is neither posted nor saved; a tampered negative one takes nothing
    // from the other rewards.
    record_.needCheckAppSku = {{"com.zero", 0}};
    EXPECT_FALSE(record_.checkNeedAddReward());
    EXPECT_EQ(record_.succGetRewardAppSku, (std::map<std::string, int>{{"com.zero", 0}}));
    // Were both simply added, -100 and 100 would cancel out and nothing would be posted. The
    // expected post of 100 shows that the negative entry is left out of the sum.
    record_.needCheckAppSku = {{"com.neg", -100}, {"com.pos", 100}};
    EXPECT_TRUE(record_.checkNeedAddReward());
    EXPECT_EQ(observer.posts, std::vector<int>{100});
    EXPECT_EQ(record_.saves, 1);
}

TEST_F(AccountRecordTest, TheFacadeKnowsTheLastRecordWhileItLives) {
    EXPECT_EQ(ZEBManager::getInstance()->getPlayerInfo(), &record_);
    {
        CountingRecord other;
        EXPECT_EQ(ZEBManager::getInstance()->getPlayerInfo(), &other);
    }
    // The older record is still alive but does not come back: destroying the newest one leaves the
    // facade with none.
    EXPECT_EQ(ZEBManager::getInstance()->getPlayerInfo(), nullptr);
}

TEST_F(AccountRecordTest, TheFacadeAnswersWhetherAnApplicationIsInstalled) {
    ASSERT_NE(gftest::jvm(), nullptr);
    gftest::RecordingJavaSide java;
    // With no install check set, the record asks through the facade, which passes the
    // application's id to the Java side under this code. The answer "1" counts as installed.
    java.setAnswer(118, "1");
    RewardObserver observer;
    record_.needCheckAppSku = {{"com.a", 40}};
    EXPECT_TRUE(record_.checkNeedAddReward());
    EXPECT_EQ(java.takeCalls(), std::vector<std::string>{"thirdpartOpt 118 \"com.a\""});
    EXPECT_EQ(observer.posts, std::vector<int>{40});
}

}  // namespace

// A 2 GB account file (sparse: no room taken) is not read into memory, and not replaced either.
TEST_F(AccountRecordTest, AnAccountFileBeyondTheReadLimitIsNeitherReadNorReplaced) {
    gftest::writeFile(path(), "");
    // The ull suffix matters, as 2 << 30 does not fit a 32-bit int.
    fs::resize_file(path(), 2ull << 30);
    eng::FileUtils::getInstance()->purgeCachedEntries();
    Json::Value root;
    EXPECT_FALSE(record_.readObject(root));
    EXPECT_TRUE(logContains("zebplayerinfo.data: 2147483648 bytes, beyond the limit of 67108864"));
    // An oversized file is not copied aside as other unreadable files are, so the only way to keep
    // it is to refuse saves. The limit in the message, 67108864, is 64 MiB.
    EXPECT_TRUE(record_.isSaveBlocked());
    Json::Value fresh;
    EXPECT_FALSE(record_.writeObject(fresh));
    EXPECT_EQ(fs::file_size(path()), 2ull << 30);
    EXPECT_FALSE(fs::exists(path(ZEBPlayerInfo::kDamagedFileName)));
}
