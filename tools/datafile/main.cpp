// gf-datafile: the encrypted data-file container from the command line.
//
//   gf-datafile [--key KEY | --key-file FILE] encrypt IN OUT
//   gf-datafile [--key KEY | --key-file FILE] decrypt IN OUT     (OUT "-": standard output)
//   gf-datafile [--key KEY | --key-file FILE] check IN
//
// The key is the build's data key unless --key, --key-file or the environment variable
// GLYPHFALL_DATA_KEY names another. Output files are replaced atomically.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AtomicFile.h"
#include "storage/DataKey.h"
#include "storage/Xxtea.h"

namespace {

enum Exit { Ok = 0, Usage = 1, NoInput = 2, Rejected = 3, WriteFailed = 4 };

const char kUsage[] =
    "usage: gf-datafile [--key KEY | --key-file FILE] COMMAND ...\n"
    "  encrypt IN OUT   seal IN into the data container, written to OUT\n"
    "  decrypt IN OUT   open the container IN, its text written to OUT (\"-\": standard output)\n"
    "  check IN         show the claimed length and whether the container is accepted\n"
    "The key is the build's data key unless --key, --key-file or GLYPHFALL_DATA_KEY gives another.\n"
    "Exit codes: 0 done, 1 usage, 2 input missing or unreadable, 3 container rejected (wrong key or\n"
    "not a data file), 4 output not written.\n";

struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};

bool readFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "gf-datafile: %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    int err = errno;
    std::fclose(f);
    if (!ok) std::fprintf(stderr, "gf-datafile: %s: %s\n", path.c_str(), std::strerror(err));
    if (ok && bytes.size() > 0xFFFFFFF0u) {
        std::fprintf(stderr, "gf-datafile: %s: too large for the container\n", path.c_str());
        ok = false;
    }
    return ok;
}

int writeOutput(const std::string& path, const unsigned char* data, size_t length) {
    if (path == "-") {
        if (length && std::fwrite(data, 1, length, stdout) != length) return WriteFailed;
        return std::fflush(stdout) == 0 ? Ok : WriteFailed;
    }
    if (!eng::writeFileAtomically(path, data, length)) {
        std::fprintf(stderr, "gf-datafile: %s: not written\n", path.c_str());
        return WriteFailed;
    }
    return Ok;
}

// What the reader makes of a file: the claimed length and the accepted range.
struct Verdict {
    size_t words = 0;
    uint32_t claimed = 0;
    bool accepted = false;
    // Four zero bytes: what an empty text is sealed into. The reader takes it as "no data".
    bool emptyText = false;
};

Verdict inspect(const std::vector<unsigned char>& bytes, const std::string& key) {
    Verdict v;
    v.words = (bytes.size() + 3) / 4;
    if (v.words == 0) return v;
    v.emptyText = bytes.size() == 4 && !bytes[0] && !bytes[1] && !bytes[2] && !bytes[3];
    std::vector<unsigned char> padded(bytes);
    padded.resize(v.words * 4, 0);
    std::vector<uint32_t> w(v.words);
    for (size_t i = 0; i < v.words; ++i)
        w[i] = uint32_t(padded[4 * i]) | uint32_t(padded[4 * i + 1]) << 8 |
               uint32_t(padded[4 * i + 2]) << 16 | uint32_t(padded[4 * i + 3]) << 24;
    uint32_t k[4];
    oak::xxteaKeyWords(reinterpret_cast<const unsigned char*>(key.data()), uint32_t(key.size()), k);
    oak::xxteaDecryptWords(w.data(), w.size(), k);
    v.claimed = w.back();
    uint32_t k4 = uint32_t(4 * v.words);
    v.accepted = v.claimed >= k4 - 7 && v.claimed <= k4 - 4;
    return v;
}

bool looksLikePlainText(const std::vector<unsigned char>& bytes) {
    size_t n = bytes.size() < 512 ? bytes.size() : 512;
    if (n == 0) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = bytes[i];
        if (c < 0x09 || (c > 0x0D && c < 0x20) || c == 0x7F) return false;
    }
    return true;
}

