#pragma once
// Read-only access to a zip archive: entry lookup, entry size, whole-entry read.
// An open ZipFile may be used from one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct zip zip_t;

namespace eng {

class ZipFile {
public:
    // Opens the archive at a file path; null (with one log line) when it is missing or not a zip.
    static std::unique_ptr<ZipFile> open(const std::string& path);
    ~ZipFile();
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    bool hasEntry(const std::string& name) const;
    // The entry's uncompressed size in bytes, or -1 when there is no such entry.
    int64_t getEntrySize(const std::string& name) const;
    // The whole entry. False (and `out` empty, one log line) when the entry is missing, its data is
    // damaged, it claims more than getMaxEntrySize() or more than its compressed bytes can hold, or
    // it is neither stored nor deflated. The claims are checked before anything is allocated.
    bool readEntry(const std::string& name, std::vector<uint8_t>& out) const;
    // A setting: the largest entry readEntry reads, for every archive (the game's largest is a few
    // MB; a tool that reads bigger archives raises it). Thread-safe.
    static constexpr uint64_t kDefaultMaxEntrySize = 64ull << 20;
    static void setMaxEntrySize(uint64_t bytes);
    static uint64_t getMaxEntrySize();
    // Names of every entry, in archive order (folders end in "/").
    std::vector<std::string> getEntryNames() const;
    const std::string& getPath() const { return path_; }

private:
    ZipFile(zip_t* archive, std::string path, uint64_t archiveSize)
        : archive_(archive), path_(std::move(path)), archiveSize_(archiveSize) {}
    int64_t indexOf(const std::string& name) const;

    zip_t* archive_;
    std::string path_;
    uint64_t archiveSize_;
};

}  // namespace eng
