/*
 * Checks a byte stream with a moving cursor, a growing buffer that can be emptied without giving
 * up its storage, and a cache of shared memory files. Stream tests build a new stream per case,
 * because the position and the overrun mark belong to the stream and carry over from one read to
 * the next. Cache tests release what they take, since entries live outside the test and are found
 * again by key.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "movieclip/MOXDataBuffer.h"
#include "movieclip/MOXMemFile.h"
#include "movieclip/MOXStreamData.h"

namespace {

// The caller owns the returned stream. The vector dies on return, so the stream must hold its own
// copy of the bytes.
MOXStreamData* streamOf(std::initializer_list<unsigned char> bytes) {
    auto* s = new MOXStreamData();
    std::vector<unsigned char> v(bytes);
    s->setDataCopy(v.data(), static_cast<int>(v.size()));
    return s;
}

}  // namespace

TEST(MOXStreamData, ReadsLittleEndianNumbersAndStrings) {
    // The bytes are a 4-byte int, fe ff read first as signed and then as unsigned, a 16-bit length
    // 3 with its text, and a length 0. That is 4 + 2 + 2 + 2 + 3 = 13 before the last string.
    std::unique_ptr<MOXStreamData> s(
        streamOf({0x78, 0x56, 0x34, 0x12, 0xfe, 0xff, 0xfe, 0xff, 3, 0, 'a', 'b', 'c', 0, 0}));
    EXPECT_EQ(s->readInt(), 0x12345678);
    EXPECT_EQ(s->readInt16(), -2);
    EXPECT_EQ(s->readUInt16(), 0xfffe);
    EXPECT_EQ(s->readString(), "abc");
    EXPECT_EQ(s->getPosition(), 13);
    // A zero length gives the empty string and moves past the length only.
    EXPECT_EQ(s->readString(), "");
    EXPECT_EQ(s->getPosition(), 15);
    EXPECT_FALSE(s->hasOverrun());
}

TEST(MOXStreamData, ShortReadsCopyNothingAndKeepThePosition) {
    struct Case {
        const char* what;
        int skip;
        int (*read)(MOXStreamData*);
    };
    // In the string case the length at 6 reads as 200 with only two bytes left after it, so the
    // cursor must go back to 6, in front of the length.
    const Case cases[] = {
        {"int16 with one byte left", 9, [](MOXStreamData* s) { return int(s->readInt16()); }},
        {"uint16 with one byte left", 9, [](MOXStreamData* s) { return int(s->readUInt16()); }},
        {"int with three bytes left", 7, [](MOXStreamData* s) { return s->readInt(); }},
        {"string whose text passes the end", 6, [](MOXStreamData* s) { return int(s->readString().size()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<MOXStreamData> s(streamOf({1, 2, 3, 4, 5, 6, 200, 0, 9, 10}));
        s->seek(c.skip, 0);
        EXPECT_EQ(c.read(s.get()), 0);
        EXPECT_EQ(s->getPosition(), c.skip);
        EXPECT_TRUE(s->hasOverrun());
    }
}

TEST(MOXStreamData, SeekMovesOnlyInsideTheBlock) {
    struct Case {
        int from, offset, whence, expected;
    };
    // Whence 2 counts back from the end, 10 - 3 = 7. The end itself, 10, is a valid position,
    // while 4 - 5 = -1 is ignored.
    const Case cases[] = {
        {0, 3, 2, 7},   // back from the end
        {4, 11, 0, 4},  // past the end: ignored
        {4, 5, 9, 0},   // unknown whence: to the start
        {4, 2, 1, 6},  {4, -5, 1, 4}, {4, 10, 0, 10}, {4, -1, 0, 4}, {4, 0, 2, 10},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MOXStreamData> s(streamOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        s->seek(c.from, 0);
        s->seek(c.offset, c.whence);
        EXPECT_EQ(s->getPosition(), c.expected) << c.from << " " << c.offset << " " << c.whence;
    }
}

TEST(MOXStreamData, PeekPointsAtTheCursor) {
    std::unique_ptr<MOXStreamData> s(streamOf({5, 6, 7}));
    s->seek(1, 0);
    EXPECT_EQ(*s->peek(), 6);
}

TEST(MOXDataBuffer, KeepsItsCapacityAcrossClearFalse) {
    MOXDataBuffer b;
    EXPECT_EQ(b.getData(), nullptr);
    char chunk[112];
    std::memset(chunk, 7, sizeof chunk);
    for (int i = 0; i < 50; ++i) b.appand(chunk, sizeof chunk);
    EXPECT_EQ(b.getDataSize(), 5600);
    const int cap = b.getCapacity();
    b.clear(false);
    EXPECT_EQ(b.getDataSize(), 0);
    // The pointer is null whenever the size is 0, even with storage kept.
    EXPECT_EQ(b.getData(), nullptr);
    for (int i = 0; i < 50; ++i) b.appand(chunk, sizeof chunk);
    EXPECT_EQ(b.getCapacity(), cap);
    EXPECT_EQ(b.getData()[5599], 7);
    b.appand(nullptr, 4);
    b.appand(chunk, 0);
    b.appand(chunk, -3);
    EXPECT_EQ(b.getDataSize(), 5600);
    b.clear(true);
    EXPECT_EQ(b.getCapacity(), 0);
}

TEST(MOXMemFileCache, SharesOneCopyPerKeyUntilTheLastRelease) {
    const unsigned char a[] = {1, 2, 3};
    const unsigned char other[] = {9, 9, 9, 9};
    MOXMemFile* f1 = MOXMemFileCache::takeMemFile(a, 3, "x.ani@a.txt");
    // The key alone decides: the second call's four bytes are dropped and the first copy comes
    // back.
    MOXMemFile* f2 = MOXMemFileCache::takeMemFile(other, 4, "x.ani@a.txt");
    ASSERT_EQ(f1, f2);
    EXPECT_EQ(f1->getLen(), 3u);
    EXPECT_NE(f1->getData(), a);  // a private copy
    EXPECT_EQ(f1->getData()[2], 3);
    EXPECT_EQ(f1->getKey(), "x.ani@a.txt");
    EXPECT_EQ(dynamic_cast<MOXMemFileImpl*>(f1)->getReferenceCount(), 2u);
    MOXMemFileCache::releaseMemFile(f2);
    EXPECT_EQ(MOXMemFileCache::findMemFile("x.ani@a.txt"), f1);
    MOXMemFileCache::releaseMemFile(f1);
    EXPECT_EQ(MOXMemFileCache::findMemFile("x.ani@a.txt"), nullptr);

    // Without data the given length 5 is not believed and becomes 0.
    MOXMemFile* empty = MOXMemFileCache::takeMemFile(nullptr, 5, "x.ani@empty");
    EXPECT_EQ(empty->getData(), nullptr);
    EXPECT_EQ(empty->getLen(), 0u);
    MOXMemFileCache::releaseMemFile(empty);
}
