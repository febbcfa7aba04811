// gf-datafile: the encrypted data-file container from the command line.
//
//   gf-datafile [--key KEY | --key-file FILE] encrypt IN OUT
//   gf-datafile [--key KEY | --key-file FILE] decrypt IN OUT
//   gf-datafile [--key KEY | --key-file FILE] check IN
//
// "-" is standard input or output. The key is the build's data key unless --key, --key-file or the
// environment variable GLYPHFALL_DATA_KEY names another: 27 printable characters, of which the first
// 16 are key material. Output files are replaced atomically; one in a save folder (the account file,
// or any file beside the game's "save.lock") only under the game's lock, which a running game holds.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ToolCli.h"
#include "storage/DataKey.h"
#include "storage/SaveFolder.h"
#include "storage/Xxtea.h"

namespace {

// Ok and Usage have the same numbers as gftool's kOk and kUsage, so run can return the result of
// parse unchanged. A failed write is 4 here, not gftool's 1, which is why main hands WriteFailed
// to finish.
enum Exit { Ok = 0, NoInput = 1, Usage = 2, Rejected = 3, WriteFailed = 4, InUse = 5 };

// The buffers from xxtea_encrypt and xxtea_decrypt are given back with free, so a plain
// unique_ptr, which uses delete, would not do.
struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};

bool readFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::string error;
    if (!gftool::readInput(path, &bytes, &error)) {
        gftool::report(error);
        return false;
    }
    // Sizes are later cast to uint32_t for the xxtea calls. This limit keeps the casts from
    // wrapping and leaves 15 values spare, enough to round a size up to whole words.
    if (bytes.size() > 0xFFFFFFF0u) {
        gftool::report(path + ": too large for the container");
        return false;
    }
    return true;
}

// A save folder (one holding the game's lock file, or an account file being written) is written
// only under the game's lock: a running game would overwrite the file or lose its own updates.
bool needsSaveFolderLock(const std::filesystem::path& out, const std::filesystem::path& folder) {
    // With an error_code, exists does not throw; a folder that cannot be examined counts as having
    // no lock file.
    std::error_code ec;
    return out.filename() == "zebplayerinfo.data" ||
           std::filesystem::exists(folder / oak::SaveFolderLock::kFileName, ec);
}

int writeOutput(const std::string& path, const unsigned char* data, size_t length) {
    // Declared outside the block below so that the lock object lives until the write is over.
    oak::SaveFolderLock lock;
    if (path != "-") {
        std::filesystem::path out(path);
        // A bare name such as "a.data" has an empty parent path, so "." stands for its folder.
        std::filesystem::path folder = out.has_parent_path() ? out.parent_path() : std::filesystem::path(".");
        // The lock is tried only if the folder needs it, and only kInUse stops the write.
        if (needsSaveFolderLock(out, folder) && lock.lock(folder.string()) == oak::SaveFolderLock::kInUse) {
            gftool::report(lock.problem());
            return InUse;
        }
    }
    std::string error;
    if (!gftool::writeOutput(path, data, length, &error)) {
        gftool::report(error);
        return WriteFailed;
    }
    return Ok;
}

// A key is what the build's key is: kDataKeyLength printable ASCII characters.
std::string keyProblem(const std::string& key) {
    // The length must match exactly: a 27-character key with a newline still on it counts 28 and
    // is refused. An empty result means the key can be used.
    if (key.size() != oak::kDataKeyLength)
        return "the key has " + std::to_string(key.size()) + " characters, not " +
               std::to_string(oak::kDataKeyLength);
    for (unsigned char c : key) {
        if (c < 0x20 || c > 0x7E) return "the key holds a character that is not printable ASCII";
    }
    return "";
}

// What the reader makes of a file: the claimed length and the accepted range.
struct Verdict {
    size_t words = 0;
    uint32_t claimed = 0;
    bool accepted = false;
    // Four zero bytes: what an empty text is sealed into. The reader takes it as "no data".
    bool emptyText = false;
};

// Repeats the decryption at word level to get at the claimed length, which decrypt cannot learn
// from a null result. check relies on this alone and never builds the text.
Verdict inspect(const std::vector<unsigned char>& bytes, const std::string& key) {
    Verdict v;
    // Rounds up to whole words: 9 bytes make 3 words, and the copy below is padded with zeros to
    // 12 bytes.
    v.words = (bytes.size() + 3) / 4;
    if (v.words == 0) return v;
    // Tested on the raw bytes, before any decryption.
    v.emptyText = bytes.size() == 4 && !bytes[0] && !bytes[1] && !bytes[2] && !bytes[3];
    std::vector<unsigned char> padded(bytes);
    padded.resize(v.words * 4, 0);
    std::vector<uint32_t> w(v.words);
    // Bytes are joined lowest first whatever the machine's byte order: 01 02 00 00 becomes 0x0201,
    // or 513. The casts come before the shifts so that a high byte shifted by 24 does not overflow
    // a signed int.
    for (size_t i = 0; i < v.words; ++i)
        w[i] = uint32_t(padded[4 * i]) | uint32_t(padded[4 * i + 1]) << 8 |
               uint32_t(padded[4 * i + 2]) << 16 | uint32_t(padded[4 * i + 3]) << 24;
    uint32_t k[4];
    oak::xxteaKeyWords(reinterpret_cast<const unsigned char*>(key.data()), uint32_t(key.size()), k);
    oak::xxteaDecryptWords(w.data(), w.size(), k);
    // The last decrypted word holds the text length. With 3 words, two are left for text, so a
    // length of 5 to 8 is in range, the same bounds that explainRejection prints.
    v.claimed = w.back();
    v.accepted = oak::xxteaAcceptsLength(v.claimed, v.words);
    return v;
}

