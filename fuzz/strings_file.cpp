// Fuzzes the strings-file parser and the line-break expansion of its values.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "i18n/StringsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> table;
    oak::parseStringsFile(reinterpret_cast<const char*>(data), size, table);
    for (const auto& [key, value] : table) {
        if (key.size() + value.size() > size) std::abort();
        std::string shown = oak::expandLineBreaks(value);
        if (shown.size() > value.size()) std::abort();
    }
    return 0;
}
