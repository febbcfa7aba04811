// Every command-line tool follows one convention: help and version on standard output with exit 0,
// usage errors on standard error with exit 2, a full standard output is a failure.
#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "tools/ToolRun.h"

namespace {

const char* const kTools[] = {"gf-datafile", "gf-movieclip", "gf-gesture-sheet"};

}  // namespace

TEST(ToolConventions, HelpAndVersionGoToStandardOutput) {
    for (const std::string tool : kTools) {
        for (const char* option : {"--help", "-h"}) {
            const tooltest::Run r = tooltest::run("$BIN/" + tool + " " + option);
            EXPECT_EQ(r.code, 0) << tool << option << r.err;
            EXPECT_NE(r.out.find("Usage: " + tool), std::string::npos) << tool << ": " << r.out;
            EXPECT_NE(r.out.find("Exit codes: 0 done"), std::string::npos) << tool << ": " << r.out;
            EXPECT_EQ(r.err, "");
        }
        const tooltest::Run v = tooltest::run("$BIN/" + tool + " --version");
        EXPECT_EQ(v.code, 0);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // output begins with the tool's name and a space.
        EXPECT_EQ(v.out.rfind(tool + " ", 0), 0u) << v.out;
        EXPECT_EQ(v.out.back(), '\n');
        // Even help that cannot be written is a failure.
        EXPECT_NE(tooltest::run("$BIN/" + tool + " --help >/dev/full").code, 0) << tool;
    }
}

TEST(ToolConventions, UsageErrorsExitTwoWithAHint) {
    // Each line is wrong in one way, such as a missing command, operand or value, or a number of
    // the wrong form or range. The test creates none of the named files, so exit code 2 also shows
    // that the arguments are refused before a missing input is reported.
    const std::string cases[] = {
        "gf-datafile",
        "gf-datafile --frobnicate check x",
        "gf-datafile encrypt onlyone",
        "gf-movieclip",
        "gf-movieclip dump",
        "gf-movieclip build in.json",  // no -o
        "gf-movieclip build in.json -o out --version abc",
        "gf-movieclip build in.json -o out --version 2x",
        "gf-movieclip build in.json -o out --version 0x10",
        "gf-movieclip build in.json -o out --version 70000",
        "gf-movieclip render a.ani --clip walk -o d --frames -1",
        "gf-movieclip render a.ani --clip walk -o d --frames 0",
        "gf-movieclip render a.ani --clip walk -o d --size 32",
        "gf-movieclip render a.ani --clip walk -o d --size 32x32x",
        "gf-gesture-sheet",
        "gf-gesture-sheet --sheet a.png --export-json b.json",
        "gf-gesture-sheet --sheet",
    };
    for (const std::string& c : cases) {
        const tooltest::Run r = tooltest::run("$BIN/" + c);
        EXPECT_EQ(r.code, 2) << c << ": " << r.err;
        EXPECT_EQ(r.out, "") << c;
        EXPECT_FALSE(r.err.empty()) << c;
    }
}

TEST(ToolConventions, GestureSheetWritesWholeOrKeepsTheOldFile) {
    gftest::TempDir dir;
    tooltest::Run r = tooltest::run("$BIN/gf-gesture-sheet --export-json -");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("{\"yUp\": true", 0), 0u);
    EXPECT_EQ(r.out.back(), '\n');
    r = tooltest::run("$BIN/gf-gesture-sheet --sheet -");
    ASSERT_EQ(r.code, 0) << r.err;
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(r.out.substr(1, 3), "PNG");

    // Every write to /dev/full fails for lack of space. This inner redirection wins over the one
    // run() puts around the command, so the message still reaches r.err.
    r = tooltest::run("$BIN/gf-gesture-sheet --export-json - >/dev/full");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("standard output"), std::string::npos) << r.err;

    // A write that fails part-way (a 1 KiB file-size limit) keeps the old file and says so.
    for (const char* option : {"--export-json", "--sheet"}) {
        // Written anew for each option, so that both start from the same old file.
        gftest::writeFile(dir.file("old"), "old content");
        // An ignored signal stays ignored in the programs the shell starts, so the tool sees a
        // failed write instead of being killed. The limit ends with this run's own shell.
        r = tooltest::run("trap '' XFSZ; ulimit -f 1; $BIN/gf-gesture-sheet " + std::string(option) + " " +
                          dir.file("old"));
        EXPECT_EQ(r.code, 1) << option;
        EXPECT_NE(r.err.find("not written"), std::string::npos) << option << ": " << r.err;
        EXPECT_EQ(gftest::readFile(dir.file("old")), "old content") << option;
    }
}
