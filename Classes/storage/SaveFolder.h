#pragma once
// The game save folder: owned by the service facade (ZEBManager), which sets it at game start to the
// engine's writable path. Storage only reads it, through this seam, so that it depends on nothing of
// the game. The lock below keeps a second process out of a save folder that one already uses.

#include <string>

namespace oak {

class SaveFolderSource {
public:
    // The folder, without a trailing "/"; empty before game start.
    virtual const std::string& getGameSaveFolder() const = 0;

protected:
    ~SaveFolderSource() = default;
};

// Registers the owner of the save folder (null to unregister). The source must outlive its use.
void setSaveFolderSource(const SaveFolderSource* source);

// The current save folder, empty when no source is registered or it has none yet.
const std::string& gameSaveFolder();

// An exclusive advisory lock (flock) on the file "save.lock" in a save folder, held until unlock()
// or destruction. The game takes its save folder's at start, before it reads anything there, and
// holds it for the run; the tools that write the account file hold it for the write. Taking it
// also checks that the folder takes writes: a small file is written there, synced and removed.
class SaveFolderLock {
public:
    static constexpr const char* kFileName = "save.lock";
    enum Result {
        kUnlocked,     // no lock() yet
        kLocked,       // held, and the folder takes writes
        kInUse,        // another process holds it; nothing was written
        kNotWritable,  // no folder there, or it cannot be written (read-only, full); held if it could be
    };

    SaveFolderLock() = default;
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    // Takes the lock on `folder` (made beforehand), giving up one held on another folder; again on
    // the folder it holds, only the write check runs again.
    Result lock(const std::string& folder);
    // Gives the lock up; result() is kUnlocked again.
    void unlock();
    bool held() const { return fd_ >= 0; }
    // The outcome of the last lock() (kUnlocked before any) and, unless it was kLocked, why: a
    // sentence naming the folder.
    Result result() const { return result_; }
    const std::string& problem() const { return problem_; }
    // The folder of the last lock(), "" before it.
    const std::string& folder() const { return folder_; }

private:
    Result fail(Result result, const std::string& why);

    int fd_ = -1;
    Result result_ = kUnlocked;
    std::string folder_;
    std::string problem_;
};

// The process's lock of its game save folder, kept until the process ends.
SaveFolderLock& gameSaveFolderLock();

}  // namespace oak
