/*
 * Verifies the block cipher and the file container built on it. The word routines are compared
 * with an independent reference, first on a fixed vector and then on random blocks. The container
 * tests go through seal and open, which wrap xxtea_encrypt and xxtea_decrypt and free their
 * buffers. A container is the zero-padded text followed by its byte length, encrypted as one
 * block, and that length is what decides on opening whether the result is accepted.
 */
#include "storage/Xxtea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The published reference routine (Wheeler and Needham, "Correction to xtea", 1998): n > 1 encodes,
// n < -1 decodes. Kept in its original shape as an independent check of the implementation.
#define REF_MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z)))
// The macro picks up y, z, sum, p, e and k by name, so these locals cannot be renamed alone.
// Lengths from -1 to 1 leave v unchanged.
void referenceBtea(uint32_t* v, int n, const uint32_t k[4]) {
    const uint32_t DELTA = 0x9e3779b9;
    uint32_t y, z, sum;
    unsigned p, rounds, e;
    if (n > 1) {
        // Short blocks get more rounds: 2 words take 6 + 26 = 32, while 53 words or more take 6.
        rounds = 6 + 52 / n;
        sum = 0;
        z = v[n - 1];
        do {
            sum += DELTA;
            e = (sum >> 2) & 3;
            // The freshly changed word becomes z for the next one, so the words must be handled in
            // ascending order.
            for (p = 0; p < unsigned(n - 1); p++) y = v[p + 1], z = v[p] += REF_MX;
            y = v[0];
            // The last word's right neighbour wraps round to v[0], already changed in this round.
            // The macro relies on p being n - 1 after the loop.
            z = v[n - 1] += REF_MX;
        } while (--rounds);
    } else if (n < -1) {
        n = -n;
        rounds = 6 + 52 / n;
        // Decoding starts from the sum that encoding ended with, wrapped to 32 bits, and counts it
        // down.
        sum = rounds * DELTA;
        y = v[0];
        do {
            e = (sum >> 2) & 3;
            // Words are undone from the last to the first, the reverse of encoding. The loop
            // leaves p at 0, as the macro needs for v[0] afterwards.
            for (p = n - 1; p > 0; p--) z = v[p - 1], y = v[p] -= REF_MX;
            z = v[n - 1];
            y = v[0] -= REF_MX;
            sum -= DELTA;
        } while (--rounds);
    }
}
#undef REF_MX

