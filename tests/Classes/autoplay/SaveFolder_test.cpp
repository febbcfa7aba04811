// The launcher and its save folder: a folder another process holds is refused before anything in
// it is read or written, and a folder that cannot be written ends a headless run with its own exit
// code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "PlaySupport.h"
#include "storage/SaveFolder.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"

namespace {

#define SKIP_WITHOUT_LAUNCHER() \
    if (!gftest::launcherUsable()) GTEST_SKIP() << "a JVM cannot load the sanitizer build of the library"

std::set<std::string> names(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        out.insert(std::filesystem::relative(entry.path(), folder).string());
    return out;
}

TEST(SaveFolder, ASecondProcessIsRefusedBeforeItReadsOrWritesAnything) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    const std::string save = dir.file("save");
    std::filesystem::create_directories(save);
    oak::SaveFolderLock holder;  // this test is the first process
    ASSERT_EQ(holder.lock(save), oak::SaveFolderLock::kLocked) << holder.problem();

    auto run = gftest::play("--frames 5 --save-dir " + save);
    EXPECT_EQ(run.status, 6) << run.output;
    EXPECT_TRUE(run.says("glyphfall-play: the save folder " + save +
                         " is in use by another process (process " + std::to_string(::getpid()) + ")"))
        << run.output;
    EXPECT_FALSE(run.says("ACCOUNT:")) << run.output;
    EXPECT_EQ(names(save), std::set<std::string>{"save.lock"});

    holder.unlock();
    auto after = gftest::play("--frames 5 --save-dir " + save);
    EXPECT_EQ(after.status, 0) << after.output;
    EXPECT_TRUE(names(save).count("var/.nomedia"));
}

// Headless, a save folder that cannot be written stops the run at once: exit 7 and why.
TEST(SaveFolder, AFolderThatCannotBeWrittenEndsAHeadlessRun) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    gftest::writeFile(dir.file("file"), "not a folder");
    gftest::ScratchMount full(16), readOnly(64);
    struct Case {
        std::string folder;
        std::string why;
        bool available;
    };
    const Case cases[] = {
        {dir.file("file"), "the save folder " + dir.file("file") + " is not a folder", true},
        {full.path(), "cannot write into the save folder " + full.path() + ": No space left on device",
         full.available()},
        {readOnly.path(), "cannot write into the save folder " + readOnly.path() + ": Read-only file system",
         readOnly.available() && readOnly.makeReadOnly()},
    };
    full.fill();
    for (const Case& c : cases) {
        if (!c.available) continue;  // no tmpfs can be mounted here
        auto run = gftest::play("--frames 5 --save-dir " + c.folder);
        EXPECT_EQ(run.status, 7) << run.output;
        EXPECT_TRUE(run.says("glyphfall-play: " + c.why + "; no progress could be kept")) << run.output;
        EXPECT_FALSE(run.says("HOST: 5 frames")) << run.output;
    }
    EXPECT_EQ(gftest::readFile(dir.file("file")), "not a folder");
}

// Saves that fail in play (here the account file cannot be replaced: a folder holds its name) are
// shown once, and the run's exit code says that its progress was not kept.
TEST(SaveFolder, ARunWhoseSavesFailSaysSoOnceAndInItsExitCode) {
    SKIP_WITHOUT_LAUNCHER();
    gftest::TempDir dir;
    std::filesystem::create_directories(dir.file("save/zebplayerinfo.data"));
    auto run = gftest::play("--autoplay --battles 1 --skill novice --seed 5 --size 180x320 --resources " +
                            gftest::quickResources(dir.file("res")) + " --save-dir " + dir.file("save"));
    EXPECT_EQ(run.status, 7) << run.output;
    EXPECT_TRUE(run.says("glyphfall-play: the progress of this run was not kept in " + dir.file("save")))
        << run.output;
    const std::string notice = "NOTICE: Progress not saved: it will be tried again at the next save";
    const size_t first = run.output.find(notice);
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(notice, first + 1), std::string::npos) << run.output;
    EXPECT_EQ(gftest::figure(run.summary(), "battles", "battles"), 1) << run.output;
}

}  // namespace
