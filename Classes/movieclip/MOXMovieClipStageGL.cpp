// The stage's loading entry points, its textures, its drawing and its atlas painting.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/io/zip.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "movieclip/MOXMemTextureCache.h"
#include "movieclip/MOXMovieClipStage.h"

namespace {

// The attribute names must match those bound in ensureGL, whose locations 0 to 3 are the ones draw
// feeds. Both colours arrive as bytes normalised to 0..1.
const char* const kVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_mcolor;
attribute vec2 a_texCoord;
attribute vec4 a_acolor;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_mcolor;
varying lowp vec4 v_acolor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_mcolor = a_mcolor;
    v_acolor = a_acolor;
    v_texCoord = a_texCoord;
}
)";

const char* const kFragmentShader = R"(
precision lowp float;
varying lowp vec4 v_mcolor;
varying lowp vec4 v_acolor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec3 u_grey_factor;
void main() {
    vec4 tex = texture2D(u_texture, v_texCoord);
    gl_FragColor = (tex * v_mcolor + v_acolor);
    gl_FragColor = gl_FragColor * vec4(gl_FragColor.a);
    if (u_grey_factor.r + u_grey_factor.g + u_grey_factor.b > 0.0) {
        float grey = dot(gl_FragColor.rgb, u_grey_factor);
        gl_FragColor = vec4(grey, grey, grey, gl_FragColor.a);
    }
}
)";

// One index buffer for every stage: six 16-bit indices a quad, never shrunk or deleted (only
// forgotten when the GL context it belonged to is gone).
GLuint s_indexBuffer = 0;
// The number of quads the index buffer covers; -1 while there is no buffer.
int s_indexCapacity = -1;
unsigned s_indexGeneration = 0;

// The counter is compared with a stored value to notice that a new GL context has replaced the one
// in which buffer names were made.
unsigned contextGeneration() {
    return eng::Renderer::getInstance()->getContextGeneration();
}

constexpr int kMaxQuadsPerDraw = 16384;  // 65536 vertices: the reach of a 16-bit index

// Grows the shared index buffer to cover the given number of quads, or does nothing when it
// already does. The number is capped at one run, because draw uses the same indices again for each
// run.
void ensureIndexBuffer(int quads) {
    quads = std::min(quads, kMaxQuadsPerDraw);
    // This must come before the capacity test, or a name from a lost context would pass as a large
    // enough buffer. The old name is dropped without a delete, since in the new context it could
    // belong to another buffer.
    if (s_indexGeneration != contextGeneration()) {
        s_indexBuffer = 0;
        s_indexCapacity = -1;
        s_indexGeneration = contextGeneration();
    }
    if (s_indexBuffer && s_indexCapacity >= quads) return;
    if (!s_indexBuffer) glGenBuffers(1, &s_indexBuffer);
    s_indexCapacity = quads;
    std::vector<GLushort> idx(static_cast<size_t>(quads) * 6);
    for (int i = 0; i < quads; ++i) {
        // The last quad of a full run starts at 4 * 16383 = 65532 and ends at vertex 65535, the
        // largest value a GLushort holds. Quad 1 gets the indices 4, 5, 6 and 7, 6, 5.
        const GLushort b = static_cast<GLushort>(4 * i);
        GLushort* p = &idx[static_cast<size_t>(i) * 6];
        p[0] = b, p[1] = b + 1, p[2] = b + 2, p[3] = b + 3, p[4] = b + 2, p[5] = b + 1;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLushort)), idx.data(),
                 GL_STATIC_DRAW);
}

template <class T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

}  // namespace

// --- creation -----------------------------------------------------------------------------

MOXMovieClipStage* MOXMovieClipStage::createWithZipFile(const std::string& path) {
    auto* stage = new MOXMovieClipStage();
    // A stage that fails to load is released here, so the caller gets either null or a loaded
    // stage that the autorelease pool owns. The other create functions work the same way.
    if (!stage->initWithZipFile(path)) {
        stage->release();
        return nullptr;
    }
    return autoreleased(stage);
}

MOXMovieClipStage* MOXMovieClipStage::createWithANIFile(const std::string& aniPath) {
    return createWithANIFileAndTextureFile(aniPath, nullptr);
}

MOXMovieClipStage* MOXMovieClipStage::createWithANIFileAndTextureFile(const std::string& aniPath,
                                                                      const char* texturePath) {
    auto* stage = new MOXMovieClipStage();
    if (!stage->initWithANIFileAndTextureFile(aniPath, texturePath)) {
        stage->release();
        return nullptr;
    }
    return autoreleased(stage);
}

MOXMovieClipStage* MOXMovieClipStage::createWithANIAndTexture(MOXStreamData* stream, eng::Texture2D* texture,
                                                              bool shared, const std::string& key) {
    auto* stage = new MOXMovieClipStage();
    if (!stage->initWithANIAndTexture(stream, texture, shared, key)) {
        stage->release();
        return nullptr;
    }
    return autoreleased(stage);
}

