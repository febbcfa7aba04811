/*
 * Keeps settings as members of one JSON object in memory and puts them on disk when flush() is
 * called. Getters, setters, deletion and flush() go through ensureLoaded(), so the first use reads
 * the file and later ones work on values_. Setters meet in set(), which raises dirty_ only for a
 * real change, and flush() does nothing while dirty_ is down. A file that load() cannot accept
 * leaves an empty store with damaged_ up, which tells flush() to move that file aside before it
 * writes a new one.
 */
#include "engine/core/UserDefault.h"

#include <json/reader.h>
#include <json/writer.h>

#include <sys/stat.h>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"

namespace eng {

namespace {

// Whole-text number parsing: "12" yes, "12a" and "" no.
bool parseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow only through errno and leaves it alone on success, so an older error
    // has to be cleared first.
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    // Text left after the number fails the parse: for "12a", end stops at the "a".
    return errno == 0 && end && *end == '\0';
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    // Allocated once and not deleted, so the store can still be used while static objects are
    // destroyed at exit.
    static UserDefault* store = new UserDefault();
    return store;
}

void UserDefault::reset() {
    getInstance()->resetState();
}

// Drops unsaved changes too. With loaded_ down, the next use goes back to the file in the writable
// folder, even if setFilePath() had chosen another.
void UserDefault::resetState() {
    values_ = Json::Value(Json::objectValue);
    path_.clear();
    loaded_ = false;
    dirty_ = false;
    damaged_ = false;
}

void UserDefault::ensureLoaded() {
    // load() raises loaded_ even for a missing or damaged file, so a bad file is read and logged
    // once, not at each access.
    if (!loaded_) load(FileUtils::getInstance()->getWritablePath() + kFileName);
}

void UserDefault::load(const std::string& path) {
    values_ = Json::Value(Json::objectValue);
    path_ = path;
    loaded_ = true;
    dirty_ = false;
    damaged_ = false;
    struct stat st;
    // Only a missing file counts as a fresh start. Other stat failures, such as a folder without
    // access, go on to the checks below and mark the file as damaged.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return;  // no file yet: no settings

    // Every way of failing to read the file is the damaged-file path.
    std::string reason;
    // Parsed into a separate value, so a parse that fails halfway leaves nothing of itself in
    // values_.
    Json::Value root;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "not a readable file";
    } else if (st.st_size > static_cast<off_t>(kMaxFileBytes)) {
        reason = std::to_string(static_cast<long long>(st.st_size)) + " bytes, more than the " +
                 std::to_string(kMaxFileBytes) + " a settings file may have";
    } else {
        std::string text = FileUtils::getInstance()->getStringFromFile(path);
        Json::CharReaderBuilder builder;
        // The reader throws when nesting goes past this limit instead of returning false, which is
        // why the parse sits in a try block.
        builder["stackLimit"] = kMaxDepth;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        try {
            if (text.empty())
                reason = "empty or unreadable";
            else if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
                reason = errors;
            else if (!root.isObject())
                reason = "not a settings object";
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    if (!reason.empty()) {
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
        log("USERDEFAULT: %s is damaged, starting with no settings (%s)", path.c_str(), reason.c_str());
        // dirty_ stays down here, so a flush() without a later change does not touch the damaged
        // file.
        damaged_ = true;
        return;
    }
    values_ = std::move(root);
}

std::string UserDefault::getFilePath() {
    ensureLoaded();
    return path_;
}

// Loads at once and discards changes not yet saved to the previous file; call flush() first to
// keep them.
void UserDefault::setFilePath(const std::string& fullPath) {
    load(fullPath);
}

// Looks the key up without creating it, as operator[] would. The pointer leads into values_, so it
// must not be held across a deletion or a reload.
const Json::Value* UserDefault::find(const std::string& key) {
    ensureLoaded();
    return values_.find(key.data(), key.data() + key.size());
}

void UserDefault::set(const std::string& key, Json::Value value) {
    ensureLoaded();
    // A key not seen before gets a null slot here. The setters never pass null, so the comparison
    // below sees a difference and the new value is stored.
    Json::Value& slot = values_[key];
    if (slot == value && slot.type() == value.type()) return;
    slot = std::move(value);
    dirty_ = true;
}

// ---- Getters

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Json::Value* v = find(key);
    if (!v) return defaultValue;
    if (v->isString()) return v->asString();
    if (v->isBool()) return v->asBool() ? "true" : "false";
    // Holds for whole doubles as well, so a stored 3.0 reads as "3"; 2.5 goes on to the JSON
    // writer below.
    if (v->isIntegral()) return std::to_string(v->asInt64());
    if (v->isDouble()) {
        Json::StreamWriterBuilder w;
        return Json::writeString(w, *v);
    }
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const Json::Value* v = find(key);
    if (!v) return defaultValue;
    if (v->isBool()) return v->asBool() ? 1 : 0;
    if (v->isInt()) return v->asInt();
    // Whole numbers in range were taken by isInt() above. A fraction is cut toward zero, 3.7 to 3
    // and -3.7 to -3, and the range test comes first because casting a double that does not fit an
    // int is undefined.
    if (v->isDouble() && std::isfinite(v->asDouble()) && std::fabs(v->asDouble()) < 2147483647.0)
        return static_cast<int>(v->asDouble());
    long n;
    if (v->isString() && parseLong(v->asString(), n) && n >= INT32_MIN && n <= INT32_MAX)
        return static_cast<int>(n);
    return defaultValue;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const Json::Value* v = find(key);
    if (!v) return defaultValue;
    if (v->isBool()) return v->asBool();
    if (v->isNumeric()) return v->asDouble() != 0;
    if (v->isString()) {
        // asString() returns a temporary, which this const reference keeps alive to the end of the
        // block. Other words, such as "yes", fall through to the default.
        const std::string& s = v->asString();
        if (s == "true" || s == "1") return true;
        if (s == "false" || s == "0") return false;
    }
    return defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const Json::Value* v = find(key);
    if (!v) return defaultValue;
    if (v->isBool()) return v->asBool() ? 1 : 0;
    if (v->isNumeric()) return v->asDouble();
    double d;
    if (v->isString() && parseDouble(v->asString(), d)) return d;
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

// ---- Setters

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Json::Value(value));
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, Json::Value(value));
}
void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, Json::Value(value));
}
// Widening is exact, so getFloatForKey() returns the same float, but getDoubleForKey() shows its
// rounding: 0.1f reads as about 0.100000001.
void UserDefault::setFloatForKey(const std::string& key, float value) {
    set(key, Json::Value(static_cast<double>(value)));
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    set(key, Json::Value(value));
}

