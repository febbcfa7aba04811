/*
 * Reads numbers and strings in sequence from a block of bytes that the stream owns. The number
 * readers go through read, which checks the remaining length, so a short read yields 0 and sets
 * the overrun flag. The flag stays set until new data arrives, so a parser can read a whole record
 * and test it once at the end.
 */
#include "movieclip/MOXStreamData.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"

MOXStreamData::~MOXStreamData() {
    delete[] data_;
}

void MOXStreamData::setData(unsigned char* data, int size) {
    delete[] data_;
    data_ = data;
    // A null block or a negative size counts as empty.
    size_ = data ? (size > 0 ? size : 0) : 0;
    position_ = 0;
    overrun_ = false;
}

void MOXStreamData::setDataCopy(const void* bytes, int len) {
    if (!bytes || len <= 0) {
        setData(nullptr, 0);
        return;
    }
    auto* copy = new unsigned char[len];
    std::memcpy(copy, bytes, len);
    setData(copy, len);
}

void MOXStreamData::read(void* dst, int len) {
    // Comparing with the remainder avoids position_ + len, which could overflow for a corrupt
    // length.
    if (len < 0 || len > size_ - position_) {
        overrun_ = true;
        return;
    }
    if (len > 0) std::memcpy(dst, data_ + position_, len);
    position_ += len;
}

int32_t MOXStreamData::readInt() {
    int32_t v = 0;
    read(&v, 4);
    return v;
}

int16_t MOXStreamData::readInt16() {
    int16_t v = 0;
    read(&v, 2);
    return v;
}

uint16_t MOXStreamData::readUInt16() {
    uint16_t v = 0;
    read(&v, 2);
    return v;
}

float MOXStreamData::readFloat() {
    float v = 0;
    read(&v, 4);
    return v;
}

std::string MOXStreamData::readString() {
    const int start = position_;
    const int n = readUInt16();
    // A length cut off by the end reads as 0 and also gives an empty string.
    if (n > size_ - position_) {
        position_ = start;
        overrun_ = true;
        return {};
    }
    std::string s(reinterpret_cast<const char*>(data_ + position_), n);
    position_ += n;
    return s;
}

void MOXStreamData::seek(int offset, int whence) {
    int64_t target = 0;
    switch (whence) {
        case 0:
            target = offset;
            break;
        case 1:
            target = int64_t(position_) + offset;
            break;
        case 2:
            // The offset counts backwards: 4 in a block of 100 bytes goes to 96.
            target = int64_t(size_) - offset;
            break;
        default:
            target = 0;
            break;
    }
    if (target >= 0 && target <= size_) position_ = static_cast<int32_t>(target);
}

MOXStreamDataFromFile* MOXStreamDataFromFile::createFromPath(const std::string& fullPath) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(fullPath.c_str(), "rb"), &std::fclose);
    if (!f) return nullptr;
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return nullptr;
    const long len = std::ftell(f.get());
    if (len < 0 || len > 0x7fffffff || std::fseek(f.get(), 0, SEEK_SET) != 0) return nullptr;
    const size_t limit = eng::FileUtils::getInstance()->getMaxReadSize();
    if (static_cast<unsigned long>(len) > limit) {
        eng::log("MOVIECLIP: %s: %ld bytes, beyond the limit of %zu for reading a whole file; not read",
                 fullPath.c_str(), len, limit);
        return nullptr;
    }
    // An empty file is no error and gives a stream of size 0 without a block.
    std::unique_ptr<unsigned char[]> bytes(len > 0 ? new unsigned char[len] : nullptr);
    if (len > 0 && std::fread(bytes.get(), 1, len, f.get()) != static_cast<size_t>(len)) return nullptr;
    auto* stream = new MOXStreamDataFromFile();
    // The stream takes over the array only after the complete read; earlier returns free it.
    stream->setData(bytes.release(), static_cast<int>(len));
    return stream;
}
