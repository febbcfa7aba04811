#pragma once
// Named in-memory files, as animation files carry them embedded. MOXMemFileCache shares one copy
// per key process-wide, so two stages that load the same animation file keep a single copy.
// Game-loop thread only.

#include <map>
#include <string>

#include "engine/base/Ref.h"

class MOXMemFile {
public:
    virtual ~MOXMemFile() = default;
    // Null when the file is empty. Valid while the file lives.
    virtual const unsigned char* getData() const = 0;
    virtual unsigned int getLen() const = 0;
    virtual const std::string& getKey() const = 0;
};

class MOXMemFileImpl : public eng::Ref, public MOXMemFile {
public:
    MOXMemFileImpl(const unsigned char* bytes, unsigned int len, const std::string& key);
    ~MOXMemFileImpl() override;

    const unsigned char* getData() const override { return data_; }
    unsigned int getLen() const override { return len_; }
    const std::string& getKey() const override { return key_; }

private:
    unsigned char* data_ = nullptr;
    unsigned int len_ = 0;
    std::string key_;
};

class MOXMemFileCache {
public:
    // The file cached under key with one more reference, or a new file holding a private copy of
    // the bytes (ignored when the key is cached). The caller owns the reference it gets and gives
    // it back with releaseMemFile.
    static MOXMemFile* takeMemFile(const unsigned char* bytes, unsigned int len, const std::string& key);
    // Gives back one reference; the last one takes the file out of the cache and destroys it.
    static void releaseMemFile(MOXMemFile* file);
    // The cached file under key, or null; no reference is added.
    static MOXMemFile* findMemFile(const std::string& key);

private:
    static std::map<std::string, MOXMemFileImpl*>& files();
};