// Judges the first 512 bytes. Tab to carriage return and bytes from 0x80 up are allowed, so UTF-8
// text passes. 28 of the 256 byte values are refused, so a long encrypted file will hardly pass,
// but a very short one may by chance.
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
        // The cases must stay in this order: below two words, 4 * words - 7 in the last message
        // would wrap around, as it is unsigned.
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
    // The input was read by now, so this counts as output not written rather than as missing
    // input.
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
    // Null stands for a refused container and for an empty text alike; inspect tells them apart.
    // The empty text still writes an empty OUT and succeeds.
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
    // An empty file has no words, so inspect returned before it had a claimed length to show.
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
    // Trailing line ends are dropped, so a key saved by a text editor keeps its 27 characters.
    // Spaces stay, as they are valid key characters.
    key.assign(bytes.begin(), bytes.end());
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    return true;
}

int run(int argc, char** argv) {
    CLI::App app("The encrypted data-file container: seal, open and check files with the data key.",
                 "gf-datafile");
    gftool::setUp(app,
                  "The key is the build's data key unless --key, --key-file or GLYPHFALL_DATA_KEY gives "
                  "another:\n27 printable ASCII characters, of which the first 16 are key material.",
                  "0 done, 1 input missing or unreadable, 2 usage error (a key of the wrong\nshape too), "
                  "3 container rejected (wrong key or not a data file), 4 output not written, 5 the\n"
                  "save folder of OUT is in use by a running game");
    app.require_subcommand(1);
    // Lets --key and --key-file also follow the subcommand, as in "check IN --key KEY".
    // Subcommands take this setting over when they are added, so it has to come before them.
    app.fallthrough();
    std::string keyText, keyFile;
    auto* keyOption = app.add_option("--key", keyText, "the key itself");
    app.add_option("--key-file", keyFile, "a file holding the key (\"-\": standard input)")
        ->excludes(keyOption);
    // The subcommands can share these two because exactly one of them is accepted per run.
    std::string in, out;
    CLI::App* encryptCommand =
        app.add_subcommand("encrypt", "seal IN into the data container, written to OUT");
    encryptCommand->add_option("IN", in, "the plain file")->required();
    encryptCommand->add_option("OUT", out, "the container to write")->required();
    CLI::App* decryptCommand =
        app.add_subcommand("decrypt", "open the container IN, its text written to OUT");
    decryptCommand->add_option("IN", in, "the container")->required();
    decryptCommand->add_option("OUT", out, "the text to write")->required();
    CLI::App* checkCommand =
        app.add_subcommand("check", "show the claimed length and whether the container is accepted");
    checkCommand->add_option("IN", in, "the container")->required();
    if (int code = gftool::parse(app, argc, argv); code >= 0) return code;

    // The sources go from weakest to strongest: the build's key, then the environment variable if
    // it is not empty, then the command line. source follows along so that a bad key is reported
    // by where it came from, without printing it.
    std::string key(oak::dataKey(), oak::kDataKeyLength);
    std::string source = "the build's key";
    if (const char* env = std::getenv("GLYPHFALL_DATA_KEY"); env && *env) {
        key = env;
        source = "GLYPHFALL_DATA_KEY";
    }
    // Asks whether the option was given, not whether it has text, so an empty --key is refused by
    // keyProblem instead of falling back to another key.
    if (*keyOption) {
        key = keyText;
        source = "--key";
    } else if (!keyFile.empty()) {
        if (!readKeyFile(keyFile, key)) return NoInput;
        source = keyFile;
    }
    if (const std::string problem = keyProblem(key); !problem.empty()) {
        gftool::report(source + ": " + problem);
        return Usage;
    }

    if (*encryptCommand) return encrypt(in, out, key);
    if (*decryptCommand) return decrypt(in, out, key);
    return check(in, key);
}

}  // namespace

int main(int argc, char** argv) {
    // check prints its findings through buffered output, so a full disk may show only here: Ok
    // then becomes 4, while Rejected stays 3.
    return gftool::finish(run(argc, argv), WriteFailed);
}
