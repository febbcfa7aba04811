/*
 * Builds one event record: it copies the data with a closing zero, and for a name with the
 * continue prefix it strips the prefix and derives a key.
 */
#include "movieclip/MOXMovieEvent.h"

#include <cstring>

MOXMovieEvent::MOXMovieEvent(const std::string& name, const char* data, int dataLen, int width, int height)
    : name_(name), width_(width), height_(height) {
    if (data && dataLen > 0) {
        data_ = new char[dataLen + 1];
        std::memcpy(data_, data, dataLen);
        data_[dataLen] = 0;
        dataLen_ = dataLen;
    }
    const size_t prefixLen = std::strlen(MOX_EVENT_CONTINUE_PREFIX);
    if (name_.compare(0, prefixLen, MOX_EVENT_CONTINUE_PREFIX) == 0) {
        continuing_ = true;
        name_.erase(0, prefixLen);
        std::string first;
        if (data_) {
            const std::string d(data_, dataLen_);
            first = d.substr(0, d.find(' '));
        }
        // The name "fire" with data "3 7" gives "fire@@@@3"; without data the key is "fire@@@@".
        continueKey_ = name_ + "@@@@" + first;
    }
}

MOXMovieEvent::~MOXMovieEvent() {
    delete[] data_;
}
