#pragma once
// The key-value settings store: typed values with defaults, kept in memory and written by flush()
// to "UserDefault.json" in the writable folder, atomically (temporary file, flush, rename).
//
// The file is read on first use. A damaged file (unreadable, not a JSON object, nested deeper than
// kMaxDepth, or larger than kMaxFileBytes) reads as empty and is logged; it is left as it is until
// the next flush that has something to save, which first moves it aside as
// "UserDefault.json.damaged". A flush never writes more than kMaxFileBytes. Values keep the type they were
// set with; a getter of another type converts where the value reads as one ("12" as an integer, 1 as a
// boolean) and gives the default otherwise. Game-loop thread only.

#include <cstddef>
#include <string>

#include <json/value.h>

namespace eng {

class UserDefault {
public:
    static UserDefault* getInstance();
    static constexpr const char* kFileName = "UserDefault.json";
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxDepth = 64;

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);

    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes the values when something changed since the last save; false when writing failed
    // (the values stay in memory and the next flush tries again).
    bool flush();

    // The file in use (after first use); setFilePath reads another file in place of it.
    std::string getFilePath();
    void setFilePath(const std::string& fullPath);
    // Forgets every value and the file; the next use reads the file in the writable folder again
    // (tests, between cases).
    static void reset();

private:
    void resetState();
    UserDefault() = default;
    void ensureLoaded();
    void load(const std::string& path);
    const Json::Value* find(const std::string& key);
    void set(const std::string& key, Json::Value value);

    Json::Value values_{Json::objectValue};
    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool damaged_ = false;  // the file on disk could not be read
};

}  // namespace eng
