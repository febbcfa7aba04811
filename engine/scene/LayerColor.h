#pragma once
// A layer filled with one colour: the node's colour and opacity over its content size (the
// window size by default). Straight (not premultiplied) colour, blended with source alpha.

#include "engine/render/GLProgram.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Layer.h"

namespace eng {

class LayerColor : public Layer {
public:
    ENG_CREATE_FUNC(LayerColor)
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

protected:
    LayerColor() = default;

    RefPtr<GLProgram> program_;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace eng