struct Freed {
    void operator()(unsigned char* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<unsigned char, Freed>;

const unsigned char* bytes(const char* s) {
    return reinterpret_cast<const unsigned char*>(s);
}

std::vector<unsigned char> seal(const std::string& text, const std::string& key) {
    uint32_t n = 12345;
    Buffer out(xxtea_encrypt(bytes(text.data()), uint32_t(text.size()), bytes(key.data()),
                             uint32_t(key.size()), &n));
    EXPECT_TRUE(out);
    return std::vector<unsigned char>(out.get(), out.get() + n);
}

// Opens a container; nullopt-like: returns false when rejected.
bool open(const std::vector<unsigned char>& file, const std::string& key, std::string& text) {
    // The non-zero start value shows whether a rejected call really sets the length to 0.
    uint32_t n = 12345;
    Buffer out(
        xxtea_decrypt(file.data(), uint32_t(file.size()), bytes(key.data()), uint32_t(key.size()), &n));
    if (!out) {
        EXPECT_EQ(n, 0u);
        return false;
    }
    EXPECT_EQ(out.get()[n], 0) << "the text is followed by a zero byte";
    text.assign(reinterpret_cast<const char*>(out.get()), n);
    return true;
}

// Index i counts words, not bytes. Assembling by shifts gives the little-endian value whatever the
// byte order of the machine.
uint32_t wordAt(const std::vector<unsigned char>& b, size_t i) {
    return uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
           uint32_t(b[4 * i + 3]) << 24;
}

const std::string kKey = "0123456789abcdefGHIJKLMNOPQ";  // 27 characters, like the data key

}  // namespace

TEST(Xxtea, PublishedVectorWithZeroKey) {
    const uint32_t key[4] = {0, 0, 0, 0};
    uint32_t v[2] = {0, 0};
    oak::xxteaEncryptWords(v, 2, key);
    EXPECT_EQ(v[0], 0x053704abu);
    EXPECT_EQ(v[1], 0x575d8c80u);
    oak::xxteaDecryptWords(v, 2, key);
    EXPECT_EQ(v[0], 0u);
    EXPECT_EQ(v[1], 0u);
}

TEST(Xxtea, MatchesTheReferenceRoutineForEveryBlockLength) {
    std::mt19937 rng(7);  // 32-bit outputs
    // The range runs past 52 words, where 52 / n becomes 0 and the round count settles at 6, so
    // each possible count is met. The fixed seed keeps failures repeatable.
    for (int n = 2; n <= 70; ++n) {
        uint32_t key[4] = {uint32_t(rng()), uint32_t(rng()), uint32_t(rng()), uint32_t(rng())};
        std::vector<uint32_t> plain(n);
        for (auto& w : plain) w = uint32_t(rng());
        std::vector<uint32_t> ours = plain, ref = plain;
        oak::xxteaEncryptWords(ours.data(), ours.size(), key);
        referenceBtea(ref.data(), n, key);
        ASSERT_EQ(ours, ref) << "encrypting " << n << " words";
        oak::xxteaDecryptWords(ours.data(), ours.size(), key);
        referenceBtea(ref.data(), -n, key);
        ASSERT_EQ(ours, plain) << "decrypting " << n << " words";
        ASSERT_EQ(ref, plain);
    }
}

TEST(Xxtea, KeyBytesAreLittleEndianWordsAndShortKeysArePaddedWithZeros) {
    uint32_t k[4];
    // Of the 19 bytes, the last three must be ignored, because four words take just 16.
    oak::xxteaKeyWords(bytes("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10XYZ"), 19, k);
    EXPECT_EQ(k[0], 0x04030201u);
    EXPECT_EQ(k[3], 0x100f0e0du);
    oak::xxteaKeyWords(bytes("ab"), 2, k);
    // 'a' is 0x61 and lands in the low byte, 'b' is 0x62 in the next.
    EXPECT_EQ(k[0], 0x6261u);
    EXPECT_EQ(k[1] | k[2] | k[3], 0u);
}

// The container is the text words plus a length word, encrypted together: check it word for word
// against the reference routine.
TEST(XxteaContainer, LayoutForTextsOfZeroOneFourAndFiveBytes) {
    struct Case {
        std::string text;
        size_t fileSize;
    };
    const Case cases[] = {{"", 4}, {"A", 8}, {"ABCD", 8}, {"ABCDE", 12}};
    uint32_t k[4];
    oak::xxteaKeyWords(bytes(kKey.data()), 16, k);
    for (const Case& c : cases) {
        std::vector<unsigned char> file = seal(c.text, kKey);
        ASSERT_EQ(file.size(), c.fileSize) << "text of " << c.text.size() << " bytes";
        // Plain words: little-endian text bytes, zero padded, then the length.
        std::vector<uint32_t> words((c.text.size() + 3) / 4 + 1, 0);
        // For "ABCDE" this gives 0x44434241 and 0x00000045; the length word 5 then follows.
        for (size_t i = 0; i < c.text.size(); ++i)
            words[i / 4] |= uint32_t(uint8_t(c.text[i])) << (8 * (i % 4));
        words.back() = uint32_t(c.text.size());
        // A lone length word has no neighbour to mix with and stays unencrypted, which is why an
        // empty text becomes four zero bytes.
        if (words.size() > 1) referenceBtea(words.data(), int(words.size()), k);
        for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(wordAt(file, i), words[i]) << "word " << i;
    }
}

TEST(XxteaContainer, EmptyTextIsFourZeroBytesAndReadsAsNothing) {
    std::vector<unsigned char> file = seal("", kKey);
    EXPECT_EQ(file, std::vector<unsigned char>(4, 0));
    std::string text;
    EXPECT_FALSE(open(file, kKey, text));
}

TEST(XxteaContainer, RoundTripsTextsOfEveryLengthAndBinaryBytes) {
    std::mt19937 rng(3);
    // Lengths 1 to 20 go one by one and cover each padding remainder several times; after that the
    // step of 37 samples longer texts.
    for (size_t len = 1; len < 300; len += (len < 20 ? 1 : 37)) {
        std::string text(len, '\0');
        for (auto& ch : text) ch = char(rng());
        std::string back;
        ASSERT_TRUE(open(seal(text, kKey), kKey, back)) << len;
        EXPECT_EQ(back, text) << len;
    }
}

TEST(XxteaContainer, RejectsWhatTheLengthWordDoesNotAllow) {
    std::string text;
    std::vector<unsigned char> empty;
    EXPECT_FALSE(open(empty, kKey, text)) << "no bytes";
    for (size_t n = 1; n <= 4; ++n)
        EXPECT_FALSE(open(std::vector<unsigned char>(n, 0x5a), kKey, text)) << n << " bytes";

    // Forge containers whose length word is just outside 4K - 7 .. 4K - 4 and just inside it.
    uint32_t k[4];
    oak::xxteaKeyWords(bytes(kKey.data()), uint32_t(kKey.size()), k);
    // Encrypts filler words with a freely chosen length word under the right key, so a refusal can
    // come from the claimed length and not from a wrong key.
    auto forged = [&](size_t words, uint32_t claimed) {
        std::vector<uint32_t> v(words, 0x20202020);
        v.back() = claimed;
        oak::xxteaEncryptWords(v.data(), v.size(), k);
        std::vector<unsigned char> b(4 * words);
        for (size_t i = 0; i < words; ++i)
            for (int j = 0; j < 4; ++j) b[4 * i + j] = uint8_t(v[i] >> (8 * j));
        return b;
    };
    for (size_t K : {2u, 3u, 10u}) {
        // With K words in total, K - 1 carry text. For K = 3 that allows 5 to 8 bytes: 4 would
        // have fitted one word, and 9 would need three.
        uint32_t lo = uint32_t(4 * K - 7), hi = uint32_t(4 * K - 4);
        EXPECT_FALSE(open(forged(K, lo - 1), kKey, text)) << K;
        EXPECT_TRUE(open(forged(K, lo), kKey, text)) << K;
        EXPECT_EQ(text.size(), lo);
        EXPECT_TRUE(open(forged(K, hi), kKey, text)) << K;
        EXPECT_FALSE(open(forged(K, hi + 1), kKey, text)) << K;
        EXPECT_FALSE(open(forged(K, 0xFFFFFFFFu), kKey, text)) << K;
    }
}

TEST(XxteaContainer, AFileCutShortOrTamperedIsRejected) {
    std::vector<unsigned char> file = seal("{\"gold\":100,\"score\":5}", kKey);
    std::string text;
    // Dropping one whole word keeps the size a multiple of 4, so the size alone does not give the
    // cut away.
    std::vector<unsigned char> cut(file.begin(), file.end() - 4);
    EXPECT_FALSE(open(cut, kKey, text));
    file[0] ^= 1;
    // A flipped bit scrambles the whole block, length word included.
    EXPECT_FALSE(open(file, kKey, text));
}

TEST(XxteaContainer, OnlyTheFirstSixteenKeyCharactersMatter) {
    const std::vector<unsigned char> file = seal("player data", kKey);
    std::string text;
    for (size_t i = 16; i < kKey.size(); ++i) {
        std::string other = kKey;
        // The replacement has to differ from the original character, hence the second choice for
        // 'z'.
        other[i] = other[i] == 'z' ? 'y' : 'z';
        EXPECT_TRUE(open(file, other, text)) << "character " << i;
        EXPECT_EQ(text, "player data");
    }
    for (size_t i = 0; i < 16; ++i) {
        std::string other = kKey;
        other[i] ^= 0x01;
        // A wrong key may by chance yield an acceptable length, so a successful open is tolerated
        // as long as the text differs.
        EXPECT_FALSE(open(file, other, text) && text == "player data") << "character " << i;
    }
}
