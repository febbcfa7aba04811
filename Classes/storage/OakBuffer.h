#pragma once
// A growable byte buffer. Append by pack(n), then copy n bytes to data + length and add n to length;
// consume by advancing readPosition. The unread bytes are data[readPosition .. length).

#include <cstdint>

#include "engine/base/base.h"

namespace oak {

class OakBuffer : public eng::Ref {
public:
    OakBuffer() = default;
    ~OakBuffer() override;
    // Nothing beyond construction.
    bool init() { return true; }

    // Makes room for n more bytes after the held ones. Moves the unread bytes to the start first when
    // some were consumed (or n is 0). Grows to (floor((length + n) / 512) + 1) * 512 bytes, at least
    // 1024, zero-filled. False, with the buffer unchanged, when the size cannot be had.
    bool pack(uint32_t n);

    // pack(n), then copies the bytes in.
    bool append(const void* bytes, uint32_t n);
    uint32_t unreadLength() const { return length - readPosition; }

    unsigned char* data = nullptr;  // owned; none until the first growth
    uint32_t capacity = 0;          // size of the data block
    uint32_t readPosition = 0;      // first byte not yet consumed
    uint32_t length = 0;            // bytes held, counted from the start of the block
};

}  // namespace oak
