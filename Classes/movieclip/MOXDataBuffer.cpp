/*
 * Appends bytes behind the size_ already held, with the length of storage_ serving as the
 * capacity.
 */
#include "movieclip/MOXDataBuffer.h"

#include <cstring>

void MOXDataBuffer::clear(bool release) {
    size_ = 0;
    // Swapping with an empty vector gives the memory back, which the vector's own clear() does not
    // promise.
    if (release) std::vector<char>().swap(storage_);
}

void MOXDataBuffer::appand(const char* src, int len) {
    if (!src || len <= 0) return;
    const size_t need = size_t(size_) + size_t(len);
    if (need > storage_.size()) {
        // Doubling keeps repeated appends amortised O(1).
        size_t cap = !storage_.empty() ? storage_.size() : 256;
        while (cap < need) cap *= 2;
        storage_.resize(cap);
    }
    std::memcpy(storage_.data() + size_, src, len);
    size_ += len;
}
