#pragma once
// A strict CSV reader. Records end with CR LF; fields are separated by ","; a quoted field may hold
// commas, line breaks and doubled quotes. The first syntax error stops parsing and its message is
// kept in `error`; the records completed before it stay in `rows`.
//
// A path containing ".bin" is read through the encrypted container (storage/BteaFile.h).

#include <cstddef>
#include <string>
#include <vector>

namespace CSVParser {

struct Row {
    // The table's column names; not owned, valid while the table lives. Null until parsing ends.
    const std::vector<std::string>* header = nullptr;
    std::vector<std::string> values;
};

class Csv {
public:
    // Loads the file (see Load) and parses it.
    explicit Csv(const std::string& path);
    // Parses `bytes` as text, up to the first zero byte and at most `len` bytes.
    Csv(const unsigned char* bytes, unsigned long len);
    ~Csv();

    // Rows point at the table's own header: the table is neither copied nor moved.
    Csv(const Csv&) = delete;
    Csv& operator=(const Csv&) = delete;

    // Reads the file through the search paths, decrypting it when the path contains ".bin". Sets
    // `text` only when something was read.
    void Load(const std::string& path, std::string& text);

    // Appends the records of `text` to rows, records the first syntax error, then calls setHeader().
    void Parse(const std::string& text);

    // The row at `index`. Throws the C string "can't return this row (doesn't exist)" past the end.
    Row& operator[](unsigned index);
    const Row& operator[](unsigned index) const;

    // header = the first row's values; every row's header points at it.
    void setHeader();

    std::vector<Row> rows;
    std::vector<std::string> header;
    std::string error;

private:
    void parseText(const char* text, size_t length);
};

}  // namespace CSVParser
