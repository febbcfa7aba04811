#include "storage/SaveFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace oak {

namespace {
const SaveFolderSource* source = nullptr;
}

void setSaveFolderSource(const SaveFolderSource* s) {
    source = s;
}

const std::string& gameSaveFolder() {
    static const std::string none;
    return source ? source->getGameSaveFolder() : none;
}

}  // namespace oak

// ---- The save folder's lock

namespace oak {

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// The process id the holder wrote into the lock file, "" when there is none.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return "";
    std::string id;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) id += text[i];
    return id;
}

// Writes `bytes` into a new file of `folder`, syncs and removes it: false with errno when the
// folder does not take them (read-only, full, over its quota). Only the lock's holder calls it, so
// one left by a crash is its own to remove.
bool takesWrites(const std::string& folder, const std::string& bytes) {
    const std::string probe = folder + "/" + SaveFolderLock::kFileName + ".probe";
    ::unlink(probe.c_str());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    errno = error;
    return written;
}

}  // namespace

SaveFolderLock::~SaveFolderLock() {
    unlock();
}

void SaveFolderLock::unlock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor of the open file releases the flock
    fd_ = -1;
    result_ = kUnlocked;
    problem_.clear();
}

SaveFolderLock::Result SaveFolderLock::fail(Result result, const std::string& why) {
    result_ = result;
    problem_ = why;
    return result;
}

SaveFolderLock::Result SaveFolderLock::lock(const std::string& folder) {
    std::string dir = folder;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (held() && dir != folder_) unlock();
    folder_ = dir;

    struct stat st;
    if (::stat(dir.c_str(), &st) != 0)
        return fail(kNotWritable, "the save folder " + dir + " cannot be used: " + reason(errno));
    if (!S_ISDIR(st.st_mode)) return fail(kNotWritable, "the save folder " + dir + " is not a folder");

    if (!held()) {
        const std::string path = dir + "/" + kFileName;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        const int openError = fd < 0 ? errno : 0;
        // A read-only folder may still hold the file: locking it keeps writers out all the same.
        if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return fail(kNotWritable, "cannot write into the save folder " + dir + ": " + reason(openError));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            const std::string holder = holderOf(fd);
            ::close(fd);
            if (error == EWOULDBLOCK)
                return fail(kInUse, "the save folder " + dir + " is in use by another process" +
                                        (holder.empty() ? std::string() : " (process " + holder + ")"));
            return fail(kNotWritable, "cannot lock the save folder " + dir + ": " + reason(error));
        }
        fd_ = fd;
        if (openError != 0)
            return fail(kNotWritable, "cannot write into the save folder " + dir + ": " + reason(openError));
        // Who holds it, for the message of a second process. Same width every time, so the
        // file never grows past its first block.
        char id[24];
        const int n = std::snprintf(id, sizeof id, "%-20d\n", static_cast<int>(::getpid()));
        if (::pwrite(fd, id, static_cast<size_t>(n), 0) != n)
            return fail(kNotWritable, "cannot write into the save folder " + dir + ": " + reason(errno));
    }
    if (!takesWrites(dir, std::string(512, '\n')))
        return fail(kNotWritable, "cannot write into the save folder " + dir + ": " + reason(errno));
    result_ = kLocked;
    problem_.clear();
    return kLocked;
}

SaveFolderLock& gameSaveFolderLock() {
    static SaveFolderLock* lock = new SaveFolderLock();  // held until the process ends
    return *lock;
}

}  // namespace oak
