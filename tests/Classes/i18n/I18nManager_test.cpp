/*
 * Checks how localized texts are loaded and looked up, and how language numbers, codes, files and
 * folders relate. Lookups load the strings file on demand, with DefaultLanguage selecting which
 * one. The string table and the language are global state, so the fixture resets them around each
 * test and points the resource root at a temporary folder. The mapping functions are tested
 * without the fixture, as they need no files.
 */
#include "i18n/I18nManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/core.h"
#include "support/EngineTest.h"

namespace {

class I18n : public gftest::EngineTest {
protected:
    void SetUp() override {
        gftest::EngineTest::SetUp();
        eng::FileUtils::getInstance()->setResourceRoot(resources_.path());
        // Clears whatever an earlier test loaded, so that the first lookup reads from this test's
        // folder.
        oak::I18nManager::reset();
    }
    void TearDown() override {
        oak::I18nManager::reset();
        // Put back by hand because tests assign this global directly or through
        // setDefaultLanguage().
        DefaultLanguage = 0;
        gftest::EngineTest::TearDown();
    }
    void writeStrings(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(resources_.file("var/i18"));
        // Binary mode keeps line endings exactly as given, including the \r\n that some tests use.
        std::ofstream(resources_.file(name), std::ios::binary) << text;
        // Without this, a lookup could be answered from entries cached before the file was written
        // or replaced.
        eng::FileUtils::getInstance()->purgeCachedEntries();
    }

    gftest::TempDir resources_;
};

}  // namespace

TEST_F(I18n, LooksUpTextsAndFallsBackToTheDefault) {
    writeStrings("var/i18/Localizable.strings",
                 "\"PLAY\"=\"Play now\";\r\n"
                 "\"TWO_LINES\"=\"Buy\\nnow\";\r\n"
                 "\"THREE_LINES\"=\"a\\nb\\nc\";\r\n"
                 "\"EMPTY\"=\"\";\r\n");
    EXPECT_EQ(getLocalizedString("PLAY", "Play"), "Play now");
    // The file holds a backslash followed by the letter n. The lookup turns each such pair into a
    // real line feed, while the map keeps the raw text.
    EXPECT_EQ(getLocalizedString("TWO_LINES", ""), "Buy\nnow");
    EXPECT_EQ(getLocalizedString("THREE_LINES", ""), "a\nb\nc");
    EXPECT_EQ(getLocalizedString("EMPTY", "fallback"), "fallback") << "an empty value gives the default";
    EXPECT_EQ(getLocalizedString("ABSENT", "Continue?"), "Continue?");
    // The direct lookup returns an empty string for an absent key and knows no default; the
    // fallback is added by getLocalizedString().
    EXPECT_EQ(oak::I18nManager::instance()->getLocalStringByKey("ABSENT"), "");
    EXPECT_EQ(oak::I18nManager::m_stringMap.at("TWO_LINES"), "Buy\\nnow") << "stored as written";
}

TEST_F(I18n, AMissingFileIsRetriedOnEveryLookup) {
    EXPECT_EQ(getLocalizedString("PLAY", "Play"), "Play");
    EXPECT_FALSE(oak::I18nManager::instance()->isLoaded());
    writeStrings("var/i18/Localizable.strings", "\"PLAY\"=\"Jouer\";");
    EXPECT_EQ(getLocalizedString("PLAY", "Play"), "Jouer");
    EXPECT_TRUE(oak::I18nManager::instance()->isLoaded());
    EXPECT_EQ(logLines().size(), 1u) << "the missing file is reported once";
}

TEST_F(I18n, AFailedReloadKeepsTheTable) {
    writeStrings("var/i18/Localizable.strings", "\"PLAY\"=\"Play now\";\n");
    ASSERT_EQ(getLocalizedString("PLAY", ""), "Play now");
    std::filesystem::remove(resources_.file("var/i18/Localizable.strings"));
    eng::FileUtils::getInstance()->purgeCachedEntries();
    // Called directly to force a reload of a table that is already loaded.
    oak::I18nManager::instance()->initialize();
    EXPECT_FALSE(oak::I18nManager::instance()->isLoaded());
    // With isLoaded() false, this lookup tries the missing file once more, and the old entries
    // must survive that attempt too.
    EXPECT_EQ(getLocalizedString("PLAY", ""), "Play now");
}

