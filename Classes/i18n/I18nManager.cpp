/*
 * Serves translated text by key from one strings file, picked by the language number in
 * DefaultLanguage. The first lookup creates the manager, which reads the file into a buffer and
 * parses it into a shared map; later lookups only search that map. A language therefore has to be
 * set before the first successful load, after which a change is refused until reset(). While no
 * file has loaded, each lookup tries again and callers get their default text.
 */
#include "i18n/I18nManager.h"

#include <cctype>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/core.h"
#include "i18n/StringsFile.h"
#include "storage/OakBuffer.h"

#ifndef GLYPHFALL_DEFAULT_LANGUAGE
#define GLYPHFALL_DEFAULT_LANGUAGE 0
#endif

int DefaultLanguage = GLYPHFALL_DEFAULT_LANGUAGE;

namespace {

// Indexed by language number, so the order must match kLanguageCodes and the numbers in
// kLanguageAliases; a new language needs an entry at the same position in both tables.
const char* const kStringsFiles[] = {
    "var/i18/Localizable.strings",    "var/i18/Localizable_CN.strings", "var/i18/Localizable_TW.strings",
    "var/i18/Localizable_JP.strings", "var/i18/Localizable_ES.strings", "var/i18/Localizable_FR.strings",
    "var/i18/Localizable_GE.strings", "var/i18/Localizable_IT.strings", "var/i18/Localizable_KR.strings",
    "var/i18/Localizable_PU.strings",
};

const char* const kLanguageCodes[] = {"en", "cn", "tw", "jp", "es", "fr", "ge", "it", "kr", "pu"};

struct LanguageAlias {
    const char* name;
    int language;
};
const LanguageAlias kLanguageAliases[] = {
    {"english", 0}, {"zh", 1},    {"zh-cn", 1}, {"zh-hans", 1}, {"zh-tw", 2}, {"zh-hant", 2}, {"ja", 3},
    {"ja-jp", 3},   {"es-es", 4}, {"fr-fr", 5}, {"de", 6},      {"de-de", 6}, {"it-it", 7},   {"ko", 8},
    {"ko-kr", 8},   {"pt", 9},    {"pt-br", 9}, {"pt-pt", 9},   {"en-us", 0}, {"en-gb", 0},
};

const char kLanguageKey[] = "Kestrova_Language";

// A missing file is retried on every lookup; say so once, not on every frame.
bool missingReported = false;

// -1 until setDefaultLanguage accepts a language before loading, which tells an explicit choice
// from the built-in default.
int chosen = -1;

// Reads the whole file into the buffer; false when it cannot be opened or read, or is beyond the
// file utilities' limit of a whole-file read.
bool readInto(const std::string& path, oak::OakBuffer& buffer) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    const uint32_t chunk = 16384;
    const size_t limit = eng::FileUtils::getInstance()->getMaxReadSize();
    size_t n = 0;
    do {
        if (buffer.length > limit) {
            eng::log("I18N: %s: beyond the limit of %zu bytes for reading a whole file; not read",
                     path.c_str(), limit);
            std::fclose(f);
            return false;
        }
        if (!buffer.pack(chunk)) break;
        n = std::fread(buffer.data + buffer.length, 1, chunk, f);
        buffer.length += uint32_t(n);
    } while (n == chunk);
    // A short read marks the end of the file, so a file of exactly 32768 bytes takes a third read
    // that returns 0. If pack fails after a full chunk, n still equals chunk and the partial text
    // is rejected; if it fails on the first round, the result is true with an empty buffer, which
    // the caller checks for.
    bool ok = !std::ferror(f) && n < chunk;
    std::fclose(f);
    return ok;
}

}  // namespace

const char* stringsFileForLanguage(int language) {
    if (language < 0 || language >= int(sizeof kStringsFiles / sizeof kStringsFiles[0])) return "";
    return kStringsFiles[language];
}

const char* languageCode(int language) {
    if (language < 0 || language >= int(sizeof kLanguageCodes / sizeof kLanguageCodes[0])) return "";
    return kLanguageCodes[language];
}

