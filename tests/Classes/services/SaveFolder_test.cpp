// Where the save folder and the search paths come from: the facade prepares them at game start.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/core.h"
#include "services/ZEBManager.h"
#include "storage/BteaFile.h"
#include "storage/SaveFolder.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

class StorageEngineTest : public gftest::EngineTest {
protected:
    void TearDown() override {
        oak::setSaveFolderSource(nullptr);
        gftest::EngineTest::TearDown();
    }
};

}  // namespace

// As the facade prepares it at game start: writable path as save folder and first search path.
TEST_F(StorageEngineTest, SaveFolderComesFromTheFacadeAndIsSearchedBeforeResources) {
    gftest::TempDir resources;
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoot(resources.path());
    gftest::writeFile(resources.file("gameConfig.json"), "packaged");
    gftest::writeFile(resources.file("only-packaged.txt"), "from resources");

    ZEBManager* zeb = ZEBManager::getInstance();
    zeb->setGameSaveFolder(files->getWritablePath());
    EXPECT_EQ(zeb->getGameSaveFolder() + "/", files->getWritablePath());
    files->setSearchPaths({zeb->getGameSaveFolder()});

    EXPECT_EQ(readBteaFile("gameConfig.json", false), "packaged");
    ASSERT_TRUE(quorvane_SaveFile("gameConfig.json", "downloaded", 10));
    EXPECT_EQ(readBteaFile("gameConfig.json", false), "downloaded") << "the saved file wins from now on";
    EXPECT_EQ(readBteaFile("only-packaged.txt", false), "from resources");

    ASSERT_TRUE(quorvane_SaveFile("var/.nomedia", nullptr, 0));
    EXPECT_TRUE(std::filesystem::is_regular_file(writableDir().file("var/.nomedia")));
}
