/*
 * Resolves resource names to full paths, reads whole files under a size limit, and writes, removes
 * and renames files. A read goes through fullPathForFilename (cache, search paths, resource root)
 * and then readAll, which works without holding the lock. One mutex guards the paths and the
 * cache; the read limit is atomic and needs none. A cached path is returned without another look
 * at the disk, so changes to the searched folders, and writes, removals and renames made here,
 * empty the cache.
 */
#include "engine/core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"

namespace eng {

namespace {

bool isRegularFile(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file counts, while folders and devices
    // do not.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void refuseLarge(const std::string& path, unsigned long long size, size_t limit) {
    log("FILES: %s: %llu bytes%s, beyond the limit of %zu for reading a whole file (%s); not read",
        path.c_str(), size, size > limit ? "" : " or more", limit, FileUtils::kMaxReadSizeVariable);
}

// The whole file, never more than `limit` bytes: the size is checked before anything is allocated,
// and the reading stops past it (a file that grows, or one that is not a plain file).
bool readAll(const std::string& path, std::string& out, size_t limit) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st;
    // The reported size serves as an early check and a reservation hint. A size of 0 still goes on
    // to the loop, since special files can report 0 and yet have content.
    if (::fstat(fileno(f), &st) == 0 && st.st_size > 0) {
        if (static_cast<unsigned long long>(st.st_size) > limit) {
            refuseLarge(path, static_cast<unsigned long long>(st.st_size), limit);
            std::fclose(f);
            return false;
        }
        out.reserve(static_cast<size_t>(st.st_size));
    }
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // out never holds more than limit bytes, so the subtraction cannot wrap. With a limit of
        // 100000 and 65536 bytes held, 34464 remain, and a chunk of 40000 is refused.
        if (n > limit - out.size()) {
            refuseLarge(path, out.size() + n, limit);
            std::fclose(f);
            out = std::string();
            return false;
        }
        out.append(buf, n);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before the file is closed.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) out = std::string();
    return ok;
}

size_t maxReadSizeFromEnvironment() {
    const char* text = std::getenv(FileUtils::kMaxReadSizeVariable);
    if (!text || !*text) return FileUtils::kDefaultMaxReadSize;
    char* end = nullptr;
    // strtoull reports overflow through errno and does not clear it on success, so an old value
    // would look like a failure.
    errno = 0;
    const unsigned long long mb = std::strtoull(text, &end, 10);
    // Trailing text such as "64MB" is refused. The minus sign needs its own test because strtoull
    // accepts it and wraps the number. The upper bound keeps the shift below from overflowing;
    // "32" becomes 33554432 bytes.
    if (errno != 0 || *end != '\0' || mb == 0 || mb > (SIZE_MAX >> 20) || text[0] == '-') {
        log("FILES: %s=\"%s\" is not a number of megabytes; %zu MB it is", FileUtils::kMaxReadSizeVariable,
            text, FileUtils::kDefaultMaxReadSize >> 20);
        return FileUtils::kDefaultMaxReadSize;
    }
    return static_cast<size_t>(mb) << 20;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // Made on first use and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static FileUtils* utils = new FileUtils();
    return utils;
}

FileUtils::FileUtils() {
    resetState();
}

void FileUtils::reset() {
    getInstance()->resetState();
}

void FileUtils::resetState() {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    resourceRoot_.clear();
    // The environment is read again on each reset, so changed variables take effect here.
    writablePath_ = defaultWritablePath();
    cache_.clear();
    maxReadSize_ = maxReadSizeFromEnvironment();
}

void FileUtils::setMaxReadSize(size_t bytes) {
    maxReadSize_ = bytes;
}

size_t FileUtils::getMaxReadSize() const {
    return maxReadSize_;
}

std::string FileUtils::asFolder(std::string path) {
    // An empty path stays empty; with a slash added it would turn into the file system root.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string FileUtils::defaultWritablePath() {
    // A variable set to an empty text counts as unset. This folder is used as it is, while the
    // others get a subfolder: XDG_DATA_HOME=/data gives /data/glyphfall/.
    if (const char* dir = std::getenv("GLYPHFALL_SAVE_DIR"); dir && *dir) return asFolder(dir);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return asFolder(xdg) + "glyphfall/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return asFolder(home) + ".local/share/glyphfall/";
    return "/tmp/glyphfall/";
}

// ---- Where to look

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const auto& p : paths) {
        // Compared in folder form, so "img" and "img/" are one path, which keeps its first
        // position.
        std::string folder = asFolder(p);
        if (std::find(searchPaths_.begin(), searchPaths_.end(), folder) == searchPaths_.end())
            searchPaths_.push_back(folder);
    }
    cache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string folder = asFolder(path);
    std::erase(searchPaths_, folder);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), folder);
    else
        searchPaths_.push_back(folder);
    cache_.clear();
}

void FileUtils::setResourceRoot(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = asFolder(path);
    cache_.clear();
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The cache can stay: this folder is searched only when it is also among the search paths.
    writablePath_ = asFolder(path);
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writablePath_;
}

// ---- Finding

std::string FileUtils::searchLocked(const std::string& name) const {
    // The caller holds mutex_, which is not recursive, so nothing here may lock it again. With
    // root "res/" and name "a.png", the path "hd/" gives "res/hd/a.png" and "/save/" gives
    // "/save/a.png".
    for (const auto& dir : searchPaths_) {
        std::string candidate = (isAbsolutePath(dir) ? dir : resourceRoot_ + dir) + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = resourceRoot_ + name;
    return isRegularFile(candidate) ? candidate : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty()) return {};
    // Absolute names bypass the cache and are checked on disk each time.
    if (isAbsolutePath(name)) return isRegularFile(name) ? name : std::string();
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    std::string found = searchLocked(name);
    // Only hits are cached, so a file written later is still found.
    if (!found.empty()) cache_.emplace(name, found);
    return found;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    cache_.clear();
}

bool FileUtils::isFileExist(const std::string& name) {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    // getResourceRoot takes the lock itself, so this must not run with mutex_ held.
    std::string full = isAbsolutePath(path) ? path : getResourceRoot() + path;
    struct stat st;
    return ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---- Reading

std::string FileUtils::getStringFromFile(const std::string& name) {
    std::string path = fullPathForFilename(name), out;
    // A missing, unreadable, oversized or really empty file all give ""; isFileExist can tell the
    // missing one apart.
    if (path.empty() || !readAll(path, out, maxReadSize_)) return {};
    return out;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) {
    std::string s = getStringFromFile(name);
    return {s.begin(), s.end()};
}

long FileUtils::getFileSize(const std::string& name) {
    std::string path = fullPathForFilename(name);
    struct stat st;
    // Only asks for the size, so the read limit does not matter here.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

// ---- Writing

bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& fullPath) {
    bool ok = writeFileAtomically(fullPath, data, size);
    // A new file in an earlier search path must win over a cached hit from a later one.
    purgeCachedEntries();
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::createDirectory(const std::string& path) {
    std::error_code ec;
    // The error code only keeps this call from throwing; the stat below decides the result, so a
    // folder that already exists counts as success.
    std::filesystem::create_directories(path, ec);
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::removeFile(const std::string& fullPath) {
    bool ok = ::unlink(fullPath.c_str()) == 0;
    purgeCachedEntries();
    return ok;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    // An existing file at the target is replaced; a move to another file system fails.
    bool ok = ::rename(from.c_str(), to.c_str()) == 0;
    purgeCachedEntries();
    return ok;
}

}  // namespace eng
