// The account file and the encrypted configuration are the same bytes on every processor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <json/reader.h>

#include "engine/core/core.h"
#include "services/ZEBManager.h"
#include "services/ZEBPlayerInfo.h"
#include "storage/BteaFile.h"
#include "support/EngineTest.h"
#include "support/SameBytes.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// With saveObject doing nothing, the bytes compared below come from the explicit writeObject call.
class QuietRecord : public ZEBPlayerInfo {
public:
    void saveObject() override {}
};

class SameBytes : public gftest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Save folder and search path are the same temporary directory, so a file written here or
        // copied in by useFixture is the one read back.
        ZEBManager::getInstance()->setGameSaveFolder(writableDir().path());
        eng::FileUtils::getInstance()->setSearchPaths({writableDir().path()});
    }
    // Overwrites what the test has just written, so the read that follows sees the stored fixture
    // and not this run's output.
    void useFixture(const std::string& fixture, const std::string& name) {
        fs::copy_file(gftest::fixturePath(fixture), writableDir().file(name),
                      fs::copy_options::overwrite_existing);
    }
};

// Signed, large and negative numbers, non-ASCII text and both maps: what a save can hold.
TEST_F(SameBytes, AccountFileWrittenHereIsTheFixtureAndTheFixtureReadsBack) {
    QuietRecord record;
    record.version = 3;
    record.hideAd = 1;
    // This lies 647 below the largest 32-bit signed value, 2147483647.
    record.totalBuyMoney = 2147483000;
    record.curMoney = 1234;
    record.maxScore = -7;
    record.maxAche = 4;
    record.orderList = {"GPA.2", "GPA.\xe9\xbe\x99"};
    // Given out of order on purpose: the map sorts by key, so com.a is written before com.b
    // whatever the insertion order.
    record.succGetRewardAppSku = {{"com.b", 50}, {"com.a", 100}};
    record.needCheckAppSku = {{"com.c", 25}};
    Json::Value root(Json::objectValue);
    // Too large for 32 bits, so it must be stored and read as a 64-bit integer.
    root["bootSeconds"] = Json::Int64(123456789012);
    // 0.1 has no exact binary form; the exact comparison below holds only if enough digits are
    // written to restore the same double.
    root["ratio"] = 0.1;
    ASSERT_TRUE(record.writeObject(root));
    gftest::expectSameBytesAsFixture(writableDir().file(ZEBPlayerInfo::kFileName), "zebplayerinfo.data");

    useFixture("zebplayerinfo.data", ZEBPlayerInfo::kFileName);
    QuietRecord loaded;
    Json::Value read;
    ASSERT_TRUE(loaded.readObject(read));
    EXPECT_EQ(loaded.totalBuyMoney, 2147483000);
    EXPECT_EQ(loaded.curMoney, 1234);
    EXPECT_EQ(loaded.maxScore, -7);
    EXPECT_EQ(loaded.orderList, (std::vector<std::string>{"GPA.2", "GPA.\xe9\xbe\x99"}));
    EXPECT_EQ(loaded.succGetRewardAppSku, (std::map<std::string, int>{{"com.a", 100}, {"com.b", 50}}));
    EXPECT_EQ(read["bootSeconds"].asInt64(), 123456789012);
    EXPECT_EQ(read["ratio"].asDouble(), 0.1);
}

TEST_F(SameBytes, ConfigurationSealedHereIsTheFixtureAndTheFixtureOpens) {
    const std::string text =
        "{\"levels\":[{\"speed\":1.25,\"waves\":3}],\"bonus\":-0.5,\"name\":\"\xe9\xbe\x99\"}\n";
    // The flag selects the encrypted form and must be the same for saving and reading.
    ASSERT_TRUE(saveBteaFile("config.bin", text, true));
    gftest::expectSameBytesAsFixture(writableDir().file("config.bin"), "config.bin");

    useFixture("config.bin", "config.bin");
    const std::string opened = readBteaFile("config.bin", true);
    // The whole text must return unchanged, including its final newline.
    EXPECT_EQ(opened, text);
    Json::Value doc;
    ASSERT_TRUE(Json::Reader().parse(opened, doc));
    EXPECT_EQ(doc["levels"][0]["speed"].asDouble(), 1.25);
}

}  // namespace