// Ignores case and treats '_' as '-': "zh_TW" becomes "zh-tw", matches no short code, and the
// alias table gives 2. There is no fallback to the part before the dash, so an unlisted region
// such as "en-au" gives -1.
int languageForCode(const std::string& code) {
    std::string lower;
    for (char c : code) lower += c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < int(sizeof kLanguageCodes / sizeof kLanguageCodes[0]); ++i) {
        if (lower == kLanguageCodes[i]) return i;
    }
    for (const LanguageAlias& alias : kLanguageAliases) {
        if (lower == alias.name) return alias.language;
    }
    return -1;
}

bool setDefaultLanguage(int language) {
    if (*languageCode(language) == '\0') {
        eng::log("I18N: no language %d", language);
        return false;
    }
    // Tests _instance directly because calling instance() would load the strings and so fix the
    // language.
    if (oak::I18nManager::_instance && oak::I18nManager::_instance->isLoaded()) {
        if (language == DefaultLanguage) return true;
        eng::log("I18N: the strings are loaded already; the language stays %s",
                 languageCode(DefaultLanguage));
        return false;
    }
    DefaultLanguage = language;
    chosen = language;
    return true;
}

int chosenLanguage() {
    return chosen;
}

std::string languageFolder(int language) {
    if (language == kLanguageEnglish || *languageCode(language) == '\0') return "";
    return std::string("lang/") + languageCode(language) + "/";
}

namespace oak {

I18nManager* I18nManager::_instance = nullptr;
std::map<std::string, std::string> I18nManager::m_stringMap;
int I18nManager::m_nGameLanguage = 0;

I18nManager* I18nManager::instance() {
    if (!_instance) {
        _instance = new I18nManager();
        _instance->initialize();
    }
    return _instance;
}

void I18nManager::initialize() {
    loaded_ = false;
    m_nGameLanguage = eng::UserDefault::getInstance()->getIntegerForKey(kLanguageKey, 0);
    loadLocalString(LanguageEnum(m_nGameLanguage));
}

// The file follows DefaultLanguage, not the argument. On failure the map and loaded_ stay as they
// were, so the next lookup retries.
void I18nManager::loadLocalString(LanguageEnum) {
    const char* name = stringsFileForLanguage(DefaultLanguage);
    const std::string path = eng::FileUtils::getInstance()->fullPathForFilename(name);
    OakBuffer* buffer = new OakBuffer();
    if (path.empty() || !readInto(path, *buffer) || buffer->length == 0) {
        if (!missingReported) eng::log("I18N: strings file %s not found or empty; using the defaults", name);
        missingReported = true;
        buffer->release();
        return;
    }
    missingReported = false;
    // Cleared only once the new file has been read, so keys from an earlier load cannot linger.
    m_stringMap.clear();
    parseStringsFile(reinterpret_cast<const char*>(buffer->data + buffer->readPosition),
                     buffer->unreadLength(), m_stringMap);
    loaded_ = true;
    buffer->release();
}

std::string I18nManager::getLocalStringByKey(const std::string& key) {
    if (!loaded_) initialize();
    auto it = m_stringMap.find(key);
    if (it == m_stringMap.end()) return {};
    return expandLineBreaks(it->second);
}

// Keeps the instance and DefaultLanguage; clearing loaded_ makes the next lookup read the file
// again and lets setDefaultLanguage change the language.
void I18nManager::reset() {
    m_stringMap.clear();
    m_nGameLanguage = 0;
    chosen = -1;
    if (_instance) _instance->loaded_ = false;
}

}  // namespace oak

std::string getLocalizedString(const char* key, const char* defaultText) {
    std::string value = oak::I18nManager::instance()->getLocalStringByKey(key ? key : "");
    // An empty value counts as missing, so a key translated to an empty string also yields the
    // default text.
    if (value.empty()) return defaultText ? defaultText : "";
    return value;
}
