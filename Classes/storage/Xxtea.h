#pragma once
// The XXTEA block cipher (corrected Block TEA) and the encrypted file container built on it.
//
//   oak::xxteaEncryptWords / oak::xxteaDecryptWords   the raw cipher over n >= 2 words, in place
//   xxtea_encrypt / xxtea_decrypt                     the container: text words + a length word
//
// Container layout: ceil(L / 4) little-endian data words (zero-padded), then L as a 32-bit word,
// all encrypted together when there are at least two words, stored as 4 * N little-endian bytes.
// Only the first 16 key bytes are used; a shorter key is padded with zero bytes.

#include <cstddef>
#include <cstdint>

namespace oak {

// The 128-bit key as four words, bytes 0..15 little-endian; missing bytes are zero.
void xxteaKeyWords(const unsigned char* key, uint32_t keyLength, uint32_t out[4]);

// Encrypts or decrypts n words in place. Does nothing when n < 2.
void xxteaEncryptWords(uint32_t* v, size_t n, const uint32_t key[4]);
void xxteaDecryptWords(uint32_t* v, size_t n, const uint32_t key[4]);

// The one acceptance rule of a container of `words` words whose decrypted length word claims
// `claimed` bytes: 4K - 7 <= claimed <= 4K - 4, in unsigned 32-bit arithmetic as stored (K = 1
// never passes). The game's reader and gf-datafile both decide by it.
bool xxteaAcceptsLength(uint32_t claimed, size_t words);

}  // namespace oak

// Packs data into the container and encrypts it. Returns a buffer of *outLength bytes that the caller
// releases with free(); *outLength is set to 0 first and stays 0 (with a null result) only when the
// buffer cannot be allocated or dataLength is too large for the length word.
unsigned char* xxtea_encrypt(const unsigned char* data, uint32_t dataLength, const unsigned char* key,
                             uint32_t keyLength, uint32_t* outLength);

// Decrypts a container and checks its length word (4K - 7 <= m <= 4K - 4 for K words). On success
// returns m + 1 bytes (the text, then a zero byte) for free() and sets *outLength to m; a rejected or
// empty input returns null with *outLength 0.
unsigned char* xxtea_decrypt(const unsigned char* data, uint32_t dataLength, const unsigned char* key,
                             uint32_t keyLength, uint32_t* outLength);