bool MOXMovieClipStage::initWithANIFile(const std::string& path) {
    return initWithANIFileAndTextureFile(path, nullptr);
}

bool MOXMovieClipStage::initWithANIFileAndTextureFile(const std::string& aniPath, const char* texturePath) {
    const std::string fullPath = eng::FileUtils::getInstance()->fullPathForFilename(aniPath);
    eng::Texture2D* texture = nullptr;
    // A texture that fails to load is logged but does not stop the load: the null texture makes
    // initWithANIAndTexture look for one inside the animation instead.
    if (texturePath) {
        texture = eng::TextureCache::getInstance()->addImage(texturePath);
        if (!texture) eng::log("MOVIECLIP: %s: texture %s cannot be loaded", aniPath.c_str(), texturePath);
    }
    std::unique_ptr<MOXStreamDataFromFile> stream(MOXStreamDataFromFile::createFromPath(fullPath));
    if (!stream) {
        eng::log("MOVIECLIP: %s cannot be read", aniPath.c_str());
        return false;
    }
    // A texture from the cache can be handed to other users too, so it is marked shared and
    // replaceMovieClip copies it before painting.
    return initWithANIAndTexture(stream.get(), texture, texture != nullptr, fullPath);
}

bool MOXMovieClipStage::initWithZipFile(const std::string& path) {
    const std::string fullPath = eng::FileUtils::getInstance()->fullPathForFilename(path);
    std::unique_ptr<eng::ZipFile> zip = eng::ZipFile::open(fullPath);
    if (!zip) return false;
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    // The full path of the archive is the cache key, so a second stage from the same archive skips
    // reading and decoding the picture. Unlike the ANI path, a missing texture fails the load
    // here.
    eng::Texture2D* texture = cache->getTextureForKey(fullPath);
    if (!texture) {
        std::vector<uint8_t> png;
        if (zip->hasEntry("texture.png") && zip->readEntry("texture.png", png)) {
            eng::RefPtr<eng::Image> image = eng::Image::create();
            if (image && image->initWithImageData(png.data(), png.size()))
                texture = cache->addImage(image, fullPath);
        }
        if (!texture) {
            eng::log("texture is NULL");
            return false;
        }
    }
    std::vector<uint8_t> ani;
    if (!zip->hasEntry("animation.ani") || !zip->readEntry("animation.ani", ani) || ani.empty()) return false;
    MOXStreamData stream;
    stream.setDataCopy(ani.data(), static_cast<int>(ani.size()));
    return initWithANIAndTexture(&stream, texture, true, fullPath);
}

// The loaders above all end here. A version_ other than -1 means an animation is already loaded,
// and a second load is refused. The embedded texture record is asked for only when the caller
// brings no texture.
bool MOXMovieClipStage::initWithANIAndTexture(MOXStreamData* stream, eng::Texture2D* texture, bool shared,
                                              const std::string& key) {
    if (!stream || version_ != -1) return false;
    MOXTextureRecord record;
    if (!loadAnimation(stream, key, texture ? nullptr : &record)) return false;
    if (texture) {
        texture_ = texture;
        textureShared_ = shared;
        textureFromMemCache_ = false;
    } else if (record.present) {
        // A picture that cannot be decoded leaves the stage without a texture, but the load still
        // succeeds. Both flags follow the result, so releaseTexture gives back only what was
        // really taken from the memory cache.
        texture_ = MOXMemTextureCache::takeTexture(record.bytes, record.length, record.name, key);
        if (!texture_)
            eng::log("MOVIECLIP: %s: texture %s cannot be decoded", key.c_str(), record.name.c_str());
        textureShared_ = texture_ != nullptr;
        textureFromMemCache_ = texture_ != nullptr;
    }
    quadCount_ = 0;
    geometryDirty_ = false;
    return true;
}

// Gives the take back to the memory cache while texture_ still names the texture, then clears the
// flags. A second call finds no texture and does nothing.
void MOXMovieClipStage::releaseTexture() {
    if (!texture_) return;
    if (textureFromMemCache_) MOXMemTextureCache::releaseTexture(texture_);  // the take
    texture_ = nullptr;
    textureShared_ = textureFromMemCache_ = false;
}

// --- GL objects ---------------------------------------------------------------------------

bool MOXMovieClipStage::ensureGL() {
    // Called before each draw and each upload, and creates whatever is lacking. The context is
    // checked first so that the tests below see a cleared buffer name and make a new one.
    if (glGeneration_ != contextGeneration()) {
        // A new context: the old buffer name is gone with the old one, and the program was
        // relinked by the engine.
        vertexBuffer_ = 0;
        glGeneration_ = contextGeneration();
        geometryDirty_ = true;
        if (program_) greyLocation_ = program_->getUniformLocation("u_grey_factor");
    }
    if (!program_) {
        eng::GLProgram* p = eng::GLProgram::create(kVertexShader, kFragmentShader);
        if (!p) return false;
        // Attribute locations take effect only at link time, so they are bound before it. They are
        // the same numbers that draw passes to glVertexAttribPointer.
        p->bindAttribLocation("a_position", 0);
        p->bindAttribLocation("a_mcolor", 1);
        p->bindAttribLocation("a_texCoord", 2);
        p->bindAttribLocation("a_acolor", 3);
        if (!p->link()) {
            eng::log("MOVIECLIP: the stage's shader does not link: %s", p->getLog().c_str());
            return false;  // the autorelease pool frees it
        }
        p->updateUniforms();
        greyLocation_ = p->getUniformLocation("u_grey_factor");
        // Stored only after a successful link, so a failed program is never kept and the next call
        // tries again.
        program_ = p;
    }
    if (!vertexBuffer_) glGenBuffers(1, &vertexBuffer_);
    return vertexBuffer_ != 0;
}