TEST_F(I18n, TheStoredLanguageIsReadButTheBuildLanguagePicksTheFile) {
    writeStrings("var/i18/Localizable.strings", "\"HI\"=\"Hello\";\n");
    writeStrings("var/i18/Localizable_CN.strings", "\"HI\"=\"你好\";\n");
    eng::UserDefault::getInstance()->setIntegerForKey("Kestrova_Language", 1);
    // The stored value 1 ends up in m_nGameLanguage, but DefaultLanguage is still 0, so the
    // English file is read.
    EXPECT_EQ(getLocalizedString("HI", ""), "Hello");
    EXPECT_EQ(oak::I18nManager::m_nGameLanguage, 1);

    DefaultLanguage = 1;
    oak::I18nManager::instance()->initialize();
    EXPECT_EQ(getLocalizedString("HI", ""), "你好");
}

TEST(I18nFiles, TenLanguagesEachWithItsFile) {
    EXPECT_STREQ(stringsFileForLanguage(kLanguageEnglish), "var/i18/Localizable.strings");
    EXPECT_STREQ(stringsFileForLanguage(kLanguageGerman), "var/i18/Localizable_GE.strings");
    EXPECT_STREQ(stringsFileForLanguage(kLanguagePortuguese), "var/i18/Localizable_PU.strings");
    // Numbers outside 0 to 9 give an empty string rather than null, which EXPECT_STREQ would tell
    // apart.
    EXPECT_STREQ(stringsFileForLanguage(10), "");
    EXPECT_STREQ(stringsFileForLanguage(-1), "");
}

TEST(I18nCodes, EachCodeAndStandardNameNamesItsLanguage) {
    const struct {
        const char* code;
        int language;
    } cases[] = {{"en", 0},    {"EN", 0},  {"cn", 1}, {"zh-CN", 1}, {"zh_Hans", 1}, {"tw", 2},
                 {"zh-TW", 2}, {"jp", 3},  {"ja", 3}, {"es", 4},    {"fr", 5},      {"ge", 6},
                 {"de", 6},    {"it", 7},  {"kr", 8}, {"ko", 8},    {"pu", 9},      {"pt-BR", 9},
                 {"", -1},     {"xx", -1}, {"e", -1}, {"en ", -1},  {"10", -1}};
    // Case is ignored, and both - and _ may separate a region. Nothing is trimmed or guessed: "en
    // " with a space, the single letter "e" and the digits "10" all give -1.
    for (const auto& c : cases) EXPECT_EQ(languageForCode(c.code), c.language) << '"' << c.code << '"';
    // Round trip: the code given out for each language must lead back to the same number.
    for (int language = 0; language < 10; ++language)
        EXPECT_EQ(languageForCode(languageCode(language)), language) << language;
    EXPECT_STREQ(languageCode(10), "");
    EXPECT_STREQ(languageCode(-1), "");
}

TEST_F(I18n, TheLanguageIsChosenBeforeTheFirstTextAndNotAfter) {
    writeStrings("var/i18/Localizable.strings", "\"PLAY\"=\"Play\";\n");
    writeStrings("var/i18/Localizable_JP.strings", "\"PLAY\"=\"プレイ\";\n");
    EXPECT_EQ(chosenLanguage(), -1) << "none chosen: the build's own";
    EXPECT_FALSE(setDefaultLanguage(10));
    EXPECT_FALSE(setDefaultLanguage(-1));
    // A rejected number changes neither the active language nor the record that none was chosen.
    EXPECT_EQ(DefaultLanguage, 0);
    EXPECT_EQ(chosenLanguage(), -1);
    ASSERT_TRUE(setDefaultLanguage(3));
    EXPECT_EQ(chosenLanguage(), 3);
    // This first lookup loads the table, and from then on the language is fixed.
    EXPECT_EQ(getLocalizedString("PLAY", "?"), "プレイ");
    // Loaded: the language stays, and asking for it again is no change.
    EXPECT_FALSE(setDefaultLanguage(0));
    EXPECT_TRUE(setDefaultLanguage(3));
    EXPECT_EQ(DefaultLanguage, 3);
    EXPECT_EQ(getLocalizedString("PLAY", "?"), "プレイ");
}

TEST(I18nFolders, EveryLanguageButEnglishHasAFolderOfItsOwn) {
    const struct {
        int language;
        const char* folder;
    } cases[] = {{kLanguageEnglish, ""},
                 {kLanguageChineseSimplified, "lang/cn/"},
                 {kLanguageJapanese, "lang/jp/"},
                 {kLanguageGerman, "lang/ge/"},
                 {kLanguagePortuguese, "lang/pu/"},
                 {10, ""},
                 {-1, ""}};
    // The folder ends in a slash, so a file name can follow directly. Unknown numbers get the same
    // empty folder as English.
    for (const auto& c : cases) EXPECT_EQ(languageFolder(c.language), c.folder) << c.language;
}
