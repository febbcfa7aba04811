#pragma once
// The one printf-style text formatter: format("%s[%u]", name, i) returns the whole text, however
// long. Lines for the log go through eng::log, which formats into its own bounded line.

#include <cstdarg>
#include <string>

namespace eng {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatV(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace eng
