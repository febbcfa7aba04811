/*
 * Checks a growable byte buffer through its public fields. append adds bytes at the end, and pack
 * makes room for a further amount, first moving the unread bytes to the front. Content and length
 * have to survive growth as well as a refused request.
 */
#include "storage/OakBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Owned for the test's length; OakBuffer is reference counted.
struct Held {
    oak::OakBuffer* b = new oak::OakBuffer();
    ~Held() { b->release(); }
};

}  // namespace

TEST(OakBuffer, GrowsInStepsOf512WithAFloorOf1024) {
    // From empty, a request goes to the next multiple of 512 above it, so 1023 gives 1024 but 1024
    // gives 1536. Room that fits exactly is enough: 1024 held plus 512 stays at 1536, one byte
    // more needs 2048.
    const struct {
        uint32_t held, request, capacity;
    } cases[] = {
        {0, 1, 1024},      {1000, 100, 1536}, {0, 1024, 1536}, {0, 1023, 1024},
        {1024, 512, 1536}, {1024, 513, 2048}, {0, 3000, 3072},
    };
    for (const auto& c : cases) {
        Held h;
        if (c.held) {
            std::string fill(c.held, 'x');
            ASSERT_TRUE(h.b->append(fill.data(), c.held));
        }
        ASSERT_TRUE(h.b->pack(c.request));
        EXPECT_EQ(h.b->capacity, c.capacity) << c.held << " + " << c.request;
        EXPECT_EQ(h.b->length, c.held);
        // Spare room behind the content has to be zeroed, also after growth.
        for (uint32_t i = c.held; i < h.b->capacity; ++i) ASSERT_EQ(h.b->data[i], 0) << "byte " << i;
    }
}

TEST(OakBuffer, StartsEmptyAndKeepsItsBytesWhenGrowing) {
    Held h;
    EXPECT_EQ(h.b->data, nullptr);
    EXPECT_EQ(h.b->capacity | h.b->length | h.b->readPosition, 0u);
    EXPECT_TRUE(h.b->init());
    std::string all;
    for (int i = 0; i < 300; ++i) {
        std::string piece = "piece " + std::to_string(i) + ";";
        ASSERT_TRUE(h.b->append(piece.data(), uint32_t(piece.size())));
        all += piece;
    }
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h.b->data), h.b->length), all);
    EXPECT_GE(h.b->capacity, h.b->length);
}

TEST(OakBuffer, PackMovesUnreadBytesToTheFront) {
    Held h;
    ASSERT_TRUE(h.b->append("consumed|kept", 13));
    // "consumed|" is 9 bytes long, so 4 of the 13 remain unread.
    h.b->readPosition = 9;
    const uint32_t capacity = h.b->capacity;
    ASSERT_TRUE(h.b->pack(4));
    EXPECT_EQ(h.b->readPosition, 0u);
    EXPECT_EQ(h.b->length, 4u);
    EXPECT_EQ(std::memcmp(h.b->data, "kept", 4), 0);
    EXPECT_EQ(h.b->capacity, capacity) << "room was already there";
    EXPECT_EQ(h.b->unreadLength(), 4u);
}

TEST(OakBuffer, RefusesASizeBeyondThirtyTwoBits) {
    Held h;
    ASSERT_TRUE(h.b->append("abc", 3));
    // In 32 bits, 3 + 0xFFFFFFFF wraps to 2, which would seem to fit the existing room.
    EXPECT_FALSE(h.b->pack(0xFFFFFFFFu));
    EXPECT_EQ(h.b->length, 3u);
    EXPECT_EQ(std::memcmp(h.b->data, "abc", 3), 0);
}
