#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

// Runs a command, returning its exit status and standard output (with standard error).
int run(const std::string& command, std::string& output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    return pclose(pipe);
}

// The README's play command on this build: the Java launcher loads libglyphfall, runs headless
// for a fixed number of frames and writes its screenshots.
TEST(GlyphfallPlay, RunsHeadlessAndWritesScreenshots) {
    gftest::TempDir dir;
    std::string output;
    int status = run(
        std::string(GLYPHFALL_BINARY_DIR) + "/bin/glyphfall-play --headless --frames 30 --size 180x320" +
            " --screenshot-every 15 --screenshots " + dir.file("shots") + " --save-dir " + dir.file("save"),
        output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("HOST: 30 frames"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("shots/frame-00015.png"))) << output;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("shots/frame-00030.png"))) << output;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("save")));
}

TEST(GlyphfallPlay, RejectsABadOptionWithUsage) {
    std::string output;
    int status = run(std::string(GLYPHFALL_BINARY_DIR) + "/bin/glyphfall-play --frames zero", output);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("--frames wants a positive number, not 'zero'"), std::string::npos) << output;
    EXPECT_NE(output.find("usage: glyphfall-play"), std::string::npos) << output;
    EXPECT_EQ(WEXITSTATUS(status), 2) << output;
}

TEST(GlyphfallPlay, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h", "--version"}) {
        std::string output;
        const std::string command = std::string(GLYPHFALL_BINARY_DIR) + "/bin/glyphfall-play " + option;
        FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << option;
        const char* expected = option[2] == 'v' ? "glyphfall-play " : "usage: glyphfall-play";
        EXPECT_EQ(output.rfind(expected, 0), 0u) << option << ": " << output;
        EXPECT_EQ(output.find("unknown"), std::string::npos) << option << ": " << output;
    }
}

}  // namespace