bool UserDefault::hasKey(const std::string& key) {
    return find(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    if (values_.isMember(key)) {
        values_.removeMember(key);
        dirty_ = true;
    }
}

bool UserDefault::flush() {
    ensureLoaded();
    if (!dirty_) return true;
    auto slash = path_.rfind('/');
    // A bare file name or one directly under "/" has no folder to create.
    if (slash != std::string::npos && slash > 0)
        FileUtils::getInstance()->createDirectory(path_.substr(0, slash));
    Json::StreamWriterBuilder w;
    w["indentation"] = "  ";
    std::string text = Json::writeString(w, values_) + "\n";
    // Uses the same limit as load(), so a saved file is not refused for its size later. Checked
    // before the disk is touched, and dirty_ stays up for another try.
    if (text.size() > kMaxFileBytes) {
        log("USERDEFAULT: cannot save %s: %zu bytes, more than a settings file may have", path_.c_str(),
            text.size());
        return false;
    }
    // Moving the damaged file has to come before the write, which would otherwise replace it. Once
    // it is moved, damaged_ goes down, so a retry after a failed write does not move anything
    // again.
    auto* files = FileUtils::getInstance();
    // The damaged file is moved aside whole (it may be too big to copy).
    if (damaged_ && files->renameFile(path_, path_ + ".damaged")) damaged_ = false;
    if (!files->writeStringToFile(text, path_)) {
        log("USERDEFAULT: cannot save %s", path_.c_str());
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace eng
