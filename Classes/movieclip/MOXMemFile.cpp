/*
 * Shares one reference-counted copy of a block of bytes under each key. takeMemFile adds a
 * reference or builds the file, and releaseMemFile drops one. The map holds bare pointers and no
 * reference of its own, so an entry must leave it before its file is destroyed.
 */
#include "movieclip/MOXMemFile.h"

#include <cstring>

MOXMemFileImpl::MOXMemFileImpl(const unsigned char* bytes, unsigned int len, const std::string& key)
    : key_(key) {
    if (bytes && len > 0) {
        data_ = new unsigned char[len];
        std::memcpy(data_, bytes, len);
        len_ = len;
    }
}

MOXMemFileImpl::~MOXMemFileImpl() {
    delete[] data_;
}

std::map<std::string, MOXMemFileImpl*>& MOXMemFileCache::files() {
    static std::map<std::string, MOXMemFileImpl*> map;
    return map;
}

MOXMemFile* MOXMemFileCache::takeMemFile(const unsigned char* bytes, unsigned int len,
                                         const std::string& key) {
    auto& map = files();
    auto it = map.find(key);
    if (it != map.end()) {
        it->second->retain();
        return it->second;
    }
    auto* file = new MOXMemFileImpl(bytes, len, key);
    map[key] = file;
    return file;
}

void MOXMemFileCache::releaseMemFile(MOXMemFile* file) {
    auto* impl = dynamic_cast<MOXMemFileImpl*>(file);
    if (!impl) return;
    // A count of 1 means the release below destroys the file, so its entry goes first; otherwise
    // findMemFile would return a dangling pointer.
    if (impl->getReferenceCount() == 1) {
        auto& map = files();
        for (auto it = map.begin(); it != map.end();) {
            it = it->second == impl ? map.erase(it) : std::next(it);
        }
    }
    impl->release();
}

MOXMemFile* MOXMemFileCache::findMemFile(const std::string& key) {
    auto& map = files();
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}
