/*
 * Exercises saving and loading of files below the save folder, encrypted or plain. saveBteaFile
 * writes a text, and readBteaFile returns it or an empty string, so a missing file, a rejected
 * container and a stored empty text look alike to the caller. quorvane_SaveFile takes bytes with
 * an explicit length, and createDirForFile makes the folders a path needs. The fixture tests
 * inspect the results on disk through dir_, while the last test clears the save folder source to
 * see what is then refused.
 */
#include "storage/BteaFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/core.h"
#include "storage/DataKey.h"
#include "storage/SaveFolder.h"
#include "storage/Xxtea.h"
#include "support/SaveFolderTest.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class BteaFileTest : public gftest::SaveFolderTest {};

}  // namespace

TEST_F(BteaFileTest, SavedTextReadsBackEncryptedOrPlain) {
    const std::string json = "{\n   \"gold\" : 120,\n   \"name\" : \"\xE7\x8E\xA9\xE5\xAE\xB6\"\n}\n";
    ASSERT_TRUE(saveBteaFile("zebplayerinfo.data", json, true));
    // The text is padded to whole 4-byte words and one length word is added: these 42 bytes become
    // 44, plus 4, so 48 on disk.
    EXPECT_EQ(fs::file_size(dir_.file("zebplayerinfo.data")), 4 * ((json.size() + 3) / 4) + 4);
    EXPECT_NE(gftest::readFile(dir_.file("zebplayerinfo.data")).find("gold"), 0u);
    EXPECT_EQ(readBteaFile("zebplayerinfo.data", true), json);

    ASSERT_TRUE(saveBteaFile("plain.json", json, false));
    EXPECT_EQ(gftest::readFile(dir_.file("plain.json")), json);
    EXPECT_EQ(readBteaFile("plain.json", false), json);
}

TEST_F(BteaFileTest, FileSizesFollowTheContainer) {
    const std::pair<std::string, uintmax_t> cases[] = {{"", 4}, {"x", 8}, {"abcd", 8}, {"abcde", 12}};
    for (const auto& [text, size] : cases) {
        ASSERT_TRUE(saveBteaFile("f.bin", text, true));
        EXPECT_EQ(fs::file_size(dir_.file("f.bin")), size) << text;
        EXPECT_EQ(readBteaFile("f.bin", true), text);
    }
    EXPECT_EQ(gftest::readFile(dir_.file("f.bin")).size(), 12u);
    ASSERT_TRUE(saveBteaFile("empty.bin", "", true));
    EXPECT_EQ(gftest::readFile(dir_.file("empty.bin")), std::string(4, '\0'));
}

TEST_F(BteaFileTest, MissingShortAndForeignFilesReadAsEmpty) {
    EXPECT_EQ(readBteaFile("missing.bin", true), "");
    EXPECT_EQ(readBteaFile("missing.txt", false), "");
    // Four bytes hold at most the length word and no text, so lengths 0 to 4 can never yield
    // anything.
    for (int n = 0; n <= 4; ++n) {
        gftest::writeFile(dir_.file("short.bin"), std::string(n, 'q'));
        EXPECT_EQ(readBteaFile("short.bin", true), "") << n << " bytes";
    }
    gftest::writeFile(dir_.file("plain.bin"), "{\"not\":\"encrypted\"}");
    EXPECT_EQ(readBteaFile("plain.bin", true), "");
}

TEST_F(BteaFileTest, TextEndsAtTheFirstZeroByte) {
    // The explicit length 7 keeps the embedded zero byte and "def" in the string; without it the
    // constructor would stop after "abc".
    gftest::writeFile(dir_.file("z.txt"), std::string("abc\0def", 7));
    EXPECT_EQ(readBteaFile("z.txt", false), "abc");
    ASSERT_TRUE(saveBteaFile("z.bin", std::string("abc\0def", 7), true));
    EXPECT_EQ(readBteaFile("z.bin", true), "abc");
}

