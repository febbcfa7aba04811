/*
 * Encrypts and decrypts byte buffers as 32-bit words, with the text length packed into the last
 * word. Both container functions copy the input into a new malloc block, convert between
 * little-endian bytes and host words, derive four key words and run the cipher in place.
 * Decryption then accepts the block only if its length word fits the word count. No state is kept
 * between calls.
 */
#include "storage/Xxtea.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace oak {

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

// Computes the change to one word from its neighbours, y the next and z the previous, wrapping
// around the block. Encryption adds the value and decryption subtracts it, so both must pass
// identical arguments.
inline uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const uint32_t* k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

inline uint32_t loadLE(const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// On little-endian hosts the one call is in a discarded branch, and the attribute prevents an
// unused-function warning.
[[maybe_unused]] inline void storeLE(uint32_t w, unsigned char* b) {
    b[0] = static_cast<unsigned char>(w);
    b[1] = static_cast<unsigned char>(w >> 8);
    b[2] = static_cast<unsigned char>(w >> 16);
    b[3] = static_cast<unsigned char>(w >> 24);
}

// Little-endian bytes to host words and back, in place; nothing to do on little-endian hosts.
void wordsFromLE(uint32_t* v, size_t n) {
    if constexpr (std::endian::native != std::endian::little)
        for (size_t i = 0; i < n; ++i) v[i] = loadLE(reinterpret_cast<const unsigned char*>(v + i));
}

void wordsToLE(uint32_t* v, size_t n) {
    if constexpr (std::endian::native != std::endian::little)
        for (size_t i = 0; i < n; ++i) {
            uint32_t w = v[i];
            storeLE(w, reinterpret_cast<unsigned char*>(v + i));
        }
}

}  // namespace

void xxteaKeyWords(const unsigned char* key, uint32_t keyLength, uint32_t out[4]) {
    unsigned char bytes[16] = {};
    if (key && keyLength) std::memcpy(bytes, key, keyLength < 16 ? keyLength : 16);
    for (int i = 0; i < 4; ++i) out[i] = loadLE(bytes + 4 * i);
}

void xxteaEncryptWords(uint32_t* v, size_t n, const uint32_t key[4]) {
    if (n < 2) return;
    // Short blocks get more rounds: 2 words run 32, 13 run 10, 53 or more run 6.
    uint32_t rounds = 6 + static_cast<uint32_t>(52 / n);
    uint32_t sum = 0, y, z = v[n - 1];
    do {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        size_t p;
        for (p = 0; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, key);
        }
        y = v[0];
        // Here p is n - 1, and y is the v[0] already changed in this round.
        z = v[n - 1] += mx(sum, y, z, p, e, key);
    } while (--rounds);
}

void xxteaDecryptWords(uint32_t* v, size_t n, const uint32_t key[4]) {
    if (n < 2) return;
    uint32_t rounds = 6 + static_cast<uint32_t>(52 / n);
    // Starts at the sum encryption ended with, modulo 2^32, then undoes rounds and words in
    // reverse, so each word meets the neighbours it was encrypted with.
    uint32_t sum = rounds * kDelta, y = v[0], z;
    do {
        uint32_t e = (sum >> 2) & 3;
        size_t p;
        for (p = n - 1; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, key);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, key);
        sum -= kDelta;
    } while (--rounds);
}

bool xxteaAcceptsLength(uint32_t claimed, size_t words) {
    // Unsigned 32-bit comparison, as stored: K = 1 gives 4K - 7 = 2^32 - 3 > 4K - 4, so never passes.
    const uint32_t k4 = static_cast<uint32_t>(4 * words);
    // For 3 words this accepts 5 to 8, the text lengths that need two data words.
    return claimed >= k4 - 7 && claimed <= k4 - 4;
}

}  // namespace oak

// The cipher runs in place on the output block, viewed as words: one copy in, none out.
unsigned char* xxtea_encrypt(const unsigned char* data, uint32_t dataLength, const unsigned char* key,
                             uint32_t keyLength, uint32_t* outLength) {
    *outLength = 0;
    // 4 * N must fit the 32-bit out-length.
    if (dataLength > 0xFFFFFFFFu - 7) return nullptr;
    // Data words rounded up, plus the length word: 5 bytes give 3 words, 0 bytes give 1.
    const size_t words = (size_t(dataLength) + 3) / 4 + 1;
    auto* out = static_cast<unsigned char*>(std::malloc(words * 4));
    if (!out) return nullptr;
    if (dataLength) std::memcpy(out, data, dataLength);
    // Clears the 0 to 3 padding bytes, which malloc leaves undefined; otherwise equal texts could
    // encrypt differently.
    std::memset(out + dataLength, 0, words * 4 - 4 - dataLength);

    auto* v = reinterpret_cast<uint32_t*>(out);
    // Skips the length word, which is stored next as a host value.
    oak::wordsFromLE(v, words - 1);
    v[words - 1] = dataLength;
    uint32_t k[4];
    oak::xxteaKeyWords(key, keyLength, k);
    oak::xxteaEncryptWords(v, words, k);
    oak::wordsToLE(v, words);
    *outLength = static_cast<uint32_t>(words * 4);
    return out;
}

unsigned char* xxtea_decrypt(const unsigned char* data, uint32_t dataLength, const unsigned char* key,
                             uint32_t keyLength, uint32_t* outLength) {
    *outLength = 0;
    // With no input, words would be 0 and v[words - 1] would lie outside the block.
    if (dataLength == 0) return nullptr;
    const size_t words = (size_t(dataLength) + 3) / 4;
    auto* out = static_cast<unsigned char*>(std::malloc(words * 4));
    if (!out) return nullptr;
    std::memcpy(out, data, dataLength);
    std::memset(out + dataLength, 0, words * 4 - dataLength);

    auto* v = reinterpret_cast<uint32_t*>(out);
    oak::wordsFromLE(v, words);
    uint32_t k[4];
    oak::xxteaKeyWords(key, keyLength, k);
    oak::xxteaDecryptWords(v, words, k);

    const uint32_t m = v[words - 1];
    if (!oak::xxteaAcceptsLength(m, words)) {
        std::free(out);
        return nullptr;
    }
    // The length word is skipped because m already holds it; with 3 words and m = 8, the
    // terminator overwrites its first byte.
    oak::wordsToLE(v, words - 1);
    // m <= 4K - 4: the terminating zero lands inside the data words.
    out[m] = 0;
    *outLength = m;
    return out;
}
