#pragma once
// Localisation: every visible text is looked up by key in the strings file of the build's language
// and falls back to the English default written next to the key in the code.
//
//   getLocalizedString(key, default)   what the game calls
//   oak::I18nManager                   the loaded key-to-text table
//
// Game-loop thread only.

#include <map>
#include <string>

// The ten languages; each has a strings file under "var/i18/".
enum LanguageEnum {
    kLanguageEnglish = 0,
    kLanguageChineseSimplified = 1,
    kLanguageChineseTraditional = 2,
    kLanguageJapanese = 3,
    kLanguageSpanish = 4,
    kLanguageFrench = 5,
    kLanguageGerman = 6,
    kLanguageItalian = 7,
    kLanguageKorean = 8,
    kLanguagePortuguese = 9,
};

// The language whose strings file is loaded: 0 (English) unless the build's GLYPHFALL_LANGUAGE
// names another, or the launcher sets one before the first lookup (setDefaultLanguage).
extern int DefaultLanguage;

// The strings file of a language index, e.g. "var/i18/Localizable_CN.strings"; "" out of range.
const char* stringsFileForLanguage(int language);

// The code of a language index, the suffix of its strings file in lower case ("en", "cn", "tw",
// "jp", "es", "fr", "ge", "it", "kr", "pu"); "" out of range.
const char* languageCode(int language);
// The index of a code: one of the above, or its standard name ("zh-CN", "zh-TW", "ja", "de", "ko",
// "pt", ...), in any case; -1 for anything else.
int languageForCode(const std::string& code);
// Makes `language` the DefaultLanguage. False (logged), changing nothing, when it is out of range or
// a strings file has already been loaded: the language is chosen before the first text is shown.
bool setDefaultLanguage(int language);
// The language last chosen through setDefaultLanguage (the launcher's --language), or -1 while none
// was and the build's own is in use.
int chosenLanguage();
// The folder of a language's own copies of pictures whose texts are drawn into them, "lang/<code>/"
// ("lang/cn/ui/tuto.jpg" is the Chinese tutorial page); "" for English, whose copies are the shared
// ones, and out of range. The game searches DefaultLanguage's folder ahead of the shared resources,
// so a picture without a copy of its own is the shared one.
std::string languageFolder(int language);

namespace oak {

class I18nManager {
public:
    // The manager; the first call builds it and loads the strings file.
    static I18nManager* instance();

    // Reads the stored language ("Kestrova_Language") and loads the strings file.
    void initialize();
    // Loads the strings file of DefaultLanguage (the argument does not choose the file). A file that
    // cannot be read leaves the table as it was and the manager unloaded.
    void loadLocalString(LanguageEnum language);
    // The value with every backslash-n turned into a line break, or "" when the key is absent. While
    // no strings file has loaded, each lookup tries to load it again.
    std::string getLocalStringByKey(const std::string& key);

    bool isLoaded() const { return loaded_; }
    // Forgets the table, the loaded state and the chosen language; the next lookup loads again
    // (tests). DefaultLanguage stays as it is.
    static void reset();

    static I18nManager* _instance;
    static std::map<std::string, std::string> m_stringMap;
    static int m_nGameLanguage;

private:
    I18nManager() = default;
    bool loaded_ = false;
};

}  // namespace oak

// The localised text of `key`, or `defaultText` when it is missing or empty.
std::string getLocalizedString(const char* key, const char* defaultText);
