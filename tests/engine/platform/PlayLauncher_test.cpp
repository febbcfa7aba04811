/*
 * Starts the built glyphfall-play through a shell and judges it from outside: by its exit code, by
 * what it prints and by the files it leaves. Tests that look at both output streams go through one
 * helper, which merges them and hands back the wait status. Saves and screenshots are sent to a
 * temporary folder made by the test. The later tests swap the class archive or the start agent
 * through environment variables and expect the run to succeed either way.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace {

// Runs a command, returning its exit status and standard output (with standard error).
int run(const std::string& command, std::string& output) {
    // The redirection goes at the end, so in a command such as cd x && y it covers only y.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    // Reading to the end of the stream comes before pclose; a child that fills the pipe would
    // otherwise wait for a reader while pclose waits for the child.
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // This is the raw wait status, not the exit code: on Linux a child that exits with 2 gives 512
    // here, and WEXITSTATUS turns it back into 2. Zero still means a normal exit with code 0.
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

// Without a sound device (no audio driver forced, as the tests otherwise do) the start says so
// once, without the sound library's own lines, and logs no login without a player.
TEST(GlyphfallPlay, ANormalStartPrintsNothingAlarming) {
    gftest::TempDir dir;
    std::string output;
    int status = run("env -u SDL_AUDIODRIVER " + std::string(GLYPHFALL_BINARY_DIR) +
                         "/bin/glyphfall-play --headless --frames 5 --screenshots " + dir.file("shots") +
                         " --save-dir " + dir.file("save"),
                     output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("ALSA lib"), std::string::npos) << output;
    EXPECT_EQ(output.find("player '' logged in"), std::string::npos) << output;
    // A machine with a sound device need not print the line at all. When it is there, the second
    // search starts one character after the first hit, so it can only find a repeat.
    const size_t off = output.find("sound is off");
    if (off != std::string::npos) {
        EXPECT_EQ(output.find("sound is off", off + 1), std::string::npos) << output;
    }
}

TEST(GlyphfallPlay, RejectsABadOptionWithUsage) {
    std::string output;
    int status = run(std::string(GLYPHFALL_BINARY_DIR) + "/bin/glyphfall-play --frames zero", output);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("--frames wants a positive number, not 'zero'"), std::string::npos) << output;
    EXPECT_NE(output.find("usage: glyphfall-play"), std::string::npos) << output;
    // 2 is the code for a bad command line; folders that cannot be used give 1 in a test below.
    EXPECT_EQ(WEXITSTATUS(status), 2) << output;
}

TEST(GlyphfallPlay, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h", "--version"}) {
        std::string output;
        const std::string command = std::string(GLYPHFALL_BINARY_DIR) + "/bin/glyphfall-play " + option;
        // Standard error is thrown away here, unlike in the helper, so text sent to the wrong
        // stream leaves the output empty and fails the check.
        FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << option;
        // The third character tells the options apart: v in --version, h in --help, and the
        // closing zero of -h, which still lies inside the string.
        const char* expected = option[2] == 'v' ? "glyphfall-play " : "usage: glyphfall-play";
        EXPECT_EQ(output.rfind(expected, 0), 0u) << option << ": " << output;
        EXPECT_EQ(output.find("unknown"), std::string::npos) << option << ": " << output;
    }
}

// Relative folders are the working folder's, on every run: the settings of the first run are read
// back by the second, and the resources are found.
TEST(GlyphfallPlay, RelativeFoldersAreTakenFromTheWorkingFolder) {
    gftest::TempDir dir;
    // The path is worked out from the temporary folder because the shell changes to it before
    // starting the launcher.
    const std::string resources =
        std::filesystem::relative(std::string(GLYPHFALL_BINARY_DIR) + "/resources", dir.path()).string();
    for (int runNo = 1; runNo <= 2; ++runNo) {
        SCOPED_TRACE(runNo);
        std::string output;
        // The launcher is named after the cd, so GLYPHFALL_BINARY_DIR has to be an absolute path.
        int status = run("cd " + dir.path() + " && " + GLYPHFALL_BINARY_DIR +
                             "/bin/glyphfall-play --headless --frames 5 --save-dir save --screenshots shots"
                             " --resources " +
                             resources,
                         output);
        ASSERT_EQ(status, 0) << output;
        EXPECT_EQ(output.find("is damaged"), std::string::npos) << output;
        EXPECT_EQ(output.find("does not load"), std::string::npos) << output;
        EXPECT_EQ(output.find("no such file"), std::string::npos) << output;
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("save/UserDefault.json"))) << output;
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("shots/frame-00005.png"))) << output;
    }
}

TEST(GlyphfallPlay, AMissingResourceFolderOrAnUnusableScreenshotFolderIsAClearError) {
    gftest::TempDir dir;
    // A regular file cannot be a parent folder, so making plain-file/shots fails even for root,
    // whereas the permission bits below do not stop root.
    gftest::writeFile(dir.file("plain-file"), "x");
    std::filesystem::create_directory(dir.file("read-only"));
    std::filesystem::permissions(dir.file("read-only"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        std::string options, message;
    } cases[] = {
        {"--resources " + dir.file("no-such-folder"), "no resource folder at " + dir.file("no-such-folder")},
        {"--screenshots " + dir.file("plain-file/shots"), "cannot make the screenshot folder"},
        {"--screenshots " + dir.file("read-only"), "cannot write into the screenshot folder"},
    };
    for (const Case& c : cases) {
        if (::geteuid() == 0 && c.options.find("read-only") != std::string::npos)
            continue;  // root writes anyway
        std::string output;
        int status =
            run(std::string(GLYPHFALL_BINARY_DIR) + "/bin/glyphfall-play --headless --frames 5 --save-dir " +
                    dir.file("save") + " " + c.options,
                output);
        EXPECT_NE(status, 0) << c.options;
        EXPECT_NE(output.find("glyphfall-play: " + c.message), std::string::npos) << output;
        EXPECT_EQ(output.find("HOST: 5 frames"), std::string::npos) << output;
    }
    // Write permission comes back only after the loop that needs it gone, and before dir is
    // destroyed.
    std::filesystem::permissions(dir.file("read-only"), std::filesystem::perms::owner_all);
}

// The class-data archive the launcher script names, "" in a build that makes none.
std::string buildClassArchive() {
    const std::string script = gftest::readFile(std::string(GLYPHFALL_BINARY_DIR) + "/bin/glyphfall-play");
    // The leading newline ties the match to the start of a line. For a line archive="/a/b.jsa" the
    // key is ten characters long, so the value starts ten after the newline and ends before the
    // next quote.
    const std::string key = "\narchive=\"";
    const size_t at = script.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    return script.substr(from, script.find('"', from) - from);
}

// The build's class-data archive gives the launcher's classes; a missing, damaged or stale file
// in its place starts as without one (the classes from the jar), with nothing said about it.
TEST(GlyphfallPlay, TheClassArchiveIsUsedWhenValidAndAnyOtherFileStartsAsWithout) {
    const std::string archive = buildClassArchive();
    if (archive.empty()) GTEST_SKIP() << "this build makes no class-data archive";
    const std::string whole = gftest::readFile(archive);
    // The size has to exceed 65536, or the cut copy made from the first 65536 bytes would be the
    // whole archive.
    ASSERT_GT(whole.size(), 65536u) << archive;
    const std::string size = gftest::readFile(archive + ".size");
    ASSERT_EQ(size, std::to_string(whole.size()) + "\n");
    const std::string cut = whole.substr(0, 65536);
    gftest::TempDir dir;
    // The files are unfit for different reasons: junk.jsa has the right size but wrong content,
    // cut.jsa holds 65536 bytes beside the size of the whole, unsized.jsa is whole but has no size
    // file, and stale.jsa differs from copy.jsa only in its time.
    struct File {
        const char* name;
        std::string bytes, size;  // no size file when empty
        bool older;               // than the jar: made before the jar was built again
    } files[] = {
        {"copy.jsa", whole, size, false},
        {"empty.jsa", "", "0\n", false},
        {"junk.jsa", std::string(4096, 'j'), "4096\n", false},
        {"cut.jsa", cut, size, false},
        {"unsized.jsa", whole, "", false},
        {"stale.jsa", whole, size, true},
    };
    for (const File& f : files) {
        gftest::writeFile(dir.file(f.name), f.bytes);
        if (!f.size.empty()) gftest::writeFile(dir.file(f.name) + ".size", f.size);
        // The time is set after the write, which would otherwise replace it with the present one.
        if (f.older)
            std::filesystem::last_write_time(
                dir.file(f.name), std::filesystem::last_write_time(archive) - std::chrono::hours(24 * 365));
    }
    // No assignment leaves the choice to the launcher, which takes the build's own archive; an
    // assignment with nothing after the equals sign turns the archive off.
    struct Case {
        std::string environment;
        bool fromArchive;
    } cases[] = {
        {"", true},
        {"GLYPHFALL_CLASS_ARCHIVE=" + dir.file("copy.jsa"), true},
        {"GLYPHFALL_CLASS_ARCHIVE=", false},
        {"GLYPHFALL_CLASS_ARCHIVE=" + dir.file("missing.jsa"), false},
        {"GLYPHFALL_CLASS_ARCHIVE=" + dir.file("empty.jsa"), false},
        {"GLYPHFALL_CLASS_ARCHIVE=" + dir.file("junk.jsa"), false},
        {"GLYPHFALL_CLASS_ARCHIVE=" + dir.file("cut.jsa"), false},
        {"GLYPHFALL_CLASS_ARCHIVE=" + dir.file("unsized.jsa"), false},
        {"GLYPHFALL_CLASS_ARCHIVE=" + dir.file("stale.jsa"), false},
    };
    const std::string loaded = "com.quorvane.desktop.DesktopLauncher source: ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        std::filesystem::remove_all(dir.file("save"));
        std::string output;
        // The JVM reads JAVA_TOOL_OPTIONS by itself, so class loading is logged without any help
        // from the launcher script.
        const int status =
            run("env " + c.environment + " JAVA_TOOL_OPTIONS=-Xlog:class+load " + GLYPHFALL_BINARY_DIR +
                    "/bin/glyphfall-play --headless --frames 1 --save-dir " + dir.file("save") +
                    " --screenshots " + dir.file("shots"),
                output);
        ASSERT_EQ(status, 0) << output;
        EXPECT_NE(output.find("HOST: 1 frames"), std::string::npos) << output;
        const size_t at = output.find(loaded);
        ASSERT_NE(at, std::string::npos) << output;
        // The log names where a class came from right after "source: ", and "shared objects file",
        // 19 characters long, is what the JVM writes for a class out of the archive.
        EXPECT_EQ(output.compare(at + loaded.size(), 19, "shared objects file") == 0, c.fromArchive)
            << output.substr(at, 200);
        // What the run said besides the class list.
        std::string said;
        // Class lines are left out because names of loaded classes, such as java.lang.Error, hold
        // the very words searched for below.
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.find("][info][class,load]") == std::string::npos) said += line + "\n";
        // Dropping the first letter lets one word match both Error and error.
        for (const char* word : {"cds", "rror", "arning", "archive"})
            EXPECT_EQ(said.find(word), std::string::npos) << word << " in:\n" << said;
    }
}

// Headless, the library starts the display while the JVM boots (an agent's thread): runs that end
// before the view opens end with their own codes and messages, the start joined, never a crash.
TEST(GlyphfallPlay, RunsThatEndBeforeTheViewOpensEndCleanlyBesideTheDisplayStart) {
    gftest::TempDir dir;
    gftest::writeFile(dir.file("plain-file"), "x");
    struct Case {
        std::string options, message;
        int code;
    } cases[] = {
        {"--headless --frames zero", "--frames wants a positive number", 2},
        {"--headless --resources " + dir.file("no-such-folder"), "no resource folder at", 1},
        {"--headless --language xx", "unknown language 'xx'", 2},
        {"--headless --screenshots " + dir.file("plain-file/shots"), "cannot make the screenshot folder", 1},
        {"--headless --version", "glyphfall-play ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::string output;
        const int status = run(std::string(GLYPHFALL_BINARY_DIR) + "/bin/glyphfall-play --save-dir " +
                                   dir.file("save") + " " + c.options,
                               output);
        // A crash can show in two ways: the launcher has replaced the shell and the status reports
        // a signal, or the shell stays and exits with 128 plus the signal number, 139 for a
        // segmentation fault. This check and the exact code after it cover both.
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        // The JVM's crash report speaks of a fatal error, and the C++ runtime prints "terminate
        // called" when, for instance, a std::thread is destroyed before it is joined.
        EXPECT_EQ(output.find("fatal error"), std::string::npos) << output;
        EXPECT_EQ(output.find("terminate"), std::string::npos) << output;
    }
}

// A start agent that is not whole is not named to the JVM: the run starts as without one.
TEST(GlyphfallPlay, AStartAgentCutShortOrWithoutItsSizeStartsAsWithout) {
    const std::string agent = std::string(GLYPHFALL_BINARY_DIR) + "/lib/libglyphfall-start.so";
    const std::string whole = gftest::readFile(agent);
    ASSERT_GT(whole.size(), 4096u);
    const std::string size = gftest::readFile(agent + ".size");
    ASSERT_EQ(size, std::to_string(whole.size()) + "\n");
    gftest::TempDir dir;
    gftest::writeFile(dir.file("cut.so"), whole.substr(0, 4096));
    // The size file states the whole length beside only 4096 bytes, so comparing sizes is enough
    // to tell that the agent is cut.
    gftest::writeFile(dir.file("cut.so.size"), size);
    gftest::writeFile(dir.file("unsized.so"), whole);
    for (const std::string& named :
         {agent, std::string(), dir.file("missing.so"), dir.file("cut.so"), dir.file("unsized.so")}) {
        SCOPED_TRACE(named);
        std::filesystem::remove_all(dir.file("save"));
        std::string output;
        const int status = run("env GLYPHFALL_START_AGENT=" + named + " " + GLYPHFALL_BINARY_DIR +
                                   "/bin/glyphfall-play --headless --frames 1 --save-dir " +
                                   dir.file("save") + " --screenshots " + dir.file("shots"),
                               output);
        ASSERT_EQ(status, 0) << output;
        EXPECT_NE(output.find("HOST: 1 frames"), std::string::npos) << output;
        for (const char* word : {"agent", "rror", "arning"})
            EXPECT_EQ(output.find(word), std::string::npos) << word << " in:\n" << output;
    }
}

}  // namespace
