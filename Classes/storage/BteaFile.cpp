/*
 * Loads and stores whole data files, optionally through the keyed container, and keeps writes
 * below the game save folder. Reading resolves a name through the search paths, decrypts on
 * request and cuts the text at its first zero byte. Both kinds of save end in one write path,
 * which checks the name and path, creates folders, replaces the file and clears the engine's
 * lookup cache. The save folder must be set first, since writes fail while it is empty.
 */
#include "storage/BteaFile.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/core/core.h"
#include "storage/DataKey.h"
#include "storage/FileAccess.h"
#include "storage/SaveFolder.h"
#include "storage/StringUtils.h"
#include "storage/Xxtea.h"

namespace {

constexpr size_t kMaxPath = 1023;

// Container buffers come from malloc, so they must be released with free, not delete.
struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};
using CBuffer = std::unique_ptr<unsigned char, FreeDeleter>;

// A name that climbs out of the save folder is refused rather than written.
bool staysInsideSaveFolder(const std::string& name) {
    // Whole components are compared: "a/../b" is refused, "a..b/c" passes.
    for (const std::string& piece : quorvane_split(name, "/"))
        if (piece == "..") return false;
    return true;
}

bool haveSaveFolder(const std::string& name) {
    if (!oak::gameSaveFolder().empty()) return true;
    eng::log("STORAGE: %s: no game save folder yet, nothing written", name.c_str());
    return false;
}

}  // namespace

unsigned char* btea(const unsigned char* data, uint32_t length, uint32_t* outLength, bool encrypt) {
    const auto* key = reinterpret_cast<const unsigned char*>(oak::dataKey());
    return encrypt ? xxtea_encrypt(data, length, key, oak::kDataKeyLength, outLength)
                   : xxtea_decrypt(data, length, key, oak::kDataKeyLength, outLength);
}

std::string readBteaFile(const std::string& name, bool decrypt) {
    std::vector<unsigned char> bytes;
    if (!oak::readFileThroughSearchPaths(name, bytes) || bytes.empty()) return {};
    // Checked before the cast to the container's 32-bit length could cut the size short.
    if (bytes.size() > UINT32_MAX) {
        eng::log("STORAGE: %s: file too large", name.c_str());
        return {};
    }
    if (!decrypt) {
        const char* text = reinterpret_cast<const char*>(bytes.data());
        return std::string(text, strnlen(text, bytes.size()));
    }
    uint32_t length = 0;
    CBuffer plain(btea(bytes.data(), static_cast<uint32_t>(bytes.size()), &length, false));
    // An empty text packs into one length word of 0, which the cipher leaves as it is and the
    // length check refuses.
    if (!plain) {
        // Four zero bytes are the file of an empty text: no data, but nothing wrong either.
        if (bytes.size() != 4 || bytes[0] | bytes[1] | bytes[2] | bytes[3])
            eng::log("STORAGE: %s: not a valid data file for this key", name.c_str());
        return {};
    }
    const char* text = reinterpret_cast<const char*>(plain.get());
    return std::string(text, strnlen(text, length));
}

bool saveBteaFile(const std::string& name, const std::string& content, bool encrypt) {
    if (!encrypt) return quorvane_SaveFile(name, content.data(), content.size());
    // Same limit as in xxtea_encrypt, tested before the cast could make an oversized length look
    // small.
    if (content.size() > UINT32_MAX - 7) return false;
    uint32_t length = 0;
    CBuffer sealed(btea(reinterpret_cast<const unsigned char*>(content.data()),
                        static_cast<uint32_t>(content.size()), &length, true));
    // Even an empty text yields 4 bytes, so a length of 0 means failure.
    if (!sealed || length == 0) return false;
    return quorvane_SaveFile(name, sealed.get(), length);
}

bool quorvane_SaveFile(const std::string& name, const void* data, size_t length) {
    if (!haveSaveFolder(name)) return false;
    if (!staysInsideSaveFolder(name)) {
        eng::log("STORAGE: %s: name leaves the save folder, nothing written", name.c_str());
        return false;
    }
    const std::string path = oak::gameSaveFolder() + "/" + name;
    // Folder, slash and name count together: a 23-character folder leaves 999 for the name.
    if (path.size() > kMaxPath) {
        eng::log("STORAGE: %.64s...: path longer than %zu characters", name.c_str(), kMaxPath);
        return false;
    }
    // Comes after the checks so that a refused name leaves no new folders behind.
    if (!createDirForFile(name)) return false;
    if (!eng::writeFileAtomically(path, data, length)) return false;
    // A name found earlier elsewhere (the packaged resources) now resolves to the new file.
    eng::FileUtils::getInstance()->purgeCachedEntries();
    return true;
}

bool createDirForFile(const std::string& name) {
    std::vector<std::string> pieces = quorvane_split(name, "/");
    if (pieces.size() < 2) return true;
    if (!haveSaveFolder(name)) return false;
    if (!staysInsideSaveFolder(name)) {
        eng::log("STORAGE: %s: name leaves the save folder, no folder made", name.c_str());
        return false;
    }
    std::string relative;
    // The last piece is the file name: "a/b/c.bin" makes "a/", then "a/b/", because mkdir creates
    // one level at a time.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        relative += pieces[i] + "/";
        const std::string dir = oak::gameSaveFolder() + "/" + relative;
        struct stat st;
        if (::stat(dir.c_str(), &st) == 0) continue;
        // EEXIST is accepted because the folder may appear between stat and mkdir.
        if (::mkdir(dir.c_str(), 0751) != 0 && errno != EEXIST) {
            eng::log("STORAGE: cannot create folder %s: %s", dir.c_str(), std::strerror(errno));
            return false;
        }
    }
    return true;
}
