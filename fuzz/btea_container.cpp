// Fuzzes the container reader with bytes a player can put in a save file.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "storage/Xxtea.h"

namespace {
const unsigned char kKey[] = "fuzz-key-0123456789abcdefghij";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    uint32_t m = 0;
    unsigned char* text = xxtea_decrypt(data, uint32_t(size), kKey, 27, &m);
    if (text) {
        // Accepted: m fits the word count, and sealing the text again reads back the same text.
        if (m + 7 < 4 * ((size + 3) / 4) || text[m] != 0) std::abort();
        uint32_t n = 0;
        unsigned char* sealed = xxtea_encrypt(text, m, kKey, 27, &n);
        uint32_t m2 = 0;
        unsigned char* back = xxtea_decrypt(sealed, n, kKey, 27, &m2);
        if (m > 0 && (!back || m2 != m || std::memcmp(back, text, m) != 0)) std::abort();
        std::free(back);
        std::free(sealed);
        std::free(text);
    } else if (m != 0) {
        std::abort();
    }
    return 0;
}
