#pragma once
// A bitmap font in AngelCode's text format (".fnt": "info", "common", "page", "char" and
// "kerning" lines), parsed once per file and shared. One texture page is supported.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

struct BMFontGlyph {
    Rect rect;  // in the page texture, pixels from its top left
    float xOffset = 0, yOffset = 0, xAdvance = 0;
};

class BMFontConfiguration : public Ref {
public:
    // The shared configuration of a .fnt file; null (logged) when it is missing or malformed.
    static BMFontConfiguration* create(const std::string& fntFile);
    // Parses the text of a .fnt file; directory prefixes the page's file name.
    static BMFontConfiguration* createWithText(const std::string& text, const std::string& directory,
                                               std::string& error);
    // Forgets the shared configurations.
    static void purgeCachedData();

    const BMFontGlyph* glyph(char32_t id) const;
    float kerning(char32_t first, char32_t second) const;
    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    // The page texture's path as the file names it, resolved against the .fnt's folder.
    const std::string& getAtlasName() const { return atlasName_; }

private:
    BMFontConfiguration() = default;

    std::unordered_map<char32_t, BMFontGlyph> glyphs_;
    std::map<uint64_t, float> kernings_;
    float lineHeight_ = 0, base_ = 0;
    std::string atlasName_;
};

}  // namespace eng
