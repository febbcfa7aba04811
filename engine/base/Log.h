#pragma once
// Log output: printf-formatted single lines to standard error (the platform's log on a phone).
//   log(...)            one line, a newline is added
//   logAssertion(...)   the line "%s function:%s line:%d" for a broken binding or contract

namespace eng {

// Writes one formatted line. Safe to call from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes "<file> function:<function> line:<line>".
void logAssertion(const char* file, const char* function, int line);

}  // namespace eng

#define ENG_LOG_ASSERTION() ::eng::logAssertion(__FILE__, __func__, __LINE__)
