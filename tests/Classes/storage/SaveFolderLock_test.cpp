// The save folder's lock: one holder at a time, and taking it tells a folder that takes writes
// from one that does not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "storage/SaveFolder.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"

using oak::SaveFolderLock;

TEST(SaveFolderLock, OneHolderAtATimeAndTheSecondLearnsWhichProcess) {
    gftest::TempDir dir;
    // A probe file left from an earlier run must not get in the way of the write check; the
    // listing at the end shows that it is gone as well.
    gftest::writeFile(dir.file("save.lock.probe"), "left by a crash");
    SaveFolderLock first, second;
    ASSERT_EQ(first.lock(dir.path()), SaveFolderLock::kLocked) << first.problem();
    EXPECT_TRUE(first.held());
    // Another open of the file is another holder, as another process would be.
    EXPECT_EQ(second.lock(dir.path() + "/"), SaveFolderLock::kInUse);
    EXPECT_FALSE(second.held());
    // The message names the folder without the trailing slash passed above. The process it gives
    // is this one, since both holders live in the test.
    EXPECT_EQ(second.problem(), "the save folder " + dir.path() + " is in use by another process (process " +
                                    std::to_string(::getpid()) + ")");
    // Locking again where it holds is only the write check again.
    EXPECT_EQ(first.lock(dir.path()), SaveFolderLock::kLocked);

    // Releasing swaps the roles: the second object can now take the lock, and the first is refused
    // like any newcomer.
    first.unlock();
    EXPECT_EQ(second.lock(dir.path()), SaveFolderLock::kLocked) << second.problem();
    EXPECT_EQ(first.lock(dir.path()), SaveFolderLock::kInUse);
    // The write check leaves nothing behind but the lock file.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"save.lock"});
}

TEST(SaveFolderLock, AFolderThatCannotBeWrittenIsSaidSo) {
    gftest::TempDir dir;
    gftest::writeFile(dir.file("file"), "x");
    struct Case {
        std::string folder;
        std::string problem;
    };
    // Both folders fail before a lock can be taken, so unlike the full and read-only folders below
    // they leave held() false.
    for (const Case& c : {Case{dir.file("file"), "the save folder " + dir.file("file") + " is not a folder"},
                          Case{dir.file("missing"), "the save folder " + dir.file("missing") +
                                                        " cannot be used: No such file or directory"}}) {
        SaveFolderLock lock;
        EXPECT_EQ(lock.lock(c.folder), SaveFolderLock::kNotWritable) << c.folder;
        EXPECT_EQ(lock.problem(), c.problem);
        EXPECT_FALSE(lock.held());
    }
}

TEST(SaveFolderLock, AFullFolderIsSaidSoAndTakesTheLockAgainOnceThereIsRoom) {
    gftest::ScratchMount disk(16);
    if (!disk.available()) GTEST_SKIP() << "no tmpfs can be mounted here";
    SaveFolderLock lock;
    ASSERT_EQ(lock.lock(disk.path()), SaveFolderLock::kLocked) << lock.problem();
    disk.fill();
    // The lock was taken while there was room, so this call only repeats the write check, and the
    // failure does not release it.
    EXPECT_EQ(lock.lock(disk.path()), SaveFolderLock::kNotWritable);
    EXPECT_EQ(lock.problem(),
              "cannot write into the save folder " + disk.path() + ": No space left on device");
    EXPECT_TRUE(lock.held());  // still keeps others out
    SaveFolderLock other;
    EXPECT_EQ(other.lock(disk.path()), SaveFolderLock::kInUse);
    disk.freeRoom();
    // The lock never changed hands in between, so a successful write check is all it takes to
    // return to kLocked.
    EXPECT_EQ(lock.lock(disk.path()), SaveFolderLock::kLocked) << lock.problem();
}

TEST(SaveFolderLock, AReadOnlyFolderIsSaidSoAndStillKeepsWritersOut) {
    gftest::ScratchMount disk(64);
    if (!disk.available()) GTEST_SKIP() << "no tmpfs can be mounted here";
    {
        // Creates the lock file while the folder still takes writes, as it could not be created
        // afterwards. Leaving the scope releases the lock, so the next object can take it.
        SaveFolderLock once;
        ASSERT_EQ(once.lock(disk.path()), SaveFolderLock::kLocked) << once.problem();
    }
    ASSERT_TRUE(disk.makeReadOnly());
    SaveFolderLock lock;
    EXPECT_EQ(lock.lock(disk.path()), SaveFolderLock::kNotWritable);
    EXPECT_EQ(lock.problem(), "cannot write into the save folder " + disk.path() + ": Read-only file system");
    // kNotWritable and a held lock can go together, so a caller has to look at the result of
    // lock() and not just at held() before it writes.
    EXPECT_TRUE(lock.held());
    SaveFolderLock other;
    EXPECT_EQ(other.lock(disk.path()), SaveFolderLock::kInUse);
}
