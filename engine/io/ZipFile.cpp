/*
 * Reads entries out of a ZIP archive through libzip. open() hands the open archive to a ZipFile,
 * which owns it until the destructor; lookups by name go through indexOf(), which turns the name
 * into libzip's index. Whole entries are read into memory, and a read counts as good when the
 * length and the checksum both match.
 */
#include "engine/io/ZipFile.h"

#include <zip.h>

#include "engine/base/Log.h"

namespace eng {

namespace {
// An entry claiming more than this is refused rather than allocated.
constexpr zip_uint64_t kMaxEntrySize = 1ull << 30;
}  // namespace

std::unique_ptr<ZipFile> ZipFile::open(const std::string& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        // The text belongs to e, so it is logged before e is released.
        log("ZIP: cannot open %s: %s", path.c_str(), zip_error_strerror(&e));
        zip_error_fini(&e);
        return nullptr;
    }
    return std::unique_ptr<ZipFile>(new ZipFile(archive, path));
}

ZipFile::~ZipFile() {
    // Closes without writing anything back, unlike zip_close().
    zip_discard(archive_);
}

int64_t ZipFile::indexOf(const std::string& name) const {
    if (name.empty()) return -1;
    return zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_GUESS);
}

bool ZipFile::hasEntry(const std::string& name) const {
    return indexOf(name) >= 0;
}

// Gives the uncompressed size: 0 is a real empty entry, -1 a missing one or one whose size is
// unknown.
int64_t ZipFile::getEntrySize(const std::string& name) const {
    int64_t index = indexOf(name);
    if (index < 0) return -1;
    zip_stat_t st;
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
        return -1;
    return static_cast<int64_t>(st.size);
}

bool ZipFile::readEntry(const std::string& name, std::vector<uint8_t>& out) const {
    // Cleared up front, so a failure at any step leaves it empty. An empty entry also gives an
    // empty buffer, but with true.
    out.clear();
    int64_t index = indexOf(name);
    if (index < 0) return false;
    zip_stat_t st;
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE)) {
        log("ZIP: %s: cannot read the size of %s", path_.c_str(), name.c_str());
        return false;
    }
    if (st.size > kMaxEntrySize) {
        log("ZIP: %s: entry %s is too large (%llu bytes)", path_.c_str(), name.c_str(),
            static_cast<unsigned long long>(st.size));
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        log("ZIP: %s: cannot open entry %s: %s", path_.c_str(), name.c_str(), zip_strerror(archive_));
        return false;
    }
    out.resize(static_cast<size_t>(st.size));
    zip_uint64_t got = 0;
    // zip_fread() may return less than asked: 100 bytes may come as 60, then 40. Zero or a
    // negative count before that stops the loop with got short of the size.
    while (got < st.size) {
        zip_int64_t n = zip_fread(file, out.data() + got, st.size - got);
        if (n <= 0) break;
        got += static_cast<zip_uint64_t>(n);
    }
    // Reading past the end makes libzip check the CRC.
    uint8_t extra;
    bool ok = got == st.size && zip_fread(file, &extra, 1) == 0;
    if (!ok) log("ZIP: %s: entry %s is damaged: %s", path_.c_str(), name.c_str(), zip_file_strerror(file));
    zip_fclose(file);
    if (!ok) out.clear();
    return ok;
}

std::vector<std::string> ZipFile::getEntryNames() const {
    std::vector<std::string> names;
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // Names libzip cannot give are left out, so a position in the result need not be the
        // entry's index.
        if (name) names.emplace_back(name);
    }
    return names;
}

}  // namespace eng
