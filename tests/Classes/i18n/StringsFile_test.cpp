/*
 * Checks how the text of a strings file becomes a key-to-text table, how a written \n turns into a
 * line break, and that the generated language files parse in full. The hand-written cases go
 * through parse(), which fills a fresh map, so entries of one case can't leak into the next. The
 * parser cuts lines by position instead of matching quotes, and the odder expectations follow from
 * that.
 */
#include "i18n/StringsFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "i18n/I18nManager.h"

using Table = std::map<std::string, std::string>;

namespace {

Table parse(const std::string& text) {
    Table t;
    oak::parseStringsFile(text.data(), text.size(), t);
    return t;
}

}  // namespace

TEST(StringsFile, Entries) {
    const struct {
        const char* what;
        std::string text;
        Table table;
    } cases[] = {
        {"one entry per line",
         "\"PLAY\"=\"Play\";\n\"SHOP\"=\"Shop\";\n",
         {{"PLAY", "Play"}, {"SHOP", "Shop"}}},
        {"last line without a break", "\"A\"=\"1\";\n\"B\"=\"2\";", {{"A", "1"}, {"B", "2"}}},
        {"later entry wins", "\"A\"=\"1\";\n\"A\"=\"2\";\n", {{"A", "2"}}},
        {"values may hold '=' and quotes", "\"F\"=\"a=b \"q\"\";\n", {{"F", "a=b \"q\""}}},
        {"no escapes read", "\"E\"=\"x\\ny\\\\t\";\n", {{"E", "x\\ny\\\\t"}}},
        {"lines without '=' are skipped", "\n// comment\n\"A\"=\"1\";\n\n", {{"A", "1"}}},
        {"a comment with '=' is an entry", "/* a=b */\n", {{"* ", " "}}},
        {"spaces around '=' stay in the key", "\"K\" = \"v\";\n", {{"K\"", "\"v"}}},
        {"empty value", "\"K\"=\"\";\n", {{"K", ""}}},
        {"too short to hold the quotes", "=x;\n\"=\"v\";\n\"K\"=;\n", {}},
        {"UTF-8 values and a byte-order mark", "\xEF\xBB\xBF\"HI\"=\"你好\";\n", {{"HI", "你好"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.text), c.table) << c.what;
}

TEST(StringsFile, CrLfGivesTheSameTableAsLf) {
    // Three entries and a note without '='. If \r stayed on the line, dropping the last two
    // characters would leave a closing quote in the value: one" instead of one.
    const std::string lf = "\"A\"=\"one\";\n\"B\"=\"two\\nlines\";\n// note\n\"C\"=\"3\";";
    std::string crlf;
    for (char ch : lf) ch == '\n' ? crlf += "\r\n" : crlf += ch;
    EXPECT_EQ(parse(crlf), parse(lf));
    EXPECT_EQ(parse(lf).size(), 3u);
}

TEST(StringsFile, BackslashNBecomesALineBreak) {
    EXPECT_EQ(oak::expandLineBreaks("one\\ntwo"), "one\ntwo");
    EXPECT_EQ(oak::expandLineBreaks("a\\nb\\nc"), "a\nb\nc");
    // The input is two backslashes and an n. The first backslash stays and the second forms the
    // break, so a doubled backslash does not protect the n.
    EXPECT_EQ(oak::expandLineBreaks("\\\\n"), "\\\n");
    EXPECT_EQ(oak::expandLineBreaks("tail\\"), "tail\\");
    EXPECT_EQ(oak::expandLineBreaks("\\t stays"), "\\t stays");
}

// The generated strings files: every line is an entry, and every language has the English keys.
TEST(StringsFile, ShippedFilesParseCompletely) {
    auto load = [](int language, size_t& lines) {
        std::ifstream in(std::string(GLYPHFALL_RESOURCES_DIR) + "/" + stringsFileForLanguage(language),
                         std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        lines = 0;
        for (size_t pos = 0; pos < text.size();) {
            size_t lf = text.find('\n', pos);
            if (lf == std::string::npos) lf = text.size();
            // Blank lines, with or without \r, are not counted. A skipped line or a repeated key
            // then leaves the table smaller than this count.
            lines += lf > pos && text.compare(pos, 1, "\r") != 0;
            pos = lf + 1;
        }
        return parse(text);
    };
    size_t lines = 0;
    const Table english = load(kLanguageEnglish, lines);
    // A missing file reads as empty text and so as an empty table; the skip also ends the test
    // here.
    if (english.empty()) GTEST_SKIP() << "resources not generated";
    for (int language = 0; language < 10; ++language) {
        Table table = load(language, lines);
        EXPECT_EQ(table.size(), lines) << stringsFileForLanguage(language);
        for (const auto& [key, value] : english)
            EXPECT_TRUE(table.count(key)) << stringsFileForLanguage(language) << " lacks " << key;
    }
}
