/*
 * Checks how FileUtils finds, reads and writes files, with one temporary folder holding packaged
 * resources and another as the writable folder. Lookup goes through the search paths before the
 * resource root and remembers what it found, so a file added later is seen only after a purge. All
 * tests work on the one shared instance, whose root the fixture sets before each test and whose
 * settings reset puts back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/core.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

class FileUtilsTest : public gftest::EngineTest {
protected:
    // The texts differ from file to file and from the downloaded copy, so the content read tells
    // which file was found.
    void SetUp() override {
        EngineTest::SetUp();
        fu()->setResourceRoot(resources.path());
        put(resources.file("ccbi/HomeView.ccbi"), "packaged home");
        put(resources.file("ui/bg1.jpg"), "packaged bg");
        put(resources.file("config.bin"), "packaged config");
    }
    eng::FileUtils* fu() { return eng::FileUtils::getInstance(); }
    // An ofstream does not make missing folders, so they are created first. The stream is a
    // temporary and closes at the end of the statement, before the test reads the file.
    static void put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    gftest::TempDir resources;
};

TEST_F(FileUtilsTest, SearchPathsComeFirstThenTheResourceRoot) {
    fu()->addSearchPath("ccbi/");
    EXPECT_EQ(fu()->fullPathForFilename("HomeView.ccbi"), resources.file("ccbi/HomeView.ccbi"));
    EXPECT_EQ(fu()->fullPathForFilename("ui/bg1.jpg"), resources.file("ui/bg1.jpg"));
    // A name that is not found and an empty name both give an empty string.
    EXPECT_EQ(fu()->fullPathForFilename("nothing.png"), "");
    EXPECT_EQ(fu()->fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, WritableFolderInFrontOverridesThePackagedFile) {
    // The second argument puts the path in front of the others.
    fu()->addSearchPath(fu()->getWritablePath(), true);
    // This read also stores where the file was found, which is why the downloaded copy goes
    // unnoticed below.
    EXPECT_EQ(fu()->getStringFromFile("config.bin"), "packaged config");
    put(writableDir().file("config.bin"), "downloaded config");
    // The earlier answer is cached until purged.
    EXPECT_EQ(fu()->getStringFromFile("config.bin"), "packaged config");
    fu()->purgeCachedEntries();
    EXPECT_EQ(fu()->getStringFromFile("config.bin"), "downloaded config");
    // The stored path ends with a slash even though the folder's own path has none.
    EXPECT_EQ(fu()->getSearchPaths().front(), writableDir().path() + "/");
}

TEST_F(FileUtilsTest, ReadsTextAndBinaryWholeAndWritesAtomically) {
    // The length is given because the first byte is zero: without it the string would end there
    // and be empty.
    const std::string bytes("\x00\x01\xff\n\r", 5);
    std::string path = writableDir().file("var/blob.bin");
    EXPECT_FALSE(fu()->writeStringToFile(bytes, path));  // no folder yet
    ASSERT_TRUE(fu()->createDirectory(writableDir().file("var")));
    ASSERT_TRUE(fu()->writeStringToFile(bytes, path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::vector<unsigned char> data = fu()->getDataFromFile(path);
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(fu()->getFileSize(path), 5);
    EXPECT_TRUE(fu()->isFileExist(path));
    EXPECT_TRUE(fu()->isDirectoryExist(writableDir().file("var")));
    // A relative folder name is looked up below the resource root too.
    EXPECT_TRUE(fu()->isDirectoryExist("ccbi"));
    EXPECT_TRUE(fu()->removeFile(path));
    EXPECT_FALSE(fu()->isFileExist(path));
    EXPECT_TRUE(fu()->getStringFromFile(path).empty());
}

TEST_F(FileUtilsTest, ResetRestoresTheStartUpState) {
    fu()->addSearchPath("ccbi/");
    eng::FileUtils::reset();
    EXPECT_TRUE(fu()->getSearchPaths().empty());
    EXPECT_EQ(fu()->getResourceRoot(), "");
    EXPECT_EQ(fu()->getWritablePath().back(), '/');
}

TEST_F(FileUtilsTest, AFileBeyondTheReadLimitIsRefusedBeforeItIsRead) {
    // Kept across the resets below, so the test relies on reset changing this same object in
    // place.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // 2 GB that take no room on the disk.
    const std::string huge = writableDir().file("huge.bin");
    // resize_file needs an existing file, so the comma expression first creates an empty one and
    // then passes on its name.
    std::filesystem::resize_file((std::ofstream(huge), huge), 2ull << 30);
    // 64 shifted left by 20 bits is 67108864, the number in the log line below.
    EXPECT_EQ(files->getMaxReadSize(), 64u << 20);
    EXPECT_TRUE(files->getDataFromFile(huge).empty());
    EXPECT_TRUE(
        logContains("huge.bin: 2147483648 bytes, beyond the limit of 67108864 for reading a whole file "
                    "(GLYPHFALL_MAX_READ_MB); not read"));
    EXPECT_TRUE(files->getStringFromFile(huge).empty());

    // The limit is a setting: exactly the limit is read, a byte more is not.
    const std::string small = writableDir().file("small.txt");
    std::ofstream(small) << "0123456789";
    files->setMaxReadSize(10);
    EXPECT_EQ(files->getStringFromFile(small), "0123456789");
    files->setMaxReadSize(9);
    EXPECT_EQ(files->getStringFromFile(small), "");

    // Also from the environment, in megabytes; nonsense keeps the default.
    for (auto [value, want] : {std::pair<const char*, size_t>{"3000", size_t(3000) << 20},
                               {"0", 64u << 20},
                               {"lots", 64u << 20},
                               {"-1", 64u << 20}}) {
        // The variable takes effect at the reset that follows. 3000 MB is 3145728000 bytes, more
        // than a signed 32-bit number holds, hence the size_t in the table.
        setenv("GLYPHFALL_MAX_READ_MB", value, 1);
        eng::FileUtils::reset();
        EXPECT_EQ(files->getMaxReadSize(), want) << value;
    }
    // Unset before the last reset, so that the limit returns to the default for whatever runs
    // next.
    unsetenv("GLYPHFALL_MAX_READ_MB");
    eng::FileUtils::reset();
    EXPECT_EQ(files->getMaxReadSize(), 64u << 20);
}