TEST_F(BteaFileTest, BteaUsesTheBuildDataKey) {
    ASSERT_EQ(std::string(oak::dataKey()).size(), oak::kDataKeyLength);
    uint32_t n = 0;
    // The result of btea belongs to the caller and is released with free, hence the custom
    // deleter. Five bytes of text take two words plus the length word, which gives the 12 checked
    // below.
    std::unique_ptr<unsigned char, decltype(&std::free)> sealed(
        btea(reinterpret_cast<const unsigned char*>("hello"), 5, &n, true), &std::free);
    ASSERT_EQ(n, 12u);
    uint32_t m = 0;
    std::unique_ptr<unsigned char, decltype(&std::free)> plain(
        xxtea_decrypt(sealed.get(), n, reinterpret_cast<const unsigned char*>(oak::dataKey()), 16, &m),
        &std::free);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain.get()), m), "hello");
}

TEST_F(BteaFileTest, SaveCreatesFoldersWithMode0751) {
    ::umask(022);
    // The umask of 022 clears no bit of 0751, so the folder's mode can be compared exactly further
    // down.
    ASSERT_TRUE(quorvane_SaveFile("var/.nomedia", "", 0));
    EXPECT_TRUE(fs::is_regular_file(dir_.file("var/.nomedia")));
    EXPECT_EQ(fs::file_size(dir_.file("var/.nomedia")), 0u);
    struct stat st;
    ASSERT_EQ(::stat(dir_.file("var").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0751u);

    // The doubled slash must not produce a nameless folder: the file is found again under a/b/c.
    ASSERT_TRUE(saveBteaFile("a/b//c/deep.txt", "x", false));
    EXPECT_EQ(gftest::readFile(dir_.file("a/b/c/deep.txt")), "x");
    EXPECT_TRUE(createDirForFile("nofolder.txt"));
    EXPECT_TRUE(fs::is_empty(dir_.path() + "/a/b/c/") == false);
}

// A file-size limit makes the write fail part-way, as a full disk does, even for root.
TEST_F(BteaFileTest, FailedWriteKeepsThePreviousFile) {
    ASSERT_TRUE(saveBteaFile("save/zebplayerinfo.data", "{\"gold\":5}", true));
    const std::string before = gftest::readFile(dir_.file("save/zebplayerinfo.data"));

    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write call return an error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // Just the soft limit drops, so it can be raised again afterwards. The new 30-byte text needs
    // a 36-byte container, which cannot fit in 16 bytes.
    tight.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool saved = saveBteaFile("save/zebplayerinfo.data", "{\"gold\":999999,\"score\":123456}", true);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are put back before the expectations run, so that a failing one can still
    // write its output.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(gftest::readFile(dir_.file("save/zebplayerinfo.data")), before);
    EXPECT_EQ(readBteaFile("save/zebplayerinfo.data", true), "{\"gold\":5}");
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir_.file("save"))) files += e.is_regular_file();
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST_F(BteaFileTest, ReplacingAFileLeavesNoTemporaryBehind) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(saveBteaFile("one.data", std::to_string(i), true));
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir_.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(readBteaFile("one.data", true), "2");
}

TEST_F(BteaFileTest, RefusesWritesOutsideTheSaveFolder) {
    EXPECT_FALSE(quorvane_SaveFile("../escape.txt", "x", 1));
    // One ".." cancels "var" and the next climbs above the save folder, so the path is refused
    // although it begins inside.
    EXPECT_FALSE(createDirForFile("var/../../up/file"));
    EXPECT_FALSE(fs::exists(fs::path(dir_.path()).parent_path() / "escape.txt"));
    EXPECT_FALSE(quorvane_SaveFile(std::string(1100, 'n'), "x", 1)) << "path over 1023 characters";
    // A folder name clashing with a file cannot be created.
    gftest::writeFile(dir_.file("taken"), "file");
    EXPECT_FALSE(quorvane_SaveFile("taken/inner.txt", "x", 1));
}

TEST(BteaFileNoFolder, NothingIsWrittenBeforeTheSaveFolderIsKnown) {
    // Without a source there is no folder to write into, so saves fail. A bare name such as
    // flat.txt still passes createDirForFile because it has no folder part to create.
    oak::setSaveFolderSource(nullptr);
    EXPECT_FALSE(saveBteaFile("stray.data", "x", true));
    EXPECT_FALSE(quorvane_SaveFile("var/.nomedia", "", 0));
    EXPECT_FALSE(createDirForFile("var/.nomedia"));
    EXPECT_TRUE(createDirForFile("flat.txt"));
}
