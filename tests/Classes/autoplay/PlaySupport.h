#pragma once
// Runs the launcher (build/<preset>/bin/glyphfall-play) headless from the tests of the autoplayer,
// record and replay: the real JVM, the real library, fixed-step frames.

#include <string>
#include <vector>

namespace gftest {

struct PlayRun {
    int status = -1;  // the exit code
    std::string output;
    // The "AUTOPLAY: " lines, without the "AUTOPLAY: measured" ones (this machine's figures).
    std::string summary() const;
    bool says(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// glyphfall-play --headless plus the arguments (a shell word list); `environment` goes before the
// command ("JAVA_TOOL_OPTIONS=...").
PlayRun play(const std::string& arguments, const std::string& environment = "");
// The build's resources in `folder` (linked), with a quick configuration: three levels, waves of
// three to five fast monsters, so that a novice's battle lasts seconds. Returns the folder.
std::string quickResources(const std::string& folder);
// The figure after `label` on the summary line that starts with `line` ("gold", "end"), or -1.
int figure(const std::string& summary, const std::string& line, const std::string& label);
// The account file of a save folder as JSON text, read with gf-datafile.
std::string accountJson(const std::string& saveFolder);
// The launcher cannot load the sanitizer build of the library into a JVM.
bool launcherUsable();
// The lines of a text file; and a file written from lines.
std::vector<std::string> fileLines(const std::string& path);
void writeFileLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace gftest
