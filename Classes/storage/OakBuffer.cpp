/*
 * Keeps the bytes in one heap block that pack compacts, and replaces when it is too small, so
 * pointers into data must be taken again after pack or append.
 */
#include "storage/OakBuffer.h"

#include <cstdlib>
#include <cstring>

namespace oak {

OakBuffer::~OakBuffer() {
    std::free(data);
}

bool OakBuffer::pack(uint32_t n) {
    if ((n == 0 || readPosition != 0) && data) {
        std::memmove(data, data + readPosition, length - readPosition);
        length -= readPosition;
        readPosition = 0;
    }
    uint64_t needed = uint64_t(length) + n;
    if (capacity >= needed) return true;
    // An exact multiple of 512 still gains a block: 1024 needed bytes give 1536. The 64-bit sum
    // cannot wrap before the limit check.
    uint64_t size = (needed / 512 + 1) * 512;
    if (size < 1024) size = 1024;
    if (size > UINT32_MAX) return false;
    auto* block = static_cast<unsigned char*>(std::calloc(size, 1));
    if (!block) return false;
    if (length) std::memcpy(block, data, length);
    std::free(data);
    data = block;
    capacity = static_cast<uint32_t>(size);
    return true;
}

bool OakBuffer::append(const void* bytes, uint32_t n) {
    if (!pack(n)) return false;
    if (n) std::memcpy(data + length, bytes, n);
    length += n;
    return true;
}

}  // namespace oak
