#pragma once
// A read cursor over a block of bytes in memory; numbers are little-endian (the device's order).
// A read that would pass the end of the block copies nothing and leaves the cursor where it was;
// such a short read is remembered (hasOverrun) so that a reader can reject a truncated file.

#include <cstdint>
#include <string>

class MOXStreamData {
public:
    MOXStreamData() = default;
    MOXStreamData(const MOXStreamData&) = delete;
    MOXStreamData& operator=(const MOXStreamData&) = delete;
    virtual ~MOXStreamData();

    // Takes ownership of an array allocated with new[] (null allowed).
    void setData(unsigned char* data, int size);
    // Copies len bytes into a block of the stream's own.
    void setDataCopy(const void* bytes, int len);

    // Copies len bytes to dst and advances, or copies nothing when fewer than len remain.
    void read(void* dst, int len);
    // 0 when fewer bytes remain than the number's width.
    int32_t readInt();
    int16_t readInt16();
    uint16_t readUInt16();
    float readFloat();
    // A u16 length n and n bytes of text. A length that runs past the block gives the empty
    // string and leaves the cursor before the length.
    std::string readString();
    // whence 0: from the start, 1: from the cursor, 2: back from the end; other: to 0.
    // A target outside 0..size is ignored.
    void seek(int offset, int whence);
    // The byte at the cursor; valid while the stream lives.
    const unsigned char* peek() const { return data_ + position_; }

    int getSize() const { return size_; }
    int getPosition() const { return position_; }
    int getRemaining() const { return size_ - position_; }
    // True once any read asked for more bytes than remained.
    bool hasOverrun() const { return overrun_; }

private:
    unsigned char* data_ = nullptr;
    int32_t size_ = 0;
    int32_t position_ = 0;
    bool overrun_ = false;
};

// The stream over the whole contents of a file read into memory at once.
class MOXStreamDataFromFile : public MOXStreamData {
public:
    // Null when the file cannot be opened or read.
    static MOXStreamDataFromFile* createFromPath(const std::string& fullPath);
};
