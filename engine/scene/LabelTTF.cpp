/*
 * Shows a string as a sprite whose texture is rendered anew when the text or its style changes.
 * The setters store a value and call updateTexture(), which asks the font cache for an image,
 * makes a texture of it and fits the sprite's rectangle to that texture. Setters return early on
 * an unchanged value, which saves a costly render.
 */
#include "engine/scene/LabelTTF.h"

namespace eng {

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::CENTER, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createWith(new LabelTTF(), [&](LabelTTF* label) {
        return label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool LabelTTF::init() {
    // Uses the default arguments of initWithString(), so a label made this way is left-aligned
    // although the field starts as CENTER.
    return initWithString("", "", 12);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Sprite::initWithTexture(nullptr, Rect(), false)) return false;
    // Fields are written directly rather than through the setters, so the text is rendered once,
    // after all of them are set.
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    updateTexture();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateTexture();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    updateTexture();
}

void LabelTTF::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    updateTexture();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    updateTexture();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    updateTexture();
}

void LabelTTF::updateTexture() {
    Image* image = FontCache::getInstance()->renderText(text_, fontName_, fontSize_, dimensions_, hAlignment_,
                                                        vAlignment_);
    Texture2D* texture = image ? Texture2D::createWithImage(image) : nullptr;
    if (!texture) {
        // With no image or texture the label shows nothing but still takes dimensions_ as its
        // size. Initialisation does not count this as a failure.
        texture_ = nullptr;
        hasRect_ = false;
        setTextureRect(Rect(), false, dimensions_);
        return;
    }
    texture_ = texture;
    hasRect_ = true;
    // The label now shows its own whole texture, so a sprite frame set earlier no longer applies.
    frame_ = nullptr;
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

}  // namespace eng
