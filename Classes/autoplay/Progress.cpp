/*
 * Shows how far a long job has come on standard error, with the time elapsed and an estimate of
 * the time left. The constructor starts the clock and checks for a terminal; update() gets its
 * text from line() and either redraws one terminal line or writes a plain one.
 */
#include "autoplay/Progress.h"

#include <unistd.h>

#include <cmath>

namespace autoplay {

namespace {
std::string clock(double seconds) {
    // Rounding comes before the split into units, so 59.6 seconds reads 1:00 and not 0:60.
    const long s = std::lround(std::max(0.0, seconds));
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}
}  // namespace

Progress::Progress(std::string what, int total)
    : what_(std::move(what)),
      total_(total),
      terminal_(::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()) {}

Progress::~Progress() {
    if (open_) std::fputc('\n', stderr);
}

std::string Progress::line(const std::string& what, int done, int total, double elapsed) {
    std::string text = what + " " + std::to_string(done) + " of " + std::to_string(total) + ", " +
                       clock(elapsed) + " elapsed";
    // Step 0 would divide by zero, so it gets no estimate. 2 of 10 after 30 seconds gives 15 a
    // step, times 8 left: 2:00.
    if (done > 0 && done < total) text += ", about " + clock(elapsed / done * (total - done)) + " left";
    return text;
}

void Progress::update(int done) {
    if (total_ <= 0) return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const std::string text = line(what_, done, total_, elapsed);
    if (terminal_) {
        // The escape sequence clears what a longer earlier text left on the line.
        std::fprintf(stderr, "\r%s\033[K", text.c_str());
        open_ = done < total_;
        if (!open_) std::fputc('\n', stderr);
    } else {
        std::fprintf(stderr, "PROGRESS: %s\n", text.c_str());
    }
    std::fflush(stderr);
}

}  // namespace autoplay
