/*
 * Lets nodes be drawn into a texture by pushing a framebuffer as the renderer's target and popping
 * it afterwards. The texture holds the picture, while the framebuffer is only a handle tied to one
 * GL context and is rebuilt on demand by ensureFramebuffer(). begin() and end() must pair up, and
 * clear() and readImage() open their own nested pair.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

RenderTexture* RenderTexture::create(int width, int height) {
    return createWith(new RenderTexture(),
                      [&](RenderTexture* canvas) { return canvas->initWithWidthAndHeight(width, height); });
}

RenderTexture::~RenderTexture() {
    Renderer* renderer = Renderer::getInstance();
    // A framebuffer belongs to the one context it was made in.
    if (fbo_ && fboGeneration_ == renderer->getContextGeneration() &&
        fboContext_ == renderer->getCurrentContext())
        glDeleteFramebuffers(1, &fbo_);
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        log("RENDERTEXTURE: bad size %dx%d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    Texture2D* texture = Texture2D::create();
    if (!texture->initWithData(nullptr, Texture2D::PixelFormat::RGBA8888, width, height, true)) return false;
    texture_ = texture;
    // Needs texture_ to be set already, since the framebuffer attaches it.
    if (!ensureFramebuffer()) return false;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite_ = Sprite::createWithTexture(texture);
    // GL rows run from the bottom: the picture is upside down in texture terms.
    sprite_->setFlipY(true);
    sprite_->setPosition(Vec2(width / 2.f, height / 2.f));
    addChild(sprite_);
    // The texture was created without data, so its contents are undefined until cleared.
    clear(0, 0, 0, 0);
    return true;
}

// Reuses the framebuffer while context and generation both match, otherwise makes a new one around
// the same texture.
bool RenderTexture::ensureFramebuffer() {
    Renderer* renderer = Renderer::getInstance();
    unsigned generation = renderer->getContextGeneration();
    unsigned context = renderer->getCurrentContext();
    if (fbo_ && fboGeneration_ == generation && fboContext_ == context) return true;
    // The caller may be drawing elsewhere, so its binding is restored after setup, even when the
    // check fails.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // The old name belongs to another context (or a lost one): it is left to that context.
    glGenFramebuffers(1, &fbo_);
    fboGeneration_ = generation;
    fboContext_ = context;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->getName(), 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RENDERTEXTURE: framebuffer incomplete (0x%x)", status);
        return false;
    }
    return true;
}

void RenderTexture::begin() {
    if (!ensureFramebuffer()) return;
    // Counted only after the framebuffer is ready, so a failed begin() leaves nothing for end() to
    // pop.
    ++depth_;
    Renderer::getInstance()->pushRenderTarget(fbo_, width_, height_,
                                              Size(static_cast<float>(width_), static_cast<float>(height_)));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    // Resets the clear colour to opaque black, so later clears do not inherit the canvas's.
    glClearColor(0, 0, 0, 1);
}

void RenderTexture::end() {
    // An unmatched end() is ignored, which protects the renderer's target stack.
    if (depth_ == 0) return;
    --depth_;
    Renderer::getInstance()->popRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::drawNode(Node* node) {
    if (node) node->visit(Renderer::getInstance(), AffineTransform::identity());
}

Image* RenderTexture::readImage() {
    if (!ensureFramebuffer()) return nullptr;
    // Makes the canvas the target for reading; the pair nests inside a begin() that is already
    // open.
    begin();
    Image* image = Renderer::getInstance()->readPixels(0, 0, width_, height_);
    end();
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) {
    Image* image = readImage();
    // A failed read gives a null image, reported as false.
    return image && image->saveToFile(path);
}

}  // namespace eng