void MOXMovieClipStage::releaseGL() {
    // The name is deleted only in the context that made it; in a newer one the same number could
    // be another object's buffer.
    if (vertexBuffer_ && glGeneration_ == contextGeneration()) glDeleteBuffers(1, &vertexBuffer_);
    vertexBuffer_ = 0;
    program_ = nullptr;
}

void MOXMovieClipStage::setGrey(float r, float g, float b) {
    // Kept and applied at every draw, so it holds even before the program exists.
    grey_[0] = r, grey_[1] = g, grey_[2] = b;
    if (program_ && greyLocation_ >= 0) {
        // A uniform is set on the program in use, so this program has to be made current first.
        program_->use();
        program_->setUniformLocationWith3f(greyLocation_, r, g, b);
    }
}

// --- drawing ------------------------------------------------------------------------------

void MOXMovieClipStage::rebuildGeometry() {
    if (!geometryDirty_) return;
    staging_.clear(false);
    // Quads are appended in the order of instances_, which is also the order they are painted in:
    // later instances cover earlier ones.
    for (MOXMovieClipInstance* inst : instances_) {
        if (inst->isEnable() && !inst->isDead() && inst->getCurrentFrame() >= 0)
            inst->copyCurrentQuad(&staging_);
    }
    // Each visible item adds one full quad, so 336 bytes mean 3 quads.
    quadCount_ = staging_.getDataSize() / MOX_FULL_QUAD_BYTES;
    if (quadCount_ == 0) return;  // stays dirty: the next draw tries again
    if (!ensureGL()) return;
    ensureIndexBuffer(quadCount_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount_) * MOX_FULL_QUAD_BYTES,
                 staging_.getData(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Cleared only after the upload. When ensureGL fails the geometry stays dirty, and draw then
    // skips the frame instead of drawing a buffer that does not match quadCount_.
    geometryDirty_ = false;
}

void MOXMovieClipStage::draw(eng::Renderer* renderer, const eng::AffineTransform& transform) {
    lastDrawCalls_ = 0;
    if (instances_.empty() || !ensureGL()) return;  // a new GL context marks the geometry dirty
    rebuildGeometry();
    if (quadCount_ == 0 || geometryDirty_) return;

    // The batch drawn so far must reach the screen before our own GL calls.
    renderer->flush();
    // The mask 0xF switches on attributes 0 to 3, the four bound in ensureGL.
    eng::GLStateCache::enableVertexAttribs(0xF);
    program_->use();
    program_->setUniformsForBuiltins(transform);
    if (greyLocation_ >= 0) program_->setUniformLocationWith3f(greyLocation_, grey_[0], grey_[1], grey_[2]);
    // The source factor is GL_ONE because the fragment shader has already multiplied the colour by
    // its alpha.
    eng::GLStateCache::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    eng::GLStateCache::bindTexture2D(texture_ ? texture_->getName() : 0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s_indexBuffer);

    // 16-bit indices reach 16384 quads: larger stages draw in runs of that many, each run
    // pointing the attributes at its own part of the vertex buffer.
    const GLsizei stride = sizeof(_moxV3F_C4B2_T2F);
    // 40000 quads are drawn in runs of 16384, 16384 and 7232, starting at the byte offsets 0,
    // 1835008 and 3670016. The indices restart at 0 in each run, so only the attribute pointers
    // move.
    for (int first = 0; first < quadCount_; first += kMaxQuadsPerDraw) {
        const int count = std::min(kMaxQuadsPerDraw, quadCount_ - first);
        const uintptr_t base = static_cast<uintptr_t>(first) * MOX_FULL_QUAD_BYTES;
        auto at = [base](uintptr_t offset) { return reinterpret_cast<const void*>(base + offset); };
        // With a buffer bound, the pointer argument is a byte offset into it. The offsets follow
        // the 28-byte vertex: position at 0, multiply colour at 12, add colour at 16, texture
        // coordinate at 20.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(20));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(12));
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(16));
        glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
        ++lastDrawCalls_;
    }
    // Left bound, these buffers would make later code that passes pointers to client memory read
    // offsets into them instead.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    renderer->addDrawCallStats(static_cast<unsigned>(lastDrawCalls_), static_cast<unsigned>(quadCount_) * 6);
}
