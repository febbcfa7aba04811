#pragma once
// Runs a command-line tool of this build through the shell and keeps what it printed.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace tooltest {

struct Run {
    int code = -1;    // exit status, -1 when killed by a signal
    std::string out;  // standard output
    std::string err;  // standard error
};

// `command` is a shell command line; "$BIN" stands for the build's bin folder.
inline Run run(const std::string& command) {
    gftest::TempDir dir;
    gftest::writeFile(dir.file("cmd.sh"), "BIN=" GLYPHFALL_BINARY_DIR "/bin\n{\n" + command + "\n} >" +
                                              dir.file("out") + " 2>" + dir.file("err") + "\n");
    Run r;
    const int status = std::system(("/bin/bash " + dir.file("cmd.sh")).c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = gftest::readFile(dir.file("out"));
    r.err = gftest::readFile(dir.file("err"));
    return r;
}

}  // namespace tooltest
