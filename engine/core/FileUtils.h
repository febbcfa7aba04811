#pragma once
// Finding and reading the game's files.
//
// A relative name is looked up in each search path in order, then in the packaged resource root.
// A relative search path lies below the resource root; an absolute one (the writable folder, when
// the game adds it in front) stands on its own. Found paths are cached until purgeCachedEntries()
// or a change of the search paths. Paths use '/' and folders end with '/'.
// Thread-safe.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Restores the start-up state: no search paths, the default root and writable folder, an
    // empty cache (tests, between cases).
    static void reset();

    // ---- Where to look
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    // Adds a path at the front (searched first) or at the end. A path already present moves.
    void addSearchPath(const std::string& path, bool front = false);
    // The packaged resources, searched after the search paths. Default: the working folder.
    void setResourceRoot(const std::string& path);
    std::string getResourceRoot() const;
    // The folder the game may write to. Default: $GLYPHFALL_SAVE_DIR, else
    // $XDG_DATA_HOME/glyphfall/, else ~/.local/share/glyphfall/. Not created here.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // ---- Finding
    // The full path of an existing file, or "" when none is found. Absolute names are checked as
    // they are.
    std::string fullPathForFilename(const std::string& name);
    void purgeCachedEntries();
    bool isFileExist(const std::string& name);
    // A folder, absolute or relative to the resource root.
    bool isDirectoryExist(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

    // ---- Reading (names resolved as above; "" or empty data when missing or unreadable)
    // A file beyond getMaxReadSize() bytes is not read (one "FILES:" log line), its size checked
    // before anything is allocated. A setting: 64 MB by default, the environment variable
    // GLYPHFALL_MAX_READ_MB at start (or reset()) in whole megabytes, or setMaxReadSize.
    static constexpr size_t kDefaultMaxReadSize = size_t(64) << 20;
    static constexpr const char* kMaxReadSizeVariable = "GLYPHFALL_MAX_READ_MB";
    void setMaxReadSize(size_t bytes);
    size_t getMaxReadSize() const;
    std::string getStringFromFile(const std::string& name);
    std::vector<unsigned char> getDataFromFile(const std::string& name);
    // The size in bytes, or -1.
    long getFileSize(const std::string& name);

    // ---- Writing (full paths), through writeFileAtomically (engine/base/AtomicFile.h).
    bool writeStringToFile(const std::string& data, const std::string& fullPath);
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath);
    bool writeDataToFile(const void* data, size_t size, const std::string& fullPath);
    // Creates the folder (a full path) and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path);
    bool removeFile(const std::string& fullPath);
    bool renameFile(const std::string& from, const std::string& to);

private:
    void resetState();
    FileUtils();
    static std::string asFolder(std::string path);
    static std::string defaultWritablePath();
    std::string searchLocked(const std::string& name) const;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string resourceRoot_;
    std::string writablePath_;
    std::unordered_map<std::string, std::string> cache_;
    std::atomic<size_t> maxReadSize_{kDefaultMaxReadSize};
};

}  // namespace eng
