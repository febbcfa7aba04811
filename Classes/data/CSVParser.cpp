#include "data/CSVParser.h"

#include <cstring>

#include "engine/base/Log.h"
#include "storage/BteaFile.h"

namespace CSVParser {

namespace {

const char kEmptyLine[] = "语法错误：有空行";
const char kBadQuote[] = "语法错误： 转义字符 \" 不能完成转义 或 引号字段结尾引号没有紧贴字段分隔符";
const char kBareCr[] = "语法错误： 行分隔用了回车 \\r。但未使用回车换行 \\r\\n ";
const char kUnclosedQuote[] = "语法错误： 引号字段未闭合";
const char kNoSuchRow[] = "can't return this row (doesn't exist)";

enum State { LineStart, Plain, Quoted, AfterComma, QuoteInQuoted, AfterCr };

// First position in [p, end) holding ',' or '\r', or end.
inline const char* findPlainStop(const char* p, const char* end) {
    while (p < end && *p != ',' && *p != '\r') ++p;
    return p;
}

}  // namespace

Csv::Csv(const std::string& path) {
    std::string text;
    Load(path, text);
    Parse(text);
}

Csv::Csv(const unsigned char* bytes, unsigned long len) {
    const char* text = reinterpret_cast<const char*>(bytes);
    parseText(text, bytes ? strnlen(text, len) : 0);
}

Csv::~Csv() {
    eng::log("Csv delloc");
}

void Csv::Load(const std::string& path, std::string& text) {
    std::string content = readBteaFile(path, path.find(".bin") != std::string::npos);
    if (!content.empty()) text = std::move(content);
}

void Csv::Parse(const std::string& text) {
    parseText(text.data(), text.size());
}

// One pass of the state table. Two shortcuts keep it fast without changing its result: a plain field
// (which starts with an ordinary character and runs to the next ',' or CR) is scanned in one go, and
// a quoted field without doubled quotes is taken straight from the text.
void Csv::parseText(const char* text, size_t length) {
    if (length == 0) {
        eng::log("Csv::Load Parse file text is empty");
        return;
    }
    const char* p = text;
    const char* const end = p + length;
    // Every record but the last ends in a line feed: reserve that many rows up front.
    size_t lines = 1;
    for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\n', size_t(end - q)))); ++q)
        ++lines;
    rows.reserve(rows.size() + lines);
    State state = LineStart;
    std::string field;  // the quoted field being unescaped, or a field cut off by the end of the text
    Row record;
    size_t lastWidth = 0;
    const char* failure = nullptr;

    auto pushField = [&] {
        record.values.push_back(std::move(field));
        field.clear();
    };
    auto endRecord = [&] {
        lastWidth = record.values.size();
        rows.push_back(std::move(record));
        record = Row();
        record.values.reserve(lastWidth);
    };

    while (p < end && !failure) {
        const char c = *p;
        switch (state) {
            case LineStart:
            case AfterComma:
                if (c == '"') {
                    field.clear();
                    state = Quoted;
                    ++p;
                } else if (c == ',') {
                    record.values.emplace_back();
                    state = AfterComma;
                    ++p;
                } else if (c == '\r' && state == AfterComma) {
                    record.values.emplace_back();
                    state = AfterCr;
                    ++p;
                } else if ((c == '\r' || c == '\n') && state == LineStart) {
                    failure = kEmptyLine;
                } else {
                    // The character starts a plain field: scanned below, not consumed here.
                    state = Plain;
                }
                break;
            case Plain: {
                // A plain field runs to the next ',' or CR; LF and quotes are ordinary characters.
                const char* stop = findPlainStop(p, end);
                if (stop == end) {
                    field.assign(p, stop);
                    p = end;
                    break;
                }
                record.values.emplace_back(p, stop);
                state = *stop == ',' ? AfterComma : AfterCr;
                p = stop + 1;
                break;
            }
            case Quoted: {
                const char* quote = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
                if (!quote) {
                    p = end;
                    break;
                }
                if (field.empty() && quote + 1 < end && (quote[1] == ',' || quote[1] == '\r')) {
                    record.values.emplace_back(p, quote);
                    state = quote[1] == ',' ? AfterComma : AfterCr;
                    p = quote + 2;
                    break;
                }
                field.append(p, quote);
                state = QuoteInQuoted;
                p = quote + 1;
                break;
            }
            case QuoteInQuoted:
                if (c == ',' || c == '\r') {
                    pushField();
                    state = c == ',' ? AfterComma : AfterCr;
                } else if (c == '"') {
                    field += '"';
                    state = Quoted;
                } else {
                    failure = kBadQuote;
                }
                ++p;
                break;
            case AfterCr:
                if (c == '\n') {
                    endRecord();
                    state = LineStart;
                } else {
                    failure = kBareCr;
                }
                ++p;
                break;
        }
    }

    if (!failure) {
        switch (state) {
            case Plain:
            case QuoteInQuoted:
                pushField();
                endRecord();
                break;
            case AfterComma:
                record.values.emplace_back();
                endRecord();
                break;
            case Quoted:
                failure = kUnclosedQuote;
                break;
            case LineStart:
            case AfterCr:
                break;
        }
    }
    if (failure && error.empty()) error = failure;
    setHeader();
}

Row& Csv::operator[](unsigned index) {
    if (index >= rows.size()) throw kNoSuchRow;
    return rows[index];
}

const Row& Csv::operator[](unsigned index) const {
    if (index >= rows.size()) throw kNoSuchRow;
    return rows[index];
}

void Csv::setHeader() {
    if (rows.empty()) return;
    header = rows.front().values;
    for (Row& row : rows) row.header = &header;
}

}  // namespace CSVParser
