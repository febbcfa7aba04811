/*
 * Formats each line into a stack buffer, then passes it to the sink or the platform's output under
 * one mutex, so lines from different threads do not mix.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace eng {

namespace {
std::mutex logMutex;
LogSink logSink;
}  // namespace

void log(const char* format, ...) {
    char line[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(logMutex);
    // The sink runs with the mutex held, and the mutex is not recursive, so a sink must not call
    // log or setLogSink.
    if (logSink)
        logSink(line);
    else
#ifdef __ANDROID__
        __android_log_write(ANDROID_LOG_DEBUG, "glyphfall", line);
#else
        std::fprintf(stderr, "%s\n", line);
#endif
}

void logAssertion(const char* file, const char* function, int line) {
    log("%s function:%s line:%d", file, function, line);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex);
    LogSink previous = std::move(logSink);
    logSink = std::move(sink);
    return previous;
}

}  // namespace eng
