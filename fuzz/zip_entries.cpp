// Zip archives (the movie clips) are files anyone can replace: opening one and reading every entry
// never crashes, never allocates past the limit, and an entry read is exactly its stated size.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/zip.h"

namespace {

std::string archivePath() {
    char pattern[] = "/tmp/fuzz_zip_XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) std::abort();
    close(fd);
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = archivePath();
    // Small enough for the fuzzer to find an entry beyond it.
    eng::ZipFile::setMaxEntrySize(1 << 20);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    std::unique_ptr<eng::ZipFile> zip = eng::ZipFile::open(path);
    if (!zip) return 0;
    std::vector<std::string> names = zip->getEntryNames();
    names.push_back("animation.ani");
    names.push_back("texture.png");
    for (const std::string& name : names) {
        std::vector<uint8_t> bytes;
        const bool read = zip->readEntry(name, bytes);
        if (!read && !bytes.empty()) std::abort();
        if (read && (static_cast<int64_t>(bytes.size()) != zip->getEntrySize(name) ||
                     bytes.size() > eng::ZipFile::getMaxEntrySize()))
            std::abort();
        if (read && !zip->hasEntry(name)) std::abort();
    }
    return 0;
}
