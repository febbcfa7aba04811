/*
 * Replaces a file by building the new content beside it and renaming it into place, so a reader
 * sees either the old bytes or the new ones. The order carries the guarantee: write, fsync and
 * close the temporary file, then rename it, then fsync the folder. Each failure before the rename
 * completes goes through fail, which logs and fills the caller's error. The cleanup half
 * recognises leftovers by their name alone, so uniqueSuffix and isAtomicTemporaryName must agree
 * on the format.
 */
#include "engine/base/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX, not in <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "engine/base/Log.h"

namespace eng {

namespace {

constexpr const char* kTempMark = ".gftmp.";
constexpr time_t kStaleAfterSeconds = 3600;

// Shared by all threads; its low 16 bits end each temporary name, so calls close together differ
// even if their random parts match.
std::atomic<unsigned> callCounter{0};

// The folder whose entry the rename changes: "save.dat" gives ".", "/save.dat" gives "/",
// "data/save.dat" gives "data".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string uniqueSuffix() {
    // One generator per thread, because a shared one would need a lock.
    static thread_local std::mt19937_64 rng{std::random_device{}() ^
                                            (static_cast<uint64_t>(::getpid()) << 32)};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld.%08x%04x", static_cast<long>(::getpid()),
                  static_cast<unsigned>(rng()), callCounter++ & 0xffffu);
    return buf;
}

// write may take fewer bytes than asked, so this loops until n is 0. On false, errno holds the
// cause.
bool writeAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Zero bytes written sets no errno, and retrying could loop forever, so it is turned into
        // an I/O error.
        if (w == 0) {
            errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Takes the error number as an argument, because cleanup calls such as unlink may overwrite errno
// first. Returns false so callers can return its result directly.
bool fail(const std::string& path, const std::string& what, int err, std::string* error) {
    std::string reason = what + ": " + std::strerror(err);
    log("FILE: %s: %s; previous content kept", path.c_str(), reason.c_str());
    if (error) *error = reason;
    return false;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, size_t length, std::string* error) {
    if (path.empty() || path.back() == '/') return fail(path, "not a file name", EINVAL, error);
    if (length > 0 && data == nullptr) return fail(path, "no data", EINVAL, error);

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = path + kTempMark + uniqueSuffix();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name collision is worth another attempt; other errors would just repeat. After
        // eight collisions errno is still EEXIST and gets reported.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(path, "cannot create a temporary file", errno, error);

    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), length);
    int err = errno;
    // The data must reach the disk before the rename does, or a crash could leave the new name on
    // incomplete content.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // close can report a delayed write error. It is always called, to free the descriptor, but an
    // earlier error keeps precedence.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(path, "cannot write", err, error);
    }
    // A folder (or a link to one) at the target would take the file inside it: refuse.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        ::unlink(temp.c_str());
        return fail(path, "a folder is in the way", EISDIR, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return fail(path, "cannot replace", err, error);
    }
    // Make the rename durable. A failure here is not fatal: the content is in place.
    int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool isAtomicTemporaryName(const std::string& fileName) {
    // The last mark counts, since the target's own name may contain one. A mark at position 0 is
    // refused because no target name precedes it.
    size_t mark = fileName.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) return false;
    std::string rest = fileName.substr(mark + std::strlen(kTempMark));
    size_t dot = rest.find('.');
    // Needs text on both sides of the dot: "123.0a" passes on to the digit checks, while ".0a" and
    // "123." do not.
    if (dot == std::string::npos || dot == 0 || dot + 1 >= rest.size()) return false;
    for (size_t i = 0; i < dot; ++i)
        if (rest[i] < '0' || rest[i] > '9') return false;
    for (size_t i = dot + 1; i < rest.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(rest[i]))) return false;
    return true;
}

int removeStaleTemporaryFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    int removed = 0;
    time_t now = std::time(nullptr);
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (!isAtomicTemporaryName(name)) continue;
        std::string full = base + name;
        struct stat st;
        if (::lstat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        size_t mark = name.rfind(kTempMark) + std::strlen(kTempMark);
        long pid = std::strtol(name.c_str() + mark, nullptr, 10);
        // Signal 0 delivers nothing and only tests whether the process exists. ESRCH alone proves
        // it gone; EPERM means it runs under another user. Zero and negative ids address process
        // groups, so they never reach kill.
        bool writerGone = pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        // Age also decides, because a dead writer's process id may since have been given to
        // another program.
        bool old = now - st.st_mtime > kStaleAfterSeconds;
        if ((writerGone || old) && ::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    if (removed > 0) log("FILE: removed %d temporary file(s) left in %s", removed, folder.c_str());
    return removed;
}

}  // namespace eng
