/*
 * Builds sprites from a file, a sprite frame or nothing, and switches them between the shared
 * colour program and a grey one. The factories go through make, which turns a failed init into
 * null. setGray compares with grey_ first, so asking for the current state builds no new program.
 */
#include "ui/CustomerSprite.h"

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace {

// Luminance of the texel with its alpha; the vertex colour is left out on purpose.
constexpr const char* kGreyFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(g, g, g, c.a);
}
)";

// On success the sprite is autoreleased, so a caller that keeps it must retain it or add it to a
// parent. On failure it is deleted at once.
template <class T, class Init>
T* make(Init&& init) {
    T* sprite = new T();
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

CustomerSprite* CustomerSprite::create() {
    return make<CustomerSprite>([](CustomerSprite* s) { return s->init(); });
}

CustomerSprite* CustomerSprite::create(const char* name) {
    if (!name || !*name) return nullptr;
    return make<CustomerSprite>([name](CustomerSprite* s) {
        // A file wins over a frame of the same name; a file that exists but fails to load still
        // falls through to the frame cache.
        if (eng::FileUtils::getInstance()->isFileExist(name) && s->initWithFile(name)) return true;
        eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        return frame && s->initWithSpriteFrame(frame);
    });
}

CustomerSprite* CustomerSprite::createWithSpriteFrame(eng::SpriteFrame* frame) {
    if (!frame) return nullptr;
    return make<CustomerSprite>([frame](CustomerSprite* s) { return s->initWithSpriteFrame(frame); });
}

void CustomerSprite::setGray(bool grey) {
    if (grey == grey_) return;
    if (!grey) {
        grey_ = false;
        setShaderProgram(
            eng::GLProgramCache::getInstance()->getGLProgram(eng::GLProgram::SHADER_POSITION_TEXTURE_COLOR));
        return;
    }
    eng::GLProgram* program = eng::GLProgram::create(eng::shaders::positionTextureColorVert, kGreyFragment);
    if (!program) {
        eng::log("UI: the grey shader does not compile; the sprite stays in colour");
        return;
    }
    // Attribute locations take effect only at link, so all three are bound before link() below.
    program->bindAttribLocation(eng::GLProgram::ATTRIBUTE_NAME_POSITION,
                                eng::GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(eng::GLProgram::ATTRIBUTE_NAME_COLOR, eng::GLProgram::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(eng::GLProgram::ATTRIBUTE_NAME_TEX_COORD,
                                eng::GLProgram::VERTEX_ATTRIB_TEX_COORDS);
    setShaderProgram(program);
    program->link();
    program->updateUniforms();
    // Set last, so after a failed compile isGray() stays false and the next setGray(true) tries
    // again. A pure red texel is now drawn at 0.299 in all three channels.
    grey_ = true;
}

CustomerSpriteBar* CustomerSpriteBar::create() {
    return make<CustomerSpriteBar>([](CustomerSpriteBar* s) { return s->init(); });
}
