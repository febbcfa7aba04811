// zip_stat_t holds a time_t, and Debian 12's 32-bit arm libzip is built with a 32-bit one: this
// file, which uses no time of its own, keeps the library's layout.
#if defined(__arm__) && defined(_TIME_BITS)
#undef _TIME_BITS
#endif
#include "engine/io/ZipFile.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"

namespace eng {

namespace {

// One limit shared by all ZipFile objects. It is atomic so that it can be set while another thread
// reads an entry; readEntry copies it once per call, so a change applies from the next read on.
std::atomic<uint64_t> maxEntrySize{ZipFile::kDefaultMaxEntrySize};

// Deflate turns one byte into at most 258 bytes per 2 bits of code, about 1032 to 1; with room for
// the stream's ends.
constexpr zip_uint64_t kMaxDeflateRatio = 1040;
// Entries that claim no more than this skip the ratio test in readEntry.
constexpr zip_uint64_t kDeflateSlack = 1024;
constexpr size_t kReadChunk = 64 * 1024;

}  // namespace

void ZipFile::setMaxEntrySize(uint64_t bytes) {
    maxEntrySize = bytes;
}

uint64_t ZipFile::getMaxEntrySize() {
    return maxEntrySize;
}

std::unique_ptr<ZipFile> ZipFile::open(const std::string& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        // zip_open reports only a code, so an error object is built to get its text. That text
        // belongs to the object, so it is logged before zip_error_fini.
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        log("ZIP: cannot open %s: %s", path.c_str(), zip_error_strerror(&e));
        zip_error_fini(&e);
        return nullptr;
    }
    struct stat st;
    // A failed stat does not fail the open: size 0 means unknown, and readEntry then skips its
    // comparison with the archive's size.
    const uint64_t size = ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return std::unique_ptr<ZipFile>(new ZipFile(archive, path, size));
}

ZipFile::~ZipFile() {
    // Closes the archive and frees it without writing anything back.
    zip_discard(archive_);
}

int64_t ZipFile::indexOf(const std::string& name) const {
    if (name.empty()) return -1;
    return zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_GUESS);
}

bool ZipFile::hasEntry(const std::string& name) const {
    return indexOf(name) >= 0;
}

int64_t ZipFile::getEntrySize(const std::string& name) const {
    int64_t index = indexOf(name);
    if (index < 0) return -1;
    zip_stat_t st;
    // libzip marks in `valid` which fields it filled in, so the size is used only when its bit is
    // set.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
        return -1;
    return static_cast<int64_t>(st.size);
}

bool ZipFile::readEntry(const std::string& name, std::vector<uint8_t>& out) const {
    out.clear();
    int64_t index = indexOf(name);
    if (index < 0) return false;
    zip_stat_t st;
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE)) {
        log("ZIP: %s: cannot read the size of %s", path_.c_str(), name.c_str());
        return false;
    }
    // What the entry claims is checked before anything is allocated for it: against the limit, and
    // against what its compressed bytes could hold.
    const uint64_t limit = maxEntrySize;
    if (st.size > limit) {
        log("ZIP: %s: entry %s claims %llu bytes, beyond the limit of %llu; not read", path_.c_str(),
            name.c_str(), static_cast<unsigned long long>(st.size), static_cast<unsigned long long>(limit));
        return false;
    }
    // An entry's compressed bytes lie inside the archive file, so they cannot outnumber the file's
    // own.
    if (!(st.valid & ZIP_STAT_COMP_SIZE) || !(st.valid & ZIP_STAT_COMP_METHOD) ||
        (archiveSize_ > 0 && st.comp_size > archiveSize_)) {
        log("ZIP: %s: entry %s has no believable compressed size; not read", path_.c_str(), name.c_str());
        return false;
    }
    const bool stored = st.comp_method == ZIP_CM_STORE, deflated = st.comp_method == ZIP_CM_DEFLATE;
    if (!stored && !deflated) {
        log("ZIP: %s: entry %s uses compression method %u; only stored and deflated entries are read",
            path_.c_str(), name.c_str(), static_cast<unsigned>(st.comp_method));
        return false;
    }
    // A stored entry must have equal sizes. For a deflated one, 1000 compressed bytes allow a
    // claim of up to 1042063 bytes; 1042064 gives (1042064 - 1024) / 1040 = 1001 and is refused.
    // Dividing the claim, rather than multiplying the compressed size, cannot overflow, and the
    // test against the slack keeps the unsigned subtraction from wrapping.
    if ((stored && st.size != st.comp_size) ||
        (deflated && st.size > kDeflateSlack &&
         (st.size - kDeflateSlack) / kMaxDeflateRatio > st.comp_size)) {
        log("ZIP: %s: entry %s claims %llu bytes from %llu compressed; damaged, not read", path_.c_str(),
            name.c_str(), static_cast<unsigned long long>(st.size),
            static_cast<unsigned long long>(st.comp_size));
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        log("ZIP: %s: cannot open entry %s: %s", path_.c_str(), name.c_str(), zip_strerror(archive_));
        return false;
    }
    // Grown as the data comes, never past the size it claims.
    out.reserve(static_cast<size_t>(std::min<zip_uint64_t>(st.size, kReadChunk)));
    zip_uint64_t got = 0;
    // With full reads, 150000 bytes arrive as 65536, 65536 and 18928. After a short read, `got`
    // grows only by what came, and the next pass overwrites the unfilled tail.
    while (got < st.size) {
        const size_t want = static_cast<size_t>(std::min<zip_uint64_t>(st.size - got, kReadChunk));
        out.resize(static_cast<size_t>(got) + want);
        zip_int64_t n = zip_fread(file, out.data() + got, want);
        // Zero is an early end and a negative value an error; both leave `got` short, which fails
        // the check below.
        if (n <= 0) break;
        got += static_cast<zip_uint64_t>(n);
    }
    out.resize(static_cast<size_t>(got));
    // Reading past the end makes libzip check the CRC.
    uint8_t extra;
    // Only 0 is a proper end: 1 means more data than claimed, -1 an error such as a CRC mismatch.
    // An empty entry skips the loop and is checked here alone.
    bool ok = got == st.size && zip_fread(file, &extra, 1) == 0;
    // The error text comes from the open entry, so it is read before zip_fclose.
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
        // Entries whose name cannot be read are skipped, so a position in this list may differ
        // from the archive index.
        if (name) names.emplace_back(name);
    }
    return names;
}

}  // namespace eng
