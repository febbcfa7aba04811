#pragma once
// System fonts for text labels: font files found through fontconfig (or given as a file), opened
// with SDL2_ttf, and text laid out into a picture. Text with characters the chosen font lacks
// (Chinese, Japanese, Korean with a Latin font) is set in a font that has them. Game-loop thread.

#include <map>
#include <string>
#include <utility>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

struct _TTF_Font;

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class FontCache {
public:
    static FontCache* getInstance();
    // Destroys the cache and drops what it holds (tests, shutdown); the next getInstance() makes
    // an empty one.
    static void reset();
    // Any thread: loads fontconfig's configuration and font list now (a few milliseconds of XML
    // and cache files), which the first cache would otherwise load on the game-loop thread.
    static void prepare();

    // The font file for a name: a font file (".ttf", ".ttc", ".otf") found through the search
    // paths, else the fontconfig family of that name; an empty name is the default sans-serif.
    // Empty when nothing matches.
    std::string fontFileForName(const std::string& name);
    // A font file that has the character, or empty.
    std::string fontFileForCharacter(char32_t character);

    // The text laid out in white, rows from the top, RGBA premultiplied. box.width > 0 wraps
    // lines at that width (between words, and between CJK characters) and makes the picture that
    // wide; box.height > 0 fixes the picture's height (text aligned vertically in it, clipped
    // below), 0 takes the text's height. Null (logged) when no font can be opened. Empty text
    // gives a picture of one line's height.
    Image* renderText(const std::string& utf8, const std::string& fontName, float fontSize, Size box,
                      TextHAlignment hAlign, TextVAlignment vAlign);

    ~FontCache();

private:
    FontCache();
    _TTF_Font* openFont(const std::string& file, int pixelSize);

    std::map<std::string, std::string> fileForName_;
    std::map<char32_t, std::string> fileForCharacter_;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
};

}  // namespace eng
