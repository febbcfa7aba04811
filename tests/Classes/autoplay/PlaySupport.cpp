/*
 * Runs the built command line programs for tests and turns what they leave into values that can be
 * compared. A test can build a resource folder with quickResources(), hand it to play(), reduce
 * the output with PlayRun::summary() and pick single numbers with figure(). The remaining
 * functions read a saved account and read or write text files line by line.
 */
#include "PlaySupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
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

// Both strings go to the shell as they stand, so the caller quotes what needs it. The environment
// goes in front as NAME=value, and error output is mixed into the normal output.
PlayRun play(const std::string& arguments, const std::string& environment) {
    PlayRun run;
    std::string command = environment + (environment.empty() ? "" : " ") + std::string(GLYPHFALL_BINARY_DIR) +
                          "/bin/glyphfall-play --headless " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    int status = pclose(pipe);
    // -1 stands for a command that did not exit normally, for example one ended by a signal.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// GCC announces the address sanitizer by a macro, Clang through __has_feature. That test is nested
// because a compiler without it could not parse the expression.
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

namespace {
// Drops the exit status: a command that failed without output looks like one that had nothing to
// say.
std::string output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Each row of RANDOM_TYPE and MOVE_TYPE adds up to 100, such as 30 + 30 + 20 + 20 + 0.
const char* const kQuickConfig = R"({"VERSION":"quick","MAX_LEVEL":3,"SCORE":[60,150],
  "MIN_NUM":[3,3,4],"MAX_NUM":[3,4,5],"COOL_TIME":[1.5,1.2,1.0],"SPEED":[900,1000,1100],
  "RANDOM_TYPE":[[60,40,0,0,0],[40,40,20,0,0],[30,30,20,20,0]],"MOVE_TYPE":[[100,0],[90,10],[80,20]],
  "MONSTER_SCORE_LIST":[10,15,20,40,70],"AchievementConfig":[
  {"gid":1,"type":0,"subType":0,"value":100,"googleKey":"quick100"},
  {"gid":10,"type":2,"subType":0,"value":2,"googleKey":"quickTwo"}]})";
}  // namespace

std::string quickResources(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(GLYPHFALL_RESOURCES_DIR)) {
        std::string name = entry.path().filename().string();
        // A link named config.bin would let the write below go through to the shared resources.
        if (name == "config.bin" || name == "gameConfig.json") continue;
        // Throws if the name exists already, so the folder has to be a fresh one.
        fs::create_symlink(entry.path(), fs::path(folder) / name);
    }
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the next command reads it.
    std::ofstream(folder + "/quick.json") << kQuickConfig;
    output(std::string(GLYPHFALL_BINARY_DIR) + "/bin/gf-datafile encrypt " + folder + "/quick.json " +
           folder + "/config.bin");
    return folder;
}

int figure(const std::string& summary, const std::string& line, const std::string& label) {
    std::istringstream in(summary);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("AUTOPLAY: " + line + " ", 0) != 0) continue;
        size_t at = l.find(" " + label + " ");
        if (at == std::string::npos) continue;
        // The 2 skips the blanks around the label: in "AUTOPLAY: total strokes 12" the match is at
        // 15, and 15 + 7 + 2 = 24 is where 12 begins. If nothing matches, the result is -1.
        return std::atoi(l.c_str() + at + label.size() + 2);
    }
    return -1;
}

std::string accountJson(const std::string& saveFolder) {
    return output(std::string(GLYPHFALL_BINARY_DIR) + "/bin/gf-datafile decrypt " + saveFolder +
                  "/zebplayerinfo.data -");
}

std::vector<std::string> fileLines(const std::string& path) {
    // A file that cannot be opened gives an empty list, just like an empty file.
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
