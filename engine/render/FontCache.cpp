/*
 * Turns a font name and a string into a white, premultiplied RGBA picture. renderText resolves the
 * name to a file, opens it at the wanted size, swaps the font when a character is missing, breaks
 * the text into lines and merges each line's coverage into one pixel buffer. Names, characters and
 * opened fonts are remembered in three maps, failures included, so a lookup is not repeated until
 * reset() drops them. fontconfig picks the files and SDL_ttf measures and draws; the constructor
 * starts both.
 */
#include "engine/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/core/core.h"

namespace eng {

namespace {

FontCache* instance = nullptr;

// Characters between which a line may break without a space.
bool isCJK(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Ignores case and looks only at the last four characters, so "A.TTF" passes and so does a bare
// ".ttf".
bool endsWithFontExtension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

// Takes ownership of the pattern and destroys it. The two substitutions fill in configured aliases
// and defaults, which FcFontMatch expects to be done beforehand. path points into match, so it is
// copied to file before match is destroyed.
std::string matchPattern(FcPattern* pattern) {
    std::string file;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

int textWidth(TTF_Font* font, const std::u32string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, encodeUtf8(text).c_str(), &w, &h);
    return w;
}

// Greedy line breaking of one paragraph at maxWidth pixels.
void wrapParagraph(TTF_Font* font, const std::u32string& para, int maxWidth,
                   std::vector<std::u32string>& lines) {
    // A width of 0 or less means no wrapping. An empty paragraph also leaves here, as one empty
    // line, so blank lines keep their height.
    if (maxWidth <= 0 || textWidth(font, para) <= maxWidth) {
        lines.push_back(para);
        return;
    }
    // Tokens: a word with its trailing spaces, or one CJK character.
    std::vector<std::u32string> tokens;
    std::u32string cur;
    for (size_t i = 0; i < para.size(); ++i) {
        char32_t c = para[i];
        if (isCJK(c)) {
            if (!cur.empty()) tokens.push_back(cur), cur.clear();
            tokens.push_back(std::u32string(1, c));
            continue;
        }
        cur += c;
        // Closes the token at the last space of a run: "ab  cd" gives "ab  " and "cd".
        if (c == U' ' && (i + 1 == para.size() || para[i + 1] != U' ')) tokens.push_back(cur), cur.clear();
    }
    if (!cur.empty()) tokens.push_back(cur);

    std::u32string line;
    auto trimmed = [](std::u32string s) {
        while (!s.empty() && s.back() == U' ') s.pop_back();
        return s;
    };
    for (const std::u32string& token : tokens) {
        std::u32string candidate = line + token;
        // Measured without trailing spaces, so a space hanging past the edge does not force a
        // break; line still keeps it in case another word follows.
        if (textWidth(font, trimmed(candidate)) <= maxWidth) {
            line = candidate;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(trimmed(line));
            line.clear();
        }
        // A token wider than the line is broken between characters.
        for (char32_t c : token) {
            // The empty check puts at least one character on a line, even when that character
            // alone is wider than maxWidth. What is left in line stays open, and the next token
            // may join it.
            if (!line.empty() && textWidth(font, trimmed(line + c)) > maxWidth) {
                lines.push_back(trimmed(line));
                line.clear();
            }
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(trimmed(line));
}

}  // namespace

FontCache* FontCache::getInstance() {
    if (!instance) instance = new FontCache();
    return instance;
}

// Closes the cached fonts, so pointers from an earlier getInstance() or openFont() are dead
// afterwards.
void FontCache::reset() {
    delete instance;
    instance = nullptr;
}

void FontCache::prepare() {
    // Once: a second caller waits for the first rather than loading it all again beside it.
    static std::once_flag once;
    std::call_once(once, [] { FcInit(); });
}

FontCache::FontCache() {
    if (!TTF_WasInit() && TTF_Init() != 0) log("FONT: TTF_Init failed: %s", TTF_GetError());
    prepare();
}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

std::string FontCache::fontFileForName(const std::string& name) {
    auto it = fileForName_.find(name);
    // An empty result is remembered too, so a name that matched nothing is not searched for again.
    if (it != fileForName_.end()) return it->second;
    std::string file;
    if (endsWithFontExtension(name)) file = FileUtils::getInstance()->fullPathForFilename(name);
    if (file.empty()) {
        std::string family = name;
        if (endsWithFontExtension(family)) {  // "fonts/Marker Felt.ttf" -> "Marker Felt"
            size_t slash = family.find_last_of('/');
            family = family.substr(slash == std::string::npos ? 0 : slash + 1);
            family.resize(family.size() - 4);
        }
        // Reached by an empty name and by a bare extension such as ".ttf", which the resize above
        // cuts to nothing.
        if (family.empty()) family = "sans-serif";
        // The name is parsed as a fontconfig pattern, so properties may follow the family, as in
        // "DejaVu Sans:bold".
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        if (pattern) file = matchPattern(pattern);
    }
    fileForName_[name] = file;
    return file;
}

std::string FontCache::fontFileForCharacter(char32_t character) {
    auto it = fileForCharacter_.find(character);
    if (it != fileForCharacter_.end()) return it->second;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    // Many ideographs are shared between languages; the hint favours fonts that cover Simplified
    // Chinese.
    if (isCJK(character)) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcCharSetDestroy(chars);
    std::string file = matchPattern(pattern);
    // fontconfig answers with its best font even without the character: check it.
    if (!file.empty()) {
        // Size 16 serves the check alone, since which characters a file covers does not depend on
        // it. The font stays in fonts_ under that size.
        TTF_Font* font = openFont(file, 16);
        if (!font || !TTF_GlyphIsProvided32(font, character)) file.clear();
    }
    fileForCharacter_[character] = file;
    return file;
}

// The cache owns the fonts, so callers must not close them. A null is stored as well: a file that
// fails is tried and logged once per size.
TTF_Font* FontCache::openFont(const std::string& file, int pixelSize) {
    auto key = std::make_pair(file, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) log("FONT: cannot open %s: %s", file.c_str(), TTF_GetError());
    fonts_[key] = font;
    return font;
}

Image* FontCache::renderText(const std::string& utf8, const std::string& fontName, float fontSize, Size box,
                             TextHAlignment hAlign, TextVAlignment vAlign) {
    // Rounded, and at least one pixel: 15.5 opens size 16 and 0 opens size 1.
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    std::string file = fontFileForName(fontName);
    TTF_Font* font = file.empty() ? nullptr : openFont(file, pixelSize);
    if (!font) {
        log("FONT: no font for \"%s\"", fontName.c_str());
        return nullptr;
    }
    std::u32string text = decodeUtf8(utf8);
    // The first character missing from the font decides: its fallback replaces the font for the
    // whole text, and later characters are not checked. Control characters such as the newline are
    // skipped because they need no glyph. Without a fallback the named font stays.
    for (char32_t c : text) {
        if (c < 0x20 || TTF_GlyphIsProvided32(font, c)) continue;
        std::string fallback = fontFileForCharacter(c);
        if (TTF_Font* f = fallback.empty() ? nullptr : openFont(fallback, pixelSize)) font = f;
        break;
    }

    std::vector<std::u32string> lines;
    int maxWidth = static_cast<int>(box.width);
    size_t start = 0;
    // Runs one step past the end so that the last paragraph is emitted too: "a\n\nb" gives "a", ""
    // and "b", and empty text gives one empty line.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == U'\n') {
            wrapParagraph(font, text.substr(start, i - start), maxWidth, lines);
            start = i + 1;
        }

    int lineSkip = std::max(1, TTF_FontLineSkip(font));
    int contentW = 0;
    for (const auto& line : lines) contentW = std::max(contentW, textWidth(font, line));
    int contentH = lineSkip * static_cast<int>(lines.size());
    // Rounds up where maxWidth rounds down: a box 100.7 wide wraps at 100 and makes a picture 101
    // wide.
    int width = box.width > 0 ? static_cast<int>(std::ceil(box.width)) : std::max(1, contentW);
    int height = box.height > 0 ? static_cast<int>(std::ceil(box.height)) : contentH;
    int y = 0;
    // y turns negative when the text is taller than the box: three lines of 15 in a height of 40
    // start at -2 when centred and at -5 at the bottom. Rows that land above 0 are dropped while
    // copying.
    if (vAlign == TextVAlignment::CENTER) y = (height - contentH) / 2;
    if (vAlign == TextVAlignment::BOTTOM) y = height - contentH;

    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4, 0);
    for (const auto& line : lines) {
        std::string s = encodeUtf8(line);
        SDL_Surface* glyphs =
            s.empty() ? nullptr : TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
        // RGBA32 fixes the byte order as R, G, B, A on every machine, which the read of byte 3
        // below relies on.
        SDL_Surface* rgba = glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (glyphs) SDL_FreeSurface(glyphs);
        if (rgba) {
            int x = 0;
            if (hAlign == TextHAlignment::CENTER) x = (width - rgba->w) / 2;
            if (hAlign == TextHAlignment::RIGHT) x = width - rgba->w;
            SDL_LockSurface(rgba);
            for (int row = 0; row < rgba->h; ++row) {
                int ty = y + row;
                if (ty < 0 || ty >= height) continue;
                // Rows lie pitch bytes apart, which can be more than four times the width.
                const unsigned char* src =
                    static_cast<const unsigned char*>(rgba->pixels) + row * rgba->pitch;
                for (int col = 0; col < rgba->w; ++col) {
                    int tx = x + col;
                    if (tx < 0 || tx >= width) continue;
                    // A glyph surface can be taller than lineSkip and overlap the line before it.
                    // Taking the larger coverage keeps its transparent pixels from erasing what is
                    // already drawn: 200 under a new 0 stays 200.
                    unsigned char a = src[col * 4 + 3];
                    unsigned char* dst = &px[(static_cast<size_t>(ty) * width + tx) * 4];
                    // White, premultiplied: every channel is the coverage.
                    dst[0] = dst[1] = dst[2] = dst[3] = std::max(dst[3], a);
                }
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
        // Blank lines drew nothing but advance all the same.
        y += lineSkip;
    }
    Image* image = Image::create();
    image->initWithRawData(px.data(), width, height, true, true);
    return image;
}

}  // namespace eng
