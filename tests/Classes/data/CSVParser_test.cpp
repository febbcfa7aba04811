/*
 * Feeds the CSV parser from strings, byte buffers and files, and compares the rows, header and
 * error it ends with. A syntax error does not throw: the records finished before it are kept and a
 * message is left in the error field. Asking for a row past the end is what throws. The file tests
 * first store a plain or encrypted table in the save folder and then load it by its full path.
 */
#include "data/CSVParser.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/core.h"
#include "storage/BteaFile.h"
#include "storage/SaveFolder.h"
#include "support/SaveFolderTest.h"
#include "support/TempDir.h"

using CSVParser::Csv;
using Table = std::vector<std::vector<std::string>>;

namespace {

// These are compared with the parser's error as whole strings, so spacing counts too, including
// the blank at the end of kBareCr.
const std::string kEmptyLine = "语法错误：有空行";
const std::string kBadQuote = "语法错误： 转义字符 \" 不能完成转义 或 引号字段结尾引号没有紧贴字段分隔符";
const std::string kBareCr = "语法错误： 行分隔用了回车 \\r。但未使用回车换行 \\r\\n ";
const std::string kUnclosed = "语法错误： 引号字段未闭合";

// Copies only the values and leaves out each row's header pointer, so a result can be compared
// with a table written in braces.
Table valuesOf(const Csv& csv) {
    Table t;
    for (const auto& row : csv.rows) t.push_back(row.values);
    return t;
}

// The caller owns the result. Its rows point at the header inside this object, so they are usable
// only as long as it lives.
Csv* parse(const std::string& text) {
    return new Csv(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

}  // namespace

TEST(Csv, ReadsAHeaderAndRecords) {
    const std::string text = "id,name,price\r\n1,black hole,100\r\n2,\"bomb, big\",250\r\n";
    std::unique_ptr<Csv> csv(parse(text));
    EXPECT_EQ(csv->error, "");
    // The header line is also kept as row 0, so three lines give three rows and the data starts at
    // index 1.
    ASSERT_EQ(csv->rows.size(), 3u);
    EXPECT_EQ(csv->header, (std::vector<std::string>{"id", "name", "price"}));
    EXPECT_EQ((*csv)[2].values[1], "bomb, big");
    // Addresses are compared here: the rows share the one header of their Csv and hold no copies.
    for (const auto& row : csv->rows) EXPECT_EQ(row.header, &csv->header);
}

// Every case: the text, the rows it yields and the error it stops with.
TEST(Csv, EdgeCases) {
    // Only finished records are kept: "a\r\nb\rc\r\n" fails inside its second record, which leaves
    // {"a"}. A quote is special only at the start of a field, so a"b stays as it is, while a
    // doubled quote inside a quoted field gives one. A bare LF is data within a field but counts
    // as an empty line at the start of a record.
    const struct {
        const char* what;
        std::string text;
        Table rows;
        std::string error;
    } cases[] = {
        {"no final CR LF", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}, ""},
        {"final CR LF adds no record", "a,b\r\n", {{"a", "b"}}, ""},
        {"comma and doubled quote inside quotes", "\"x,\"\"y\"\r\n", {{"x,\"y"}}, ""},
        {"two quotes are an empty field", "\"\",a", {{"", "a"}}, ""},
        {"record ending in a comma", "a,\r\nb", {{"a", ""}, {"b"}}, ""},
        {"text ending in a comma", "a,", {{"a", ""}}, ""},
        {"leading commas", ",,x", {{"", "", "x"}}, ""},
        {"bare LF inside a plain field", "a\nb,c", {{"a\nb", "c"}}, ""},
        {"quote inside a plain field", "a\"b", {{"a\"b"}}, ""},
        {"CR LF inside quotes", "\"l1\r\nl2\",z", {{"l1\r\nl2", "z"}}, ""},
        {"quoted field after a comma", "a,\"b\"\r\n", {{"a", "b"}}, ""},
        {"empty line", "a\r\n\r\nb", {{"a"}}, kEmptyLine},
        {"bare LF at line start", "a\r\n\nb", {{"a"}}, kEmptyLine},
        {"text after a closing quote", "a\r\n\"x\"y,z", {{"a"}}, kBadQuote},
        {"CR without LF", "a\r\nb\rc\r\n", {{"a"}}, kBareCr},
        {"CR at the very end drops the record", "a\r\nb\r", {{"a"}}, ""},
        {"unclosed quote", "a\r\n\"open,", {{"a"}}, kUnclosed},
        {"only an empty line", "\r\n", {}, kEmptyLine},
        {"UTF-8 passes through", "名字,价格\r\n炸弹,3", {{"名字", "价格"}, {"炸弹", "3"}}, ""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Csv> csv(parse(c.text));
        EXPECT_EQ(valuesOf(*csv), c.rows) << c.what;
        EXPECT_EQ(csv->error, c.error) << c.what;
        // The header equals the first row, and stays empty when the text fails before any record
        // is finished.
        EXPECT_EQ(csv->header, c.rows.empty() ? std::vector<std::string>{} : c.rows[0]) << c.what;
    }
}

TEST(Csv, BytesStopAtTheFirstZeroOrTheGivenLength) {
    const unsigned char bytes[] = {'a', ',', 'b', 0, 'c', 'd'};
    // The given length is 6, but the zero at index 3 ends the text, so c and d are not read. With
    // length 1, parsing stops after the a, before the comma.
    Csv zero(bytes, sizeof bytes);
    EXPECT_EQ(valuesOf(zero), (Table{{"a", "b"}}));
    Csv cut(bytes, 1);
    EXPECT_EQ(valuesOf(cut), (Table{{"a"}}));
    Csv none(nullptr, 0);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(none.header.empty());
}

TEST(Csv, RowPastTheEndThrowsItsMessage) {
    std::unique_ptr<Csv> csv(parse("a\r\nb"));
    EXPECT_EQ((*csv)[1].values[0], "b");
    // The thrown value is a plain C string, not a std::exception, so a handler has to catch const
    // char*. With two rows, index 2 is the first one past the end.
    try {
        (*csv)[2];
        FAIL() << "no exception";
    } catch (const char* message) {
        EXPECT_STREQ(message, "can't return this row (doesn't exist)");
    }
}

TEST(Csv, ParseAppendsAndKeepsTheFirstError) {
    // The length 7 is the five characters of "h1,h2" plus CR LF. The next call adds one row and
    // stops at the empty line; the last one has an unclosed quote, which neither adds a row nor
    // replaces the stored error.
    Csv csv(reinterpret_cast<const unsigned char*>("h1,h2\r\n"), 7);
    csv.Parse("x,y\r\n\r\n");
    csv.Parse("\"z");
    EXPECT_EQ(valuesOf(csv), (Table{{"h1", "h2"}, {"x", "y"}}));
    EXPECT_EQ(csv.error, kEmptyLine);
    EXPECT_EQ(csv.rows[1].header, &csv.header);
}

class CsvFile : public gftest::SaveFolderTest {};

TEST_F(CsvFile, PlainAndEncryptedTablesLoadByPath) {
    const std::string table = "k,v\r\nspeed,3\r\n";
    // Saving takes a path relative to the save folder, while Csv is given the full path built by
    // dir_.file().
    ASSERT_TRUE(saveBteaFile("data/table.csv", table, false));
    // ".bin" anywhere in the path means the encrypted container.
    ASSERT_TRUE(saveBteaFile("data/table.bin.csv", table, true));
    for (const char* name : {"data/table.csv", "data/table.bin.csv"}) {
        Csv csv(dir_.file(name));
        EXPECT_EQ(valuesOf(csv), (Table{{"k", "v"}, {"speed", "3"}})) << name;
    }
    // An encrypted table under a plain name is not decrypted, and a missing file leaves no rows.
    std::ifstream raw(dir_.file("data/table.bin.csv"), std::ios::binary);
    // The encrypted bytes are read unchanged and stored again without encryption, under a name
    // that lacks ".bin", so the loader takes them for plain text.
    std::string sealed((std::istreambuf_iterator<char>(raw)), {});
    ASSERT_TRUE(saveBteaFile("data/sealed.csv", sealed, false));
    Csv wrong(dir_.file("data/sealed.csv"));
    EXPECT_NE(valuesOf(wrong), (Table{{"k", "v"}, {"speed", "3"}}));
    Csv missing(dir_.file("data/none.csv"));
    EXPECT_TRUE(missing.rows.empty());
    EXPECT_EQ(missing.error, "");
}

TEST_F(CsvFile, LoadLeavesTheTextAloneWhenNothingIsRead) {
    Csv csv(reinterpret_cast<const unsigned char*>(""), 0);
    std::string text = "kept";
    csv.Load(dir_.file("absent.bin"), text);
    EXPECT_EQ(text, "kept");
}

TEST(CsvLog, EmptyTextAndDestructionAreLogged) {
    // A lambda without captures can still reach a static local. Since it outlives the test, it is
    // cleared first in case the test runs again in the same process.
    static std::vector<std::string> lines;
    lines.clear();
    auto previous = eng::setLogSink([](const char* line) { lines.emplace_back(line); });
    { Csv csv(reinterpret_cast<const unsigned char*>(""), 0); }
    // The Csv above lives in its own block, so its destructor has already logged by the time the
    // earlier sink is put back.
    eng::setLogSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"Csv::Load Parse file text is empty", "Csv delloc"}));
}
