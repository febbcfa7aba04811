/*
 * Turns an XML property list into a tree of PlistValue nodes and reads values back out of it.
 * parsePlist() has pugixml build a document, takes the first element inside <plist> and passes it
 * to readValue(), which fills one node and calls itself for the children of dictionaries and
 * arrays. The node's type tells which of text, number, dict and array holds the content, so the
 * accessors look at it first. A failure at any depth sets error and returns false through every
 * level, and root may then be partly filled.
 */
#include "engine/scene/Plist.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

bool readValue(const pugi::xml_node& node, PlistValue& out, int depth, std::string& error) {
    // The top value has depth 0, so depth 64 is still read and 65 is refused. The limit bounds the
    // recursion, which a deeply nested document could otherwise drive until the stack runs out.
    if (depth > 64) {
        error = "nested too deeply";
        return false;
    }
    const char* name = node.name();
    if (!std::strcmp(name, "dict")) {
        out.type = PlistValue::Type::DICT;
        for (pugi::xml_node key = node.child("key"); key; key = key.next_sibling("key")) {
            pugi::xml_node value = key.next_sibling();
            // Catches a last key with nothing after it and two keys in a row: in
            // <key>a</key><key>b</key> the error names a.
            if (!value || !std::strcmp(value.name(), "key")) {
                error = std::string("key \"") + key.child_value() + "\" has no value";
                return false;
            }
            // The map entry is made first and filled in place. A repeated key reaches the same
            // entry, so the later value's type wins.
            if (!readValue(value, out.dict[key.child_value()], depth + 1, error)) return false;
        }
    } else if (!std::strcmp(name, "array")) {
        out.type = PlistValue::Type::ARRAY;
        for (pugi::xml_node item = node.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element) continue;
            out.array.emplace_back();
            // The reference to the new last item holds during the call, because the recursion adds
            // only to that item's own array, not to this one.
            if (!readValue(item, out.array.back(), depth + 1, error)) return false;
        }
    } else if (!std::strcmp(name, "string")) {
        out.type = PlistValue::Type::STRING;
        out.text = node.child_value();
    } else if (!std::strcmp(name, "integer")) {
        out.type = PlistValue::Type::INTEGER;
        // A double holds whole numbers exactly up to 2^53; larger ones are rounded. Text that does
        // not start with a number gives 0, not an error.
        out.number = std::strtod(node.child_value(), nullptr);
    } else if (!std::strcmp(name, "real")) {
        out.type = PlistValue::Type::REAL;
        out.number = std::strtod(node.child_value(), nullptr);
    } else if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
        out.type = PlistValue::Type::BOOL;
        out.number = name[0] == 't' ? 1 : 0;
    } else if (!std::strcmp(name, "data")) {
        out.type = PlistValue::Type::DATA;
        out.text = node.child_value();
    } else if (!std::strcmp(name, "date")) {
        out.type = PlistValue::Type::DATE;
        out.text = node.child_value();
    } else {
        error = std::string("unknown element <") + name + ">";
        return false;
    }
    return true;
}

}  // namespace

const PlistValue* PlistValue::get(const std::string& key) const {
    if (type != Type::DICT) return nullptr;
    auto it = dict.find(key);
    // The pointer leads into this tree, so it must not outlive the dictionary entry.
    return it == dict.end() ? nullptr : &it->second;
}

std::string PlistValue::asString() const {
    switch (type) {
        case Type::STRING:
        case Type::DATA:
        case Type::DATE:
            return text;
        case Type::INTEGER:
        case Type::REAL:
        case Type::BOOL: {
            char buf[64];
            // Seventeen significant digits are enough to get the same double back. Whole numbers
            // stay short: 3 gives "3" and true gives "1", but 0.1 gives "0.10000000000000001".
            std::snprintf(buf, sizeof buf, "%.17g", number);
            return buf;
        }
        default:
            return {};
    }
}

double PlistValue::asNumber(double fallback) const {
    switch (type) {
        case Type::INTEGER:
        case Type::REAL:
        case Type::BOOL:
            return number;
        case Type::STRING: {
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            // Only text with no leading number falls back: "12px" gives 12, "px" gives the
            // fallback.
            return end == text.c_str() ? fallback : v;
        }
        default:
            return fallback;
    }
}

int PlistValue::asInt(int low, int high, int fallback) const {
    double v = asNumber(static_cast<double>(fallback));
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. It is also tested before truncation: with high 10, 9.7 gives 9 but 10.5 gives the
    // fallback.
    if (!(v >= low && v <= high)) return fallback;  // NaN too
    return static_cast<int>(v);
}

bool PlistValue::asBool(bool fallback) const {
    if (type == Type::BOOL || type == Type::INTEGER || type == Type::REAL) return number != 0;
    // The words are matched with their case. Other text counts by its leading whole number, so "2"
    // is true while "0.5" and "yes" are false.
    if (type == Type::STRING) return text == "true" || text == "YES" || std::atoi(text.c_str()) != 0;
    return fallback;
}

bool parsePlist(const char* data, size_t length, PlistValue& root, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(data, length);
    if (!result) {
        error = std::string("not XML: ") + result.description();
        return false;
    }
    pugi::xml_node plist = doc.child("plist");
    if (!plist) {
        error = "no <plist> element";
        return false;
    }
    pugi::xml_node top =
        plist.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!top) {
        error = "empty <plist>";
        return false;
    }
    // Drops whatever an earlier parse left in root. The failures above return before this, so they
    // leave the caller's value as it was.
    root = PlistValue{};
    return readValue(top, root, 0, error);
}

bool parsePlistNumbers(const std::string& text, float* out, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p && found < count) {
        // Braces, commas and blanks are skipped alike, so grouping is not checked: "{{1,2},{3,4}}"
        // with count 4 gives 1, 2, 3, 4, and with count 2 it stops after 1, 2 and succeeds.
        if (std::strchr("{}, \t\n", *p)) {
            ++p;
            continue;
        }
        char* end = nullptr;
        double v = std::strtod(p, &end);
        // No progress means a character that is neither separator nor number. The numbers read
        // before it are already in out.
        if (end == p) return false;
        out[found++] = static_cast<float>(v);
        p = end;
    }
    return found == count;
}

}  // namespace eng
