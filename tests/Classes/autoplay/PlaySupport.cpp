#include "PlaySupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace gftest {

std::string PlayRun::summary() const {
    std::istringstream in(output);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("AUTOPLAY: ", 0) == 0 && line.rfind("AUTOPLAY: measured", 0) != 0) out += line + "\n";
    return out;
}

PlayRun play(const std::string& arguments) {
    PlayRun run;
    std::string command =
        std::string(GLYPHFALL_BINARY_DIR) + "/bin/glyphfall-play --headless " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool launcherUsable() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

void writeFileLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path);
    for (const auto& l : lines) out << l << "\n";
}

}  // namespace gftest
