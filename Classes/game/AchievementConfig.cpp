#include "game/AchievementConfig.h"

#include "i18n/I18nManager.h"

namespace {

// Fills the first "%d" of a translated format with `value` and turns "%%" into "%". Other
// conversions stay as they are written: the format comes from a strings file, not from the code,
// so it is never handed to printf.
std::string fillNumber(const std::string& format, int value) {
    std::string out;
    out.reserve(format.size() + 11);
    bool filled = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            char next = format[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (next == 'd' && !filled) {
                out += std::to_string(value);
                filled = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// Name and description keys with their English texts, by type; other types read as a score.
struct Texts {
    const char* nameKey;
    const char* name;
    const char* descKey;
    const char* desc;
};
const Texts kTexts[] = {
    {"Achie:0:Name", "Highest score reaches", "Achie:0:Desc", "Highest score reaches %d points"},
    {"Achie:1:Name", "Item master", "Achie:1:Desc", "Use an item %d times in one battle"},
    {"Achie:2:Name", "Chain shot", "Achie:2:Desc", "Hit exactly %d monsters with one shape"},
};

const Texts& textsOf(int type) {
    return kTexts[type >= 0 && type <= 2 ? type : 0];
}

}  // namespace

AchievementConfig* AchievementConfig::create(const Json::Value& element) {
    auto* a = new AchievementConfig();
    if (!a->initWithJson(element)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool AchievementConfig::initWithJson(const Json::Value& element) {
    if (!element.isObject()) return false;
    auto number = [&](const char* key) {
        const Json::Value& v = element[key];
        return v.isInt() ? v.asInt() : 0;
    };
    gid_ = number("gid");
    value_ = number("value");
    type_ = number("type");
    subType_ = number("subType");
    const Json::Value& key = element["googleKey"];
    googleKey_ = key.isString() ? key.asString() : std::string();
    return true;
}

std::string AchievementConfig::getName() const {
    const Texts& t = textsOf(type_);
    return getLocalizedString(t.nameKey, t.name);
}

std::string AchievementConfig::getDesc() const {
    const Texts& t = textsOf(type_);
    return fillNumber(getLocalizedString(t.descKey, t.desc), value_);
}

bool AchievementConfig::isReached(int measured) const {
    switch (type_) {
        case kAchievementScore:
        case kAchievementItemUse:
            return measured >= value_;
        case kAchievementGesture:
            return measured == value_;
        default:
            return false;
    }
}
