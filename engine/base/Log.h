#pragma once
// Log output: printf-formatted single lines to standard error (the platform's log on a phone).
//   log(...)            one line, a newline is added
//   logAssertion(...)   the line "%s function:%s line:%d" for a broken binding or contract
//   setLogSink(...)     send the lines elsewhere (tests record them)

#include <functional>

namespace eng {

// Writes one formatted line (at most 4095 bytes). Safe to call from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes "<file> function:<function> line:<line>".
void logAssertion(const char* file, const char* function, int line);

// Receives each line without its newline, under the log's lock; an empty function restores
// standard error. Returns the previous sink.
using LogSink = std::function<void(const char* line)>;
LogSink setLogSink(LogSink sink);

}  // namespace eng

#define ENG_LOG_ASSERTION() ::eng::logAssertion(__FILE__, __func__, __LINE__)
