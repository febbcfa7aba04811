#pragma once
// A text label in a bitmap font (AngelCode text ".fnt" with one page). Each glyph is one quad of
// the font's texture, so a label is one draw call (and batches with other labels of the font).
// A width > 0 wraps lines between words at that width; lines are aligned within the label.
// The anchor point is the centre by default.

#include <string>
#include <vector>

#include "engine/render/FontCache.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/Node.h"

namespace eng {

class LabelBMFont : public Node {
public:
    ENG_CREATE_FUNC(LabelBMFont)
    // Null (logged) when the font file or its texture does not load.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::LEFT);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fntFile, float width = 0,
                        TextHAlignment alignment = TextHAlignment::LEFT);

    // Characters the font lacks are skipped.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setWidth(float width);
    void setAlignment(TextHAlignment alignment);
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    Texture2D* getTexture() const { return texture_.get(); }

    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

private:
    LabelBMFont() = default;
    void layout();

    std::string text_;
    std::string fntFile_;
    float width_ = 0;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    RefPtr<BMFontConfiguration> config_;
    RefPtr<Texture2D> texture_;
    RefPtr<GLProgram> program_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<V2F_C4B_T2F_Quad> quads_;  // in the label's space, 80 bytes each
};

}  // namespace eng
