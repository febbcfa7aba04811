#pragma once
// Progress of long work, on standard error: on a terminal one line that updates in place
// ("battles 3 of 40, 0:42 elapsed, about 4:38 left"), otherwise one plain line per step, prefixed
// "PROGRESS: ". The estimate is the mean time per step so far times the steps left.

#include <chrono>
#include <cstdio>
#include <string>

namespace autoplay {

class Progress {
public:
    // `what` names the steps ("battles"); `total` is how many there are (0 prints nothing).
    Progress(std::string what, int total);
    ~Progress();
    // `done` of the total are done.
    void update(int done);
    // The line as update() prints it, without the terminal's control characters; for tests.
    static std::string line(const std::string& what, int done, int total, double elapsedSeconds);

private:
    std::string what_;
    int total_;
    bool terminal_;
    bool open_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace autoplay
