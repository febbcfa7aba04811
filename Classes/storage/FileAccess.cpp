/*
 * Resolves the name, then loads the bytes through the engine. An empty file gives true with no
 * bytes, so callers need to check both.
 */
#include "storage/FileAccess.h"

#include "engine/core/core.h"

namespace oak {

bool readFileThroughSearchPaths(const std::string& name, std::vector<unsigned char>& bytes) {
    bytes.clear();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    if (path.empty()) return false;
    bytes = files->getDataFromFile(path);
    return true;
}

}  // namespace oak
