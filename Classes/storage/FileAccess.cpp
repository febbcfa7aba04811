#include "storage/FileAccess.h"

#include <cstdio>

#include "storage/SaveFolder.h"

namespace oak {

namespace {

bool readWhole(const std::string& path, std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace

bool readFileThroughSearchPaths(const std::string& name, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (name.empty()) return false;
    if (name[0] == '/') return readWhole(name, bytes);
    const std::string& folder = gameSaveFolder();
    if (!folder.empty() && readWhole(folder + "/" + name, bytes)) return true;
    return readWhole(name, bytes);
}

}  // namespace oak
