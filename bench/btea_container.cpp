// Container encryption and decryption throughput, from an account-file size up to 1 MB.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "storage/Xxtea.h"

namespace {

// 27 characters; the literal's closing zero is not part of the length passed with the key.
const unsigned char kKey[] = "0123456789abcdefGHIJKLMNOPQ";

void BM_Encrypt(benchmark::State& state) {
    std::string text(size_t(state.range(0)), 'x');
    for (auto _ : state) {
        uint32_t n = 0;
        // The result is a new buffer freed in the same round, so the measured time includes its
        // allocation and release.
        unsigned char* out = xxtea_encrypt(reinterpret_cast<const unsigned char*>(text.data()),
                                           uint32_t(text.size()), kKey, 27, &n);
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_Decrypt(benchmark::State& state) {
    std::string text(size_t(state.range(0)), 'x');
    uint32_t n = 0;
    // Sealed once outside the loop, so only decryption is timed. Decryption needs n, the sealed
    // length, not the text's length.
    unsigned char* sealed = xxtea_encrypt(reinterpret_cast<const unsigned char*>(text.data()),
                                          uint32_t(text.size()), kKey, 27, &n);
    for (auto _ : state) {
        uint32_t m = 0;
        unsigned char* out = xxtea_decrypt(sealed, n, kKey, 27, &m);
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    std::free(sealed);
    // Counts plain text bytes, as BM_Encrypt does, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// 4096, 65536 and 1048576 bytes of plain text, the same for both directions.
BENCHMARK(BM_Encrypt)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_Decrypt)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
