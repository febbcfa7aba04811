/*
 * Exercises whole-file replacement in real temporary folders: new content, failures, symbolic
 * links, two processes saving at once, and files left by writers that are gone. The tests look at
 * the folder as well as at the return value, because a save must also leave no temporary file
 * behind. Child processes are forked and report back only through their exit status.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/AtomicFile.h"
#include "engine/core/core.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Looks at the folder's direct entries only, and directory_iterator throws if the folder does not
// exist.
int countTemporaryFiles(const std::string& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (eng::isAtomicTemporaryName(e.path().filename().string())) ++n;
    return n;
}

// A pid that no process has: a child's, after it has been reaped.
pid_t deadPid() {
    // A child that has exited but has not been waited for still holds its pid, hence the wait
    // before returning. The system may hand the number out again later, so use it soon.
    pid_t pid = ::fork();
    // _exit skips exit handlers and stream flushing, so the child does not repeat output buffered
    // by the parent.
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace

TEST(AtomicFileTest, ReplacesWholeOrKeepsTheOldContent) {
    gftest::TempDir dir;
    const std::string path = dir.file("save.bin");
    ASSERT_TRUE(eng::writeFileAtomically(path, std::string("first")));
    ASSERT_TRUE(eng::writeFileAtomically(path, std::string("second, longer")));
    EXPECT_EQ(gftest::readFile(path), "second, longer");
    // Null data with size 0 is a valid write and leaves an empty file.
    EXPECT_TRUE(eng::writeFileAtomically(path, nullptr, 0));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(countTemporaryFiles(dir.path()), 0);

    // Failures say why and leave nothing behind.
    std::string error;
    EXPECT_FALSE(eng::writeFileAtomically(dir.file("missing/save.bin"), std::string("x"), &error));
    EXPECT_NE(error.find("temporary"), std::string::npos) << error;
    fs::create_directory(dir.file("folder"));
    // The target is a folder here, which a file cannot replace; it has to survive the attempt.
    EXPECT_FALSE(eng::writeFileAtomically(dir.file("folder"), std::string("x"), &error));
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
    EXPECT_EQ(countTemporaryFiles(dir.path()), 0);
}

TEST(AtomicFileTest, ALinkPlantedInTheFolderNeverTakesTheWriteOutside) {
    gftest::TempDir dir, outside;
    const std::string victim = outside.file("victim.txt");
    gftest::writeFile(victim, "precious");
    const std::string path = dir.file("UserDefault.json");
    // At the target, and at the temporary name the settings store once used.
    fs::create_symlink(victim, path);
    // Opening either name for writing would follow the link into the other folder. The save must
    // instead put a regular file in place of the link at the target.
    fs::create_symlink(victim, path + ".tmp");
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeStringToFile("{}", path));
    EXPECT_EQ(gftest::readFile(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(gftest::readFile(path), "{}");
}

TEST(AtomicFileTest, TwoProcessesSavingInOneFolderLoseNoSave) {
    gftest::TempDir dir;
    const std::string path = dir.file("UserDefault.json");
    // Different letters and lengths make a mixed or cut file unequal to both contents.
    const std::string contents[2] = {std::string(64 * 1024, 'a'), std::string(48 * 1024, 'b')};
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            int failures = 0;
            for (int i = 0; i < 200; ++i)
                if (!eng::FileUtils::getInstance()->writeStringToFile(contents[c], path)) ++failures;
            ::_exit(failures > 0 ? 1 : 0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        // Both children must have ended before the file and folder are inspected, or a save could
        // still be under way.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save was lost";
    }
    std::string final = gftest::readFile(path);
    EXPECT_TRUE(final == contents[0] || final == contents[1]) << final.size();
    EXPECT_EQ(countTemporaryFiles(dir.path()), 0);
}

TEST(AtomicFileTest, TemporaryFilesOfGoneWritersAreRemoved) {
    gftest::TempDir dir;
    const std::string dead = "UserDefault.json.gftmp." + std::to_string(deadPid()) + ".0badf00d0001";
    const std::string live = "save.bin.gftmp." + std::to_string(::getpid()) + ".0badf00d0002";
    const std::string liveButOld = "save.bin.gftmp." + std::to_string(::getpid()) + ".0badf00d0003";
    for (const std::string& name :
         {dead, live, liveButOld, std::string("save.bin"), std::string("notes.gftmp.x")})
        gftest::writeFile(dir.file(name), "data");
    // Sets access and modification time two hours back, so this file counts as stale although its
    // pid is that of the running test.
    struct timeval old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimes(dir.file(liveButOld).c_str(), old), 0);

    // The two are the file of the dead pid and the old one. The name notes.gftmp.x contains the
    // marker but no pid, so it is left alone.
    EXPECT_EQ(eng::removeStaleTemporaryFiles(dir.path()), 2);
    EXPECT_FALSE(fs::exists(dir.file(dead)));
    EXPECT_FALSE(fs::exists(dir.file(liveButOld)));
    EXPECT_TRUE(fs::exists(dir.file(live)));  // still being written
    EXPECT_TRUE(fs::exists(dir.file("save.bin")));
    EXPECT_TRUE(fs::exists(dir.file("notes.gftmp.x")));
    EXPECT_EQ(eng::removeStaleTemporaryFiles(dir.file("no-such-folder")), 0);
}
