// Fuzzes the CSV parser with arbitrary table text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/CSVParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // One table reused: each table logs a line when destroyed.
    static CSVParser::Csv* csv = new CSVParser::Csv(nullptr, 0);
    csv->rows.clear();
    csv->header.clear();
    csv->error.clear();
    std::string text(reinterpret_cast<const char*>(data), size);
    csv->Parse(text);
    size_t total = 0;
    for (const auto& row : csv->rows) {
        if (row.header != &csv->header || row.values.empty()) std::abort();
        for (const auto& v : row.values) total += v.size();
    }
    // Fields never hold more characters than the text.
    if (total > size) std::abort();
    if (!csv->rows.empty() && csv->header != csv->rows[0].values) std::abort();
    return 0;
}