void explainRejection(const std::string& in, const std::vector<unsigned char>& bytes, const Verdict& v) {
    if (bytes.empty()) {
        std::fprintf(stderr, "gf-datafile: %s: rejected: the file is empty\n", in.c_str());
    } else if (v.words < 2) {
        std::fprintf(stderr, "gf-datafile: %s: rejected: %zu bytes is too short for a data file\n",
                     in.c_str(), bytes.size());
    } else {
        std::fprintf(stderr,
                     "gf-datafile: %s: rejected: claimed length %u outside %zu..%zu for %zu words "
                     "(wrong key, damaged file, or not a data file)\n",
                     in.c_str(), v.claimed, 4 * v.words - 7, 4 * v.words - 4, v.words);
    }
    if (looksLikePlainText(bytes))
        std::fprintf(stderr, "gf-datafile: %s: it looks like plain text, not an encrypted file\n",
                     in.c_str());
}

int encrypt(const std::string& in, const std::string& out, const std::string& key) {
    std::vector<unsigned char> bytes;
    if (!readFile(in, bytes)) return NoInput;
    uint32_t length = 0;
    std::unique_ptr<unsigned char, FreeDeleter> sealed(
        xxtea_encrypt(bytes.data(), uint32_t(bytes.size()),
                      reinterpret_cast<const unsigned char*>(key.data()), uint32_t(key.size()), &length));
    if (!sealed) {
        std::fprintf(stderr, "gf-datafile: %s: out of memory\n", in.c_str());
        return WriteFailed;
    }
    return writeOutput(out, sealed.get(), length);
}

int decrypt(const std::string& in, const std::string& out, const std::string& key) {
    std::vector<unsigned char> bytes;
    if (!readFile(in, bytes)) return NoInput;
    uint32_t length = 0;
    std::unique_ptr<unsigned char, FreeDeleter> plain(
        xxtea_decrypt(bytes.data(), uint32_t(bytes.size()),
                      reinterpret_cast<const unsigned char*>(key.data()), uint32_t(key.size()), &length));
    if (!plain) {
        Verdict v = inspect(bytes, key);
        if (v.emptyText) return writeOutput(out, nullptr, 0);
        explainRejection(in, bytes, v);
        return Rejected;
    }
    return writeOutput(out, plain.get(), length);
}

int check(const std::string& in, const std::string& key) {
    std::vector<unsigned char> bytes;
    if (!readFile(in, bytes)) return NoInput;
    Verdict v = inspect(bytes, key);
    std::printf("%s: %zu bytes, %zu words\n", in.c_str(), bytes.size(), v.words);
    if (v.words > 0) std::printf("claimed length: %u\n", v.claimed);
    if (v.accepted) {
        std::printf("accepted: %u bytes of text\n", v.claimed);
        return Ok;
    }
    if (v.emptyText) {
        std::printf("the container of an empty text (the game reads it as no data)\n");
        return Ok;
    }
    std::printf("rejected\n");
    explainRejection(in, bytes, v);
    return Rejected;
}

bool readKeyFile(const std::string& path, std::string& key) {
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes)) return false;
    key.assign(bytes.begin(), bytes.end());
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string key(oak::dataKey(), oak::kDataKeyLength);
    if (const char* env = std::getenv("GLYPHFALL_DATA_KEY"); env && *env) key = env;

    std::vector<std::string> args(argv + 1, argv + argc);
    size_t i = 0;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        if (args[i] == "--help") {
            std::fputs(kUsage, stdout);
            return Ok;
        }
        if ((args[i] == "--key" || args[i] == "--key-file") && i + 1 < args.size()) {
            if (args[i] == "--key") {
                key = args[i + 1];
            } else if (!readKeyFile(args[i + 1], key)) {
                return NoInput;
            }
            ++i;
            continue;
        }
        std::fprintf(stderr, "gf-datafile: unknown option %s\n%s", args[i].c_str(), kUsage);
        return Usage;
    }
    if (key.empty()) {
        std::fprintf(stderr, "gf-datafile: the key is empty\n");
        return Usage;
    }

    std::vector<std::string> rest(args.begin() + long(i), args.end());
    if (rest.size() == 3 && rest[0] == "encrypt") return encrypt(rest[1], rest[2], key);
    if (rest.size() == 3 && rest[0] == "decrypt") return decrypt(rest[1], rest[2], key);
    if (rest.size() == 2 && rest[0] == "check") return check(rest[1], key);
    std::fputs(kUsage, stderr);
    return Usage;
}
