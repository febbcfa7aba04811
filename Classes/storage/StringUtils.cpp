#include "storage/StringUtils.h"

#include <cstdio>

#include "engine/base/base.h"

std::vector<std::string> quorvane_split(const std::string& text, const std::string& delimiter) {
    if (delimiter.empty()) return {text};
    std::vector<std::string> pieces;
    // Searching text + delimiter terminates the last piece; pieces start only inside the text, so a
    // trailing delimiter adds none.
    const std::string work = text + delimiter;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = work.find(delimiter, pos);
        pieces.push_back(work.substr(pos, next - pos));
        pos = next + delimiter.size();
    }
    if (pieces.empty()) pieces.emplace_back();
    return pieces;
}

void string_replace(std::string& text, const std::string& pattern, const std::string& replacement) {
    if (pattern.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(pattern, pos)) != std::string::npos) {
        text.replace(pos, pattern.size(), replacement);
        pos += replacement.size();
    }
}

const char* converIntToString(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    // Autoreleased: lives until the end of the current frame.
    return eng::String::create(text)->getCString();
}
