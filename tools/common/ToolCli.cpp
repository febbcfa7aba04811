/*
 * Gives command-line tools one shared way to parse arguments, read input, write output and report
 * failure. setUp comes first: it stores the program name that parse and report put before their
 * messages. A tool leaves if parse returns 0 or more; otherwise it works through readInput and
 * writeOutput, which hand back a reason instead of printing it. Its result then goes through
 * finish, where a late standard output error can still turn success into failure. TemporaryFile
 * stands apart and ties a file on disk to an object's life.
 */
#include "ToolCli.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "engine/base/AtomicFile.h"

namespace gftool {

namespace {
std::string programName = "tool";
}  // namespace

const char* version() {
    return GF_TOOL_VERSION;
}

void setUp(CLI::App& app, const std::string& footer, const std::string& exitCodes) {
    programName = app.get_name();
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", programName + " " + version(), "print the version and exit");
    std::string text = footer;
    if (!text.empty() && text.back() != '\n') text += '\n';
    text +=
        "\"-\" reads standard input or writes standard output wherever a file is named.\n"
        "Exit codes: " +
        exitCodes + ".";
    app.footer(text);
}

int parse(CLI::App& app, int argc, char** argv) {
    // The help and version exceptions derive from ParseError, so their handlers must stand before
    // it, or --help would end as a usage error.
    try {
        app.parse(argc, argv);
        return -1;
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return finish(kOk);
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return finish(kOk);
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << "\n";
        return finish(kOk);
    } catch (const CLI::ParseError& e) {
        std::cerr << programName << ": " << e.what() << "\n"
                  << "Run with --help for more information.\n";
        return kUsage;
    }
}

CLI::Validator decimal() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Skips one leading '-'. Both "" and "-" then have nothing left and fail, "-12"
            // passes, and "12x" fails at the 'x'. Only the characters are checked here, not the
            // range.
            size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
            if (i == text.size()) return "'" + text + "' is not a number";
            for (; i < text.size(); ++i) {
                if (text[i] < '0' || text[i] > '9') return "'" + text + "' is not a decimal number";
            }
            return "";
        },
        "INT");
}

void report(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), message.c_str());
}

bool readInput(const std::string& path, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    const bool standardInput = path == "-";
    std::FILE* f = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    const std::string name = standardInput ? "standard input" : path;
    if (!f) {
        *error = name + ": " + std::strerror(errno);
        return false;
    }
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out->insert(out->end(), chunk, chunk + n);
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may change errno.
    const int err = errno;
    if (!standardInput) std::fclose(f);
    if (failed) {
        *error = name + ": " + std::strerror(err);
        return false;
    }
    return true;
}

bool writeOutput(const std::string& path, const void* data, size_t length, std::string* error) {
    if (path == "-") {
        // A zero length skips fwrite, so data may be null then.
        if (length && std::fwrite(data, 1, length, stdout) != length) {
            *error = std::string("standard output: ") + std::strerror(errno);
            return false;
        }
        if (std::fflush(stdout) != 0) {
            *error = std::string("standard output: ") + std::strerror(errno);
            return false;
        }
        return true;
    }
    std::string why;
    if (!eng::writeFileAtomically(path, data, length, &why)) {
        *error = path + ": not written (" + why + "); a file that was there is kept as it was";
        return false;
    }
    return true;
}

int finish(int code, int failed) {
    std::cout.flush();
    // The flush comes first in the condition, so it runs whatever the code is; ferror also catches
    // a write that failed earlier. A code that already tells of a failure is kept.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && code == kOk) {
        const int err = errno;
        report(std::string("standard output: ") + (err ? std::strerror(err) : "write failed"));
        return failed;
    }
    return code;
}

TemporaryFile::TemporaryFile(const std::vector<uint8_t>& bytes, const std::string& suffix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gf-tool-XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemps fills in the Xs inside the buffer, hence the writable, zero-terminated copy. It
    // needs the suffix length to find them.
    const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        error_ = std::string("cannot make a temporary file: ") + std::strerror(errno);
        return;
    }
    size_t done = 0;
    // write may take only part of the bytes, so the loop goes on from done, and a call interrupted
    // by a signal is repeated.
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    const int err = errno;
    ::close(fd);
    if (done != bytes.size()) {
        ::unlink(name.data());
        error_ = std::string("cannot write a temporary file: ") + std::strerror(err);
        return;
    }
    // Set only after a full write, so a non-empty path means a complete file that the destructor
    // has to remove.
    path_ = name.data();
}

TemporaryFile::~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace gftool
