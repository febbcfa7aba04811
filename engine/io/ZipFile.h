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
    // The whole entry. False (and `out` empty) when the entry is missing or its data is damaged.
    bool readEntry(const std::string& name, std::vector<uint8_t>& out) const;
    // Names of every entry, in archive order (folders end in "/").
    std::vector<std::string> getEntryNames() const;
    const std::string& getPath() const { return path_; }

private:
    ZipFile(zip_t* archive, std::string path) : archive_(archive), path_(std::move(path)) {}
    int64_t indexOf(const std::string& name) const;

    zip_t* archive_;
    std::string path_;
};

}  // namespace eng
