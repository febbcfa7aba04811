/*
 * Checks the settings store: typed values, when they reach the disk, and what becomes of a file
 * that cannot be read or written. Setters change memory only and flush writes the file. Calling
 * reset drops what is in memory, so the next access loads from disk, which is how the tests stand
 * in for a restart. Several tests therefore write the file directly, reset, and then ask the
 * store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/core.h"
#include "support/EngineTest.h"

class UserDefaultTest : public gftest::EngineTest {
protected:
    // Fetched anew on each call, so it stays usable after a reset.
    eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
    std::string file() { return writableDir().file(eng::UserDefault::kFileName); }
    // A file that does not exist also reads as an empty string.
    std::string read(const std::string& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(UserDefaultTest, TypedValuesSurviveAReload) {
    EXPECT_EQ(store()->getStringForKey("Music", "1"), "1");  // defaults while empty
    EXPECT_EQ(store()->getIntegerForKey("Kestrova_Language", 0), 0);
    store()->setStringForKey("Music", "0");
    store()->setIntegerForKey("Kestrova_Language", 3);
    store()->setBoolForKey("tutorial", true);
    store()->setFloatForKey("volume", 0.25f);
    ASSERT_TRUE(store()->flush());

    eng::UserDefault::reset();  // as a new process would
    // The defaults passed here differ from the stored values, so a value lost on the way would
    // show.
    EXPECT_EQ(store()->getStringForKey("Music", "1"), "0");
    EXPECT_EQ(store()->getIntegerForKey("Kestrova_Language", 0), 3);
    EXPECT_TRUE(store()->getBoolForKey("tutorial", false));
    EXPECT_FLOAT_EQ(store()->getFloatForKey("volume", 1), 0.25f);
    EXPECT_EQ(store()->getFilePath(), file());
}

TEST_F(UserDefaultTest, GettersConvertWhereTheValueReadsAsTheType) {
    store()->setStringForKey("n", "12");
    store()->setStringForKey("word", "abc");
    store()->setIntegerForKey("i", 1);
    // The text 12 reads as a number, while abc does not and gives the default -1. The integer 1
    // reads as true and as the text 1.
    EXPECT_EQ(store()->getIntegerForKey("n", -1), 12);
    EXPECT_EQ(store()->getIntegerForKey("word", -1), -1);
    EXPECT_TRUE(store()->getBoolForKey("i", false));
    EXPECT_EQ(store()->getStringForKey("i"), "1");
}

TEST_F(UserDefaultTest, NothingIsWrittenBeforeFlushAndTheWriteIsAtomic) {
    store()->setIntegerForKey("k", 1);
    EXPECT_FALSE(std::filesystem::exists(file()));
    ASSERT_TRUE(store()->flush());
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_FALSE(std::filesystem::exists(file() + ".tmp"));
}

TEST_F(UserDefaultTest, DamagedFileReadsAsEmptyIsLoggedAndKeptUntilTheNextSave) {
    const std::string damaged = "{\"Music\": \"0\", \"Kestrova_La";
    // Nested past the parser's depth limit, and a valid object past the size limit.
    const std::string deep = "{\"a\": " + std::string(1000, '[') + std::string(1000, ']') + "}";
    // The wrapping adds 9 characters to a value that already has the full permitted size.
    const std::string huge = "{\"a\": \"" + std::string(eng::UserDefault::kMaxFileBytes, 'x') + "\"}";
    // Cut off, not an object, too deep, too large and empty: each one must load as no settings at
    // all and stay on disk untouched.
    for (const std::string& text : {damaged, std::string("[1, 2]"), deep, huge, std::string("")}) {
        SCOPED_TRACE(text);
        write(file(), text);
        eng::UserDefault::reset();
        EXPECT_EQ(store()->getStringForKey("Music", "1"), "1");
        EXPECT_TRUE(logContains("USERDEFAULT: " + file() + " is damaged"));
        EXPECT_TRUE(store()->flush());  // nothing changed: nothing written
        EXPECT_EQ(read(file()), text);
    }
    // The first change since loading, so this flush does write, and the damaged file is moved
    // aside first.
    store()->setStringForKey("Music", "0");
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(read(file() + ".damaged"), "");  // the last damaged content, kept aside
    eng::UserDefault::reset();
    EXPECT_EQ(store()->getStringForKey("Music", "1"), "0");

    // A second round with content that is not empty, which also shows that the new damaged copy
    // replaces the earlier one.
    write(file(), damaged);
    eng::UserDefault::reset();
    store()->setIntegerForKey("Kestrova_Language", 2);
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(read(file() + ".damaged"), damaged);
}

TEST_F(UserDefaultTest, ASaveLargerThanASettingsFileMayBeIsRefused) {
    store()->setStringForKey("Music", "0");
    ASSERT_TRUE(store()->flush());
    const std::string before = read(file());
    // The value alone fills the permitted size, so the file around it would be too large. The
    // flush fails and the earlier file stays as it was.
    store()->setStringForKey("blob", std::string(eng::UserDefault::kMaxFileBytes, 'x'));
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(read(file()), before);
    EXPECT_TRUE(logContains("more than a settings file may have"));
}

TEST_F(UserDefaultTest, FailedSaveKeepsTheValuesForTheNextFlush) {
    store()->setFilePath(writableDir().file("missing/dir/is/a/file/x.json"));
    // Puts a regular file where the path needs a folder, so the folders below it cannot be created
    // and the save has to fail.
    write(writableDir().file("missing"), "not a folder");
    store()->setIntegerForKey("k", 5);
    EXPECT_FALSE(store()->flush());
    // The value is still in memory, ready for a later flush.
    EXPECT_EQ(store()->getIntegerForKey("k"), 5);
}
