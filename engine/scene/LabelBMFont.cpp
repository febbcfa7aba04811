/*
 * Turns a UTF-8 string into textured glyph quads in the label's own space, then replays them
 * through the node's transform at draw time. Changes to text, font, width or alignment end in
 * layout(), which rebuilds line breaks, content size and quads from the stored fields, so draw()
 * does no text work. A successful setFntFile() supplies both the font data and its texture; until
 * then layout() leaves an empty label of zero size. Colour is looked up at draw time and needs no
 * new layout.
 */
#include "engine/scene/LabelBMFont.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace eng {

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    return createWith(new LabelBMFont(), [&](LabelBMFont* label) {
        return label->initWithString(text, fntFile, width, alignment);
    });
}

bool LabelBMFont::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    program_ = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
    return true;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    if (!init()) return false;
    width_ = width;
    alignment_ = alignment;
    text_ = text;
    // An empty file name is accepted: the label is created without a font and stays blank until
    // setFntFile() succeeds.
    if (!fntFile.empty() && !setFntFile(fntFile)) return false;
    layout();
    return true;
}

bool LabelBMFont::setFntFile(const std::string& fntFile) {
    BMFontConfiguration* config = BMFontConfiguration::create(fntFile);
    Texture2D* texture = config ? TextureCache::getInstance()->addImage(config->getAtlasName()) : nullptr;
    if (!texture) {
        log("BMFONT: %s: cannot load its font or texture", fntFile.c_str());
        return false;
    }
    // Fields change after both loads have succeeded, so a failed call leaves the previous font,
    // quads and blend mode in place.
    fntFile_ = fntFile;
    config_ = config;
    texture_ = texture;
    // The blend mode follows the texture's alpha format, which replaces one chosen earlier with
    // setBlendFunc().
    blend_ = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                              : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::setWidth(float width) {
    width_ = width;
    layout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    layout();
}

void LabelBMFont::layout() {
    quads_.clear();
    if (!config_ || !texture_) {
        setContentSize(Size());
        return;
    }
    const BMFontConfiguration& font = *config_;
    std::u32string text = decodeUtf8(text_);

    // Break into lines: at '\n', and between words past the width.
    std::vector<std::u32string> lines(1);
    // Measures a line as the larger of the final pen position and the furthest right edge, because
    // a glyph can reach past its advance. One glyph with offset 1, width 10 and advance 9 measures
    // 11, not 9.
    auto advanceOf = [&](const std::u32string& s) {
        float x = 0, right = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const BMFontGlyph* g = font.glyph(s[i]);
            if (!g) continue;
            if (i) x += font.kerning(s[i - 1], s[i]);
            right = std::max(right, x + g->xOffset + g->rect.size.width);
            x += g->xAdvance;
        }
        return std::max(x, right);
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            lines.emplace_back();
            continue;
        }
        lines.back() += c;
        // A space does not trigger a break, so it may hang past the limit; the next visible
        // character then breaks the line there.
        if (width_ > 0 && c != U' ' && advanceOf(lines.back()) > width_) {
            std::u32string& line = lines.back();
            size_t space = line.find_last_of(U' ');
            // With "ab cd" overflowing at 'd', the line becomes "ab" and "cd" starts the next one,
            // the space being dropped. A word with no space before it stays whole and overflows,
            // and a space at index 0 is ignored because breaking there would leave an empty line.
            if (space != std::u32string::npos && space > 0) {
                std::u32string rest = line.substr(space + 1);
                line.resize(space);
                // Must be the last step: push_back may reallocate the vector and leave the
                // reference "line" dangling.
                lines.push_back(rest);
            }
        }
    }

    float lineHeight = font.getLineHeight();
    std::vector<float> widths;
    float maxWidth = 0;
    for (const auto& line : lines) {
        widths.push_back(advanceOf(line));
        maxWidth = std::max(maxWidth, widths.back());
    }
    // The box grows to the widest line, which keeps the alignment offsets from going negative.
    // With a width of 100 and an unbroken word of 120, the box is 120 and a centred line of 80
    // starts at 20.
    float boxWidth = width_ > 0 ? std::max(width_, maxWidth) : maxWidth;
    float height = lineHeight * static_cast<float>(lines.size());
    setContentSize(Size(boxWidth, height));

    float texW = static_cast<float>(texture_->getPixelsWide()),
          texH = static_cast<float>(texture_->getPixelsHigh());
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& line = lines[l];
        float x = 0;
        if (alignment_ == TextHAlignment::CENTER) x = (boxWidth - widths[l]) / 2;
        if (alignment_ == TextHAlignment::RIGHT) x = boxWidth - widths[l];
        // The y axis points up, so the first line hangs from the full height: three lines of 20
        // have their tops at 60, 40 and 20.
        float top = height - lineHeight * static_cast<float>(l);
        for (size_t i = 0; i < line.size(); ++i) {
            const BMFontGlyph* g = font.glyph(line[i]);
            if (!g) continue;
            // Kerning and advance must follow the same steps as advanceOf, or the drawn line would
            // not match the width used to align it.
            if (i) x += font.kerning(line[i - 1], line[i]);
            const Rect& r = g->rect;
            // A glyph with an empty rectangle, such as a space may have, adds no quad but still
            // moves the pen.
            if (r.size.width > 0 && r.size.height > 0) {
                float x1 = x + g->xOffset, y2 = top - g->yOffset;
                float x2 = x1 + r.size.width, y1 = y2 - r.size.height;
                float u1 = r.origin.x / texW, u2 = (r.origin.x + r.size.width) / texW;
                // v grows down the texture while y grows upwards, so v1 belongs to the two top
                // corners. The quad's colour stays zero until draw() fills it.
                float v1 = r.origin.y / texH, v2 = (r.origin.y + r.size.height) / texH;
                V2F_C4B_T2F_Quad q{};
                q.bl = {x1, y1, {}, u1, v2};
                q.br = {x2, y1, {}, u2, v2};
                q.tl = {x1, y2, {}, u1, v1};
                q.tr = {x2, y2, {}, u2, v1};
                quads_.push_back(q);
            }
            x += g->xAdvance;
        }
    }
}

void LabelBMFont::draw(Renderer* renderer, const AffineTransform& t) {
    if (quads_.empty() || !texture_ || !program_) return;
    Color4B color = vertexColorOf(this, texture_->hasPremultipliedAlpha());
    V2F_C4B_T2F_Quad* out =
        renderer->addQuads(texture_->getName(), program_.get(), blend_, static_cast<int>(quads_.size()));
    for (const V2F_C4B_T2F_Quad& q : quads_) {
        // The four corners are walked as an array starting at bl, which relies on bl coming first
        // and the others following it directly.
        const V2F_C4B_T2F* in = &q.bl;
        V2F_C4B_T2F* o = &out->bl;
        for (int i = 0; i < 4; ++i) {
            o[i].x = t.a * in[i].x + t.c * in[i].y + t.tx;
            o[i].y = t.b * in[i].x + t.d * in[i].y + t.ty;
            o[i].color = color;
            o[i].u = in[i].u;
            o[i].v = in[i].v;
        }
        ++out;
    }
}

}  // namespace eng
