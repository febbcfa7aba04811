/*
 * Parses the text of a bitmap font into glyph and kerning tables and shares the result per file.
 * create resolves the path, looks in the cache and otherwise hands the file's text to
 * createWithText, which reads it line by line and picks out the values with readPairs, num and
 * codePoint. Text needs a "common" line and a file for page 0 to be accepted. Afterwards glyph and
 * kerning only look things up.
 */
#include "engine/scene/BMFontConfiguration.h"

#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/core.h"

namespace eng {

namespace {

std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::map<std::string, RefPtr<BMFontConfiguration>> configs;
    return configs;
}

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> readPairs(const std::string& line, size_t from) {
    std::map<std::string, std::string> out;
    size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Text after the last '=' pair is ignored: with no further '=' the line is finished.
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        i = eq + 1;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            // A quoted value may hold spaces, so file="my font.png" gives my font.png. Without a
            // closing quote the value runs to the end of the line, and i then passes the line's
            // size, which ends the loop.
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) close = line.size();
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = line.size();
            value = line.substr(i, end - i);
            i = end;
        }
        out[key] = value;
    }
    return out;
}

// An absent key and a value that is no number both read as 0, so optional fields need no check by
// the caller.
float num(const std::map<std::string, std::string>& pairs, const char* key) {
    auto it = pairs.find(key);
    return it == pairs.end() ? 0.f : static_cast<float>(std::atof(it->second.c_str()));
}

// A character id: a code point, or -1 when absent or out of range.
long codePoint(const std::map<std::string, std::string>& pairs, const char* key) {
    auto it = pairs.find(key);
    if (it == pairs.end()) return -1;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    return end == it->second.c_str() || v < 0 || v > 0x10FFFF ? -1 : v;
}

}  // namespace

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(fntFile);
    if (full.empty()) {
        log("BMFONT: %s: no such file", fntFile.c_str());
        return nullptr;
    }
    // The key is the full path, so different names that resolve to one file share one
    // configuration.
    auto it = cache().find(full);
    if (it != cache().end()) return it->second.get();
    std::string error;
    size_t slash = full.find_last_of('/');
    // The directory keeps its trailing slash so that the page's file name can be appended
    // directly: "fonts/a.fnt" gives "fonts/".
    std::string dir = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    BMFontConfiguration* config = createWithText(files->getStringFromFile(full), dir, error);
    if (!config) {
        log("BMFONT: %s: %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    // Only a successful parse is stored, so a file that failed is read again on the next call.
    cache()[full] = config;
    return config;
}

BMFontConfiguration* BMFontConfiguration::createWithText(const std::string& text,
                                                         const std::string& directory, std::string& error) {
    auto* config = new BMFontConfiguration();
    // Done before parsing, so the failure return below needs no delete.
    config->autorelease();
    std::istringstream in(text);
    std::string line;
    bool sawCommon = false;
    while (std::getline(in, line)) {
        size_t sp = line.find_first_of(" \t");
        std::string tag = line.substr(0, sp);
        // A line without blanks is all tag; starting at its end makes readPairs return nothing.
        if (sp == std::string::npos) sp = line.size();
        if (tag == "common") {
            auto p = readPairs(line, sp);
            config->lineHeight_ = num(p, "lineHeight");
            config->base_ = num(p, "base");
            if (num(p, "pages") > 1)
                log("BMFONT: only the first of %g pages is used", static_cast<double>(num(p, "pages")));
            sawCommon = true;
        } else if (tag == "page") {
            auto p = readPairs(line, sp);
            // A page line without an id counts as page 0, since num gives 0 for a missing key.
            if (num(p, "id") == 0 && p.count("file")) config->atlasName_ = directory + p["file"];
        } else if (tag == "char") {
            auto p = readPairs(line, sp);
            long id = codePoint(p, "id");
            // Glyphs on other pages are left out because their rectangles refer to a texture that
            // is not loaded.
            if (id < 0 || num(p, "page") != 0) continue;
            BMFontGlyph g;
            g.rect = Rect(num(p, "x"), num(p, "y"), num(p, "width"), num(p, "height"));
            g.xOffset = num(p, "xoffset");
            g.yOffset = num(p, "yoffset");
            g.xAdvance = num(p, "xadvance");
            config->glyphs_[static_cast<char32_t>(id)] = g;
        } else if (tag == "kerning") {
            auto p = readPairs(line, sp);
            long first = codePoint(p, "first"), second = codePoint(p, "second");
            if (first < 0 || second < 0) continue;
            // Both code points are packed into one key, the first in the upper 32 bits, so the
            // pair (65, 86) differs from (86, 65). kerning must build its key the same way.
            config->kernings_[(static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second)] =
                num(p, "amount");
        }
    }
    if (!sawCommon || config->atlasName_.empty()) {
        error = sawCommon ? "no page 0 file" : "no \"common\" line";
        return nullptr;
    }
    return config;
}

void BMFontConfiguration::purgeCachedData() {
    // Labels hold their own reference to their configuration, so those in use stay alive; the next
    // create parses the file anew.
    cache().clear();
}

const BMFontGlyph* BMFontConfiguration::glyph(char32_t id) const {
    auto it = glyphs_.find(id);
    // The pointer leads into this configuration's table and is valid only as long as the
    // configuration lives.
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    if (kernings_.empty()) return 0;
    auto it = kernings_.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kernings_.end() ? 0.f : it->second;
}

}  // namespace eng
