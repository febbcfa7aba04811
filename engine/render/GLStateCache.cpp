/*
 * Keeps a copy of some GL state and skips the GL call when a request matches it. The copy is one
 * object shared by all callers and starts as unknown, so invalidate() has to run first on a
 * context to bring GL and the copy together. Deletions pass through here as well, because GL may
 * reuse a deleted name.
 */
#include "engine/render/GLStateCache.h"

namespace eng {

namespace {

// GL names are never ~0u, so it marks "unknown: set on next call".
constexpr GLuint kUnknown = ~0u;

struct State {
    GLuint program = kUnknown;
    GLuint texture = kUnknown;
    GLenum blendSrc = kUnknown;
    GLenum blendDst = kUnknown;
    uint32_t attribs = ~0u;  // unknown: every bit considered enabled
};

State state;

}  // namespace

void GLStateCache::invalidate() {
    state = State{};
    glUseProgram(0);
    state.program = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    state.texture = 0;
    blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    enableVertexAttribs(0);
}

void GLStateCache::useProgram(GLuint program) {
    if (program == state.program) return;
    state.program = program;
    glUseProgram(program);
}

void GLStateCache::deleteProgram(GLuint program) {
    // Unknown and not 0, so the next useProgram() reaches GL even if a new program got the same
    // number.
    if (program == state.program) state.program = kUnknown;
    glDeleteProgram(program);
}

void GLStateCache::bindTexture2D(GLuint texture) {
    if (texture == state.texture) return;
    state.texture = texture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GLStateCache::deleteTexture(GLuint texture) {
    if (texture == state.texture) state.texture = kUnknown;
    glDeleteTextures(1, &texture);
}

// With GL_SRC_ALPHA as src, a source alpha of 0.5 over an empty target leaves 0.5 * 1 = 0.5; the
// colour factor would leave 0.25.
void GLStateCache::blendFunc(GLenum src, GLenum dst) {
    if (src == state.blendSrc && dst == state.blendDst) return;
    state.blendSrc = src;
    state.blendDst = dst;
    if (src == GL_ONE && dst == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Straight-alpha source factors would square the alpha written to the target; alpha
        // always composes as "over" so canvases and read-backs keep true coverage.
        glBlendFuncSeparate(src, dst, src == GL_SRC_ALPHA ? GL_ONE : src, dst);
    }
}

void GLStateCache::blendResetToCache() {
    // Forgetting the factors first forces the GL calls even when the cache already holds this
    // pair.
    state.blendSrc = state.blendDst = kUnknown;
    blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GLStateCache::enableVertexAttribs(uint32_t flags) {
    // XOR leaves a bit set where an attribute must change: from 0b111 to 0b011 gives 0b100, a
    // single disable of location 2.
    uint32_t changed = flags ^ state.attribs;
    for (GLuint i = 0; i < 16 && changed; ++i, changed >>= 1) {
        if (!(changed & 1)) continue;
        if (flags & (1u << i))
            glEnableVertexAttribArray(i);
        else
            glDisableVertexAttribArray(i);
    }
    state.attribs = flags;
}

GLuint GLStateCache::currentProgram() {
    return state.program;
}
GLuint GLStateCache::currentTexture() {
    return state.texture;
}

}  // namespace eng
