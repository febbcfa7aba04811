/*
 * Fills a rectangle with a single colour, drawn as one untextured quad. The colour given at
 * creation is split into the node's colour and opacity, and draw() reads the displayed values
 * back, so later changes to either show in the next frame drawn.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/core.h"
#include "engine/input/GLView.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"

namespace eng {

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = GLView::getCurrentDesignSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWith(new LayerColor(),
                      [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::init() {
    // Starts fully transparent, so a layer from the plain create() stays invisible until its
    // opacity is raised.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = GLView::getCurrentDesignSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    program_ = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_POSITION_COLOR);
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    // Must follow Layer::init(), which sets the size to the design size and would otherwise
    // overwrite the requested one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, getContentSize().height));
}
void LayerColor::changeHeight(float height) {
    setContentSize(Size(getContentSize().width, height));
}
void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& t) {
    Size s = getContentSize();
    if (!program_ || s.width <= 0 || s.height <= 0) return;
    Color4B c = Color4B(getDisplayedColor(), getDisplayedOpacity());
    // Texture name 0 means no texture; the colour program needs none, so the texture coordinates
    // below are just zeroed.
    V2F_C4B_T2F_Quad* q = renderer->addQuads(0, program_.get(), blend_, 1);
    const float xs[4] = {0, s.width, s.width, 0}, ys[4] = {0, 0, s.height, s.height};  // bl br tr tl
    V2F_C4B_T2F* v = &q->bl;
    for (int i = 0; i < 4; ++i) {
        // For a 200 by 100 layer scaled by 2 and moved 10 to the right, the corner (200, 100)
        // lands at (410, 200).
        v[i].x = t.a * xs[i] + t.c * ys[i] + t.tx;
        v[i].y = t.b * xs[i] + t.d * ys[i] + t.ty;
        v[i].color = c;
        v[i].u = v[i].v = 0;
    }
}

}  // namespace eng
