#pragma once
// The strings-file format: one entry per line, "key"="value"; with nothing between the parts. Lines
// end with LF or CR LF. The first "=" splits a line; the key is the text before it less its first and
// last character, the value the text after it less its first and last two characters. Lines without
// "=" are skipped, and so are lines too short to hold the quotes. No escapes are read here.

#include <cstddef>
#include <map>
#include <string>

namespace oak {

// Adds the entries of `data` to `table`; a later entry replaces an earlier one with the same key.
// A leading UTF-8 byte-order mark is ignored.
void parseStringsFile(const char* data, size_t length, std::map<std::string, std::string>& table);

// Turns every backslash followed by "n" into a line feed; every other character is kept.
std::string expandLineBreaks(const std::string& value);

}  // namespace oak
