/*
 * Checks decoding of one- to four-byte sequences and of broken input, and that encoding reverses
 * decoding for valid text.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, DecodesEverySequenceLengthAndReplacesBrokenBytes) {
    struct Case {
        const char* utf8;
        std::u32string codePoints;
    };
    // Each broken byte gives one U+FFFD and decoding goes on with the next byte, so the two bytes
    // left of a three-byte sequence give two.
    const Case cases[] = {
        {"", U""},
        {"Ab", U"Ab"},
        {"\xC3\xA9", U"\u00E9"},                        // é
        {"\xE6\xB8\xB8\xE6\x88\x8F", U"\u6E38\u620F"},  // 游戏
        {"\xF0\x9F\x8E\xAE", U"\U0001F3AE"},            // 🎮
        {"\xFFx", U"\uFFFDx"},                          // no sequence starts with 0xFF
        {"a\xE6\xB8", U"a\uFFFD\uFFFD"},                // cut short at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(eng::decodeUtf8(c.utf8), c.codePoints);
    }
}

TEST(Utf8, EncodingGivesBackTheText) {
    const std::string text = "Ab\xC3\xA9\xE6\xB8\xB8\xF0\x9F\x8E\xAE";
    EXPECT_EQ(eng::encodeUtf8(eng::decodeUtf8(text)), text);
}
