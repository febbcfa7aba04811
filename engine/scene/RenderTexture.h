#pragma once
// A canvas: a texture that nodes are drawn into, shown by a sprite child covering the node's
// content size (anchor at the centre, so placing the canvas at a point centres it there).
//
//   canvas->begin();  canvas->drawNode(brush);  canvas->end();
//
// Between begin() and end() everything the renderer draws lands in the canvas, in the canvas's
// own coordinates (one point per pixel, origin at its bottom left). The canvas keeps its pixels
// from frame to frame until cleared. Needs the GL context current (any game-loop code has it).

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

class RenderTexture : public Node {
public:
    // A transparent canvas of width x height pixels; null (logged) when GL refuses it.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    bool initWithWidthAndHeight(int width, int height);

    void begin();
    // begin(), then clear to the colour (components 0..1).
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Fills the whole canvas with the colour, inside or outside begin/end.
    void clear(float r, float g, float b, float a);
    // Visits the node into the canvas with its own transform (as if it had no parent). Between
    // begin() and end().
    void drawNode(Node* node);

    // The canvas's pixels, rows from the top, RGBA with premultiplied alpha.
    Image* readImage();
    // PNG (or JPEG by name), alpha un-premultiplied. False (logged) on failure.
    bool saveToFile(const std::string& path);

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_.get(); }

private:
    RenderTexture() = default;
    bool ensureFramebuffer();

    RefPtr<Texture2D> texture_;
    Sprite* sprite_ = nullptr;  // child
    GLuint fbo_ = 0;
    unsigned fboGeneration_ = 0;
    unsigned fboContext_ = 0;
    int width_ = 0, height_ = 0;
    int depth_ = 0;  // nesting of begin() calls
};

}  // namespace eng
