#pragma once
// The conventions every command-line tool of the tree follows:
//   -h/--help prints the usage on standard output and exits 0; --version prints "NAME VERSION";
//   a usage error prints the reason and a hint on standard error and exits 2;
//   "-" names standard input or standard output wherever a file is read or written;
//   numbers are decimal and checked whole ("12x", "0x10", "abc" and out-of-range values are errors);
//   output files are replaced atomically: a failed write keeps the old file whole and says so;
//   a failed write to standard output is a failure (exit non-zero), never silent.
// Exit codes: 0 done, 1 failed (a message says why), 2 usage error; a tool may use more codes
// above 2 for finer failures, and lists them in its help.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace gftool {

enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

// The tree's version, printed by --version.
const char* version();

// Sets up the conventions on a tool's application: the help flag, --version, and a footer of the
// given text, the "-" rule and the exit codes.
void setUp(CLI::App& app, const std::string& footer = "",
           const std::string& exitCodes = "0 done, 1 failed, 2 usage error");

// Parses the command line. Returns -1 to go on, or the exit code to leave with: 0 after --help or
// --version (on standard output), 2 after a usage error (on standard error).
int parse(CLI::App& app, int argc, char** argv);

// A check that the text is a whole decimal integer: an optional '-' and digits only.
CLI::Validator decimal();

// Prints "NAME: message" on standard error; NAME is the program name given to setUp.
void report(const std::string& message);

// Reads a whole file, or standard input for "-". False with a reason.
bool readInput(const std::string& path, std::vector<uint8_t>* out, std::string* error);

// Replaces a file's content atomically, or writes to standard output for "-" (flushed and checked).
// False with a reason; a file that was there before is left whole.
bool writeOutput(const std::string& path, const void* data, size_t length, std::string* error);
inline bool writeOutput(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    return writeOutput(path, bytes.data(), bytes.size(), error);
}
inline bool writeOutput(const std::string& path, const std::string& text, std::string* error) {
    return writeOutput(path, text.data(), text.size(), error);
}

// The exit code after a tool's work: `code` unless standard output could not be written whole, which
// turns a success into `failed` (with a message).
int finish(int code, int failed = kFailed);

// A private temporary file holding the given bytes (standard input, say), for readers that only
// take a path. Removed on destruction. path() is empty when it could not be made (error() says why).
class TemporaryFile {
public:
    TemporaryFile(const std::vector<uint8_t>& bytes, const std::string& suffix);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

}  // namespace gftool
