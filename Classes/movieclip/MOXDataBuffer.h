#pragma once
// A growable byte buffer whose capacity never shrinks (except through clear(true)), so a buffer
// refilled every frame stops allocating once it has reached its largest size.

#include <cstdint>
#include <vector>

class MOXDataBuffer {
public:
    // size = 0; release = true also frees the storage.
    void clear(bool release);
    // Appends len bytes; nothing when src is null or len <= 0.
    void appand(const char* src, int len);
    // Null when empty. Valid until the next appand or clear.
    char* getData() { return size_ ? storage_.data() : nullptr; }
    const char* getData() const { return size_ ? storage_.data() : nullptr; }
    int getDataSize() const { return size_; }
    int getCapacity() const { return static_cast<int>(storage_.size()); }

private:
    std::vector<char> storage_;
    int32_t size_ = 0;
};
