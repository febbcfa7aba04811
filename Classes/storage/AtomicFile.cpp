/*
 * Fills a uniquely named temporary file and renames it over the target only when the write, the
 * fsync and the close have all succeeded, so the target name never points at bytes that are not
 * yet on disk. The folder is synced last. Failures up to the rename end in one place that removes
 * the temporary file and logs the saved error.
 */
#include "storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace oak {

namespace {

// Atomic so that threads of one process get different temporary names; the process id in the name
// separates processes.
std::atomic<unsigned> tempCounter{0};

bool writeAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        // write may take fewer bytes than asked, so the loop continues where it stopped; an
        // interrupted call that wrote nothing is repeated.
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Makes the rename itself durable. Failure here is not fatal: the content is already in place.
void syncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, size_t length) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(tempCounter++);
        // 0666 less the umask, like a file made by fopen.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another try with the next counter value.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        eng::log("STORAGE: %s: cannot create a temporary file: %s", path.c_str(), std::strerror(errno));
        return false;
    }

    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), length) && ::fsync(fd) == 0;
    // Saved at once because close and unlink may change errno before the log line uses it.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        eng::log("STORAGE: %s: write failed, previous content kept: %s", path.c_str(), std::strerror(err));
        return false;
    }
    syncFolderOf(path);
    return true;
}

}  // namespace oak
