#pragma once
// A small reader of XML property lists (sprite sheets, particle descriptions) into a tree of
// values. Internal to the scene module.

#include <map>
#include <string>
#include <vector>

namespace eng {

struct PlistValue {
    enum class Type { NONE, STRING, INTEGER, REAL, BOOL, DATA, DATE, DICT, ARRAY };

    Type type = Type::NONE;
    std::string text;   // string, data (base64 text as written), date
    double number = 0;  // integer, real, bool (0/1)
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    bool isDict() const { return type == Type::DICT; }
    // The child under key of a dictionary, or null.
    const PlistValue* get(const std::string& key) const;
    // Strings as written, numbers and booleans formatted; empty for the rest.
    std::string asString() const;
    // Numbers and booleans; strings parsed; else fallback.
    double asNumber(double fallback = 0) const;
    bool asBool(bool fallback = false) const;
    // asNumber() truncated to an int within [low, high], fallback when it is not a number in range.
    int asInt(int low, int high, int fallback) const;
};

// Parses an XML plist document whose top element is <plist>. False with a reason on bad input.
bool parsePlist(const char* data, size_t length, PlistValue& root, std::string& error);

// "{x,y}" -> two numbers, "{{x,y},{w,h}}" -> four. False when the text has fewer numbers.
bool parsePlistNumbers(const std::string& text, float* out, int count);

}  // namespace eng
