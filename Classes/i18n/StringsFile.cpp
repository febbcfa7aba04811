/*
 * Reads quoted key and value lines into a map by cutting fixed numbers of characters, and expands
 * line breaks in a separate step that callers apply to a value.
 */
#include "i18n/StringsFile.h"

#include <cstring>
#include <string_view>

namespace oak {

namespace {

void parseLine(std::string_view line, std::map<std::string, std::string>& table) {
    // The value is cut from its end, so a leftover CR would shift the cut and leave the closing
    // quote in the text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    std::string_view keyPart = line.substr(0, eq);
    std::string_view valuePart = line.substr(eq + 1);
    // Both sides must at least hold their quotes (and the value its ';').
    if (keyPart.size() < 2 || valuePart.size() < 3) return;
    // For "a"="b"; the key part has 3 characters and yields a, the value part has 4 and yields b.
    table[std::string(keyPart.substr(1, keyPart.size() - 2))] =
        std::string(valuePart.substr(1, valuePart.size() - 3));
}

}  // namespace

void parseStringsFile(const char* data, size_t length, std::map<std::string, std::string>& table) {
    std::string_view text(data, length);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        size_t lf = text.find('\n');
        // Without a final LF, lf is npos and substr takes the rest, so the last line still counts.
        parseLine(text.substr(0, lf), table);
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
}

std::string expandLineBreaks(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

}  // namespace oak
