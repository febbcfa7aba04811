#pragma once
// A text label in a system font (SDL2_ttf; the font found through fontconfig, an empty font name
// being the default sans-serif; text the font cannot show is set in a CJK-capable font). The
// text is drawn white into the label's own texture and tinted by the node's colour. With
// dimensions (w, 0) lines wrap at w and the height follows the text; (w, h) fixes the box;
// (0, 0) gives one line per paragraph, as wide as the text.

#include <string>

#include "engine/render/FontCache.h"
#include "engine/scene/Sprite.h"

namespace eng {

class LabelTTF : public Sprite {
public:
    ENG_CREATE_FUNC(LabelTTF)
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                        TextVAlignment vAlignment = TextVAlignment::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

protected:
    LabelTTF() = default;
    // Renders the text into a new texture and resizes the label to it.
    void updateTexture();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::CENTER;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
};

}  // namespace eng
