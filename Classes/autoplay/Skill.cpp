/*
 * Turns level names or digits into presets from a fixed table, one at a time or from
 * comma-separated text.
 */
#include "autoplay/Skill.h"

#include <sstream>

namespace autoplay {

bool skillByName(const std::string& text, Skill& out) {
    static const Skill table[] = {
        {1, "novice", 1.0, 2.6, 0.5, 48, 90, 0.35, 70, 0.2},
        {2, "casual", 0.85, 2.2, 0.25, 30, 60, 0.2, 50, 0.35},
        {3, "skilled", 0.7, 2.0, 0.1, 15, 36, 0.1, 40, 0.5},
        {4, "expert", 0.5, 1.6, 0.03, 6, 18, 0.03, 20, 0.7},
    };
    for (const Skill& s : table) {
        if (text == s.name || text == std::to_string(s.level)) {
            out = s;
            return true;
        }
    }
    return false;
}

// Empty text returns false and leaves *bad untouched. A trailing comma adds no item, but ",expert"
// fails with an empty *bad. Levels read before a bad item stay in out.
bool skillList(const std::string& text, std::vector<Skill>& out, std::string* bad) {
    out.clear();
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        Skill s;
        if (!skillByName(item, s)) {
            if (bad) *bad = item;
            return false;
        }
        out.push_back(s);
    }
    return !out.empty();
}

}  // namespace autoplay
