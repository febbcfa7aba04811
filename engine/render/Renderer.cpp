/*
 * Collects quads in one growing CPU array and sends them to OpenGL when the batch key or the
 * drawing state changes. Callers fill the array through the inline functions of the header; grow()
 * enlarges it, and flush() uploads it, sets program, texture and blending, draws and empties it.
 * Code here that alters the projection or the framebuffer flushes first, because pending quads are
 * drawn with the state in force at flush time. After a move to another share group the buffers are
 * forgotten until the next flush that reaches GL, while programs and textures are rebuilt at once.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Texture2D.h"

namespace eng {

Renderer* Renderer::getInstance() {
    static Renderer* instance = new Renderer();
    return instance;
}

void Renderer::setDefaultGLValues() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    GLStateCache::invalidate();
}

void Renderer::resetGLObjects() {
    vbo_ = ibo_ = 0;
    vboBytes_ = 0;
    quadCount_ = 0;
    ++contextGeneration_;
    // The saved framebuffer names died with the old context, so a later popRenderTarget() finds
    // nothing to restore.
    targets_.clear();
}

void Renderer::onContextRecreated() {
    resetGLObjects();
    // Cleared before programs and textures are rebuilt: Texture2D binds through this cache, and a
    // new context can hand out the same names again.
    GLStateCache::invalidate();
    GLProgramCache::getInstance()->reloadDefaultGLPrograms();
    Texture2D::reloadAll();
    setDefaultGLValues();
}

unsigned Renderer::newContextId() {
    static unsigned next = 0;
    return ++next;
}

void Renderer::contextMadeCurrent(unsigned context, unsigned shareGroup) {
    if (context == currentContext_ && shareGroup == shareGroup_) return;
    currentContext_ = context;
    if (shareGroup != shareGroup_) {
        // Ids from newContextId() start at 1, so 0 here means that no group was current before.
        const bool hadObjects = shareGroup_ != 0;
        shareGroup_ = shareGroup;
        // The first group of the process has nothing to rebuild; every later one starts empty.
        if (hadObjects) {
            onContextRecreated();
            return;
        }
    }
    // Bindings, enables and blending are per context, shared objects or not.
    setDefaultGLValues();
}

void Renderer::beginFrame(const Rect& vp, Size design) {
    glViewport(static_cast<GLint>(vp.origin.x), static_cast<GLint>(vp.origin.y),
               static_cast<GLsizei>(vp.size.width), static_cast<GLsizei>(vp.size.height));
    setProjection(Mat4::orthographic(0, design.width, 0, design.height));
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::endFrame() {
    // Flushed first, so that the last batch counts in this frame and not the next.
    flush();
    finishStats();
}

void Renderer::drawUncounted(const std::function<void()>& draw) {
    unsigned calls = drawCalls_, verts = vertices_;
    draw();
    // Counting happens as a batch is sent, so the added quads must go out before the counters are
    // put back.
    flush();
    drawCalls_ = calls, vertices_ = verts;
}

void Renderer::ensureBuffers() {
    if (vbo_) return;
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // Six indices per quad of corners bl, br, tr, tl: (bl, br, tl) and (tr, tl, br).
    std::vector<GLushort> idx(static_cast<size_t>(kMaxQuadsPerDraw) * 6);
    // The last quad starts at vertex 16383 * 4 = 65532 and ends at 65535, the largest GLushort.
    // Quad 1 gets the indices 4, 5, 7, 6, 7, 5.
    for (int i = 0; i < kMaxQuadsPerDraw; ++i) {
        GLushort v = static_cast<GLushort>(i * 4);
        GLushort* q = &idx[static_cast<size_t>(i) * 6];
        q[0] = v;
        q[1] = v + 1;
        q[2] = v + 3;
        q[3] = v + 2;
        q[4] = v + 3;
        q[5] = v + 1;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLushort)), idx.data(),
                 GL_STATIC_DRAW);
}

void Renderer::grow(size_t needed) {
    // Doubling keeps repeated growth cheap: with room for 1024 quads, a need for 1025 gives 2048.
    // Pointers into the old array become invalid.
    size_t capacity = std::max<size_t>({needed, quadCapacity_ * 2, 1024});
    auto bigger = std::make_unique<V2F_C4B_T2F_Quad[]>(capacity);
    // Copies the old capacity, not quadCount_, which addQuads() has already raised past the end of
    // the old array.
    if (quadCapacity_) std::memcpy(bigger.get(), quads_.get(), quadCapacity_ * sizeof(V2F_C4B_T2F_Quad));
    quads_ = std::move(bigger);
    quadCapacity_ = capacity;
}

void Renderer::flush() {
    if (!quadCount_) return;
    if (!batchProgram_) {
        quadCount_ = 0;
        return;
    }
    if (!submitToGL_) {
        // Counts as the indexed form does: 20000 quads make two draws, of 65536 and 14464
        // vertices.
        for (size_t left = quadCount_; left > 0; left -= std::min<size_t>(left, kMaxQuadsPerDraw))
            addDrawCallStats(1, static_cast<unsigned>(std::min<size_t>(left, kMaxQuadsPerDraw) * 4));
        quadCount_ = 0;
        return;
    }
    ensureBuffers();
    batchProgram_->use();
    batchProgram_->setUniformsForBuiltins();
    GLStateCache::bindTexture2D(batchTexture_);
    GLStateCache::blendFunc(batchBlend_.src, batchBlend_.dst);
    GLStateCache::enableVertexAttribs(GLStateCache::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);

    // Bound directly, not through the state cache: custom draw code binds its own buffers.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto pointAttribs = [](size_t base) {
        constexpr GLsizei stride = sizeof(V2F_C4B_T2F);
        // Offsets into the bound buffer, passed as pointers the GL way.
        auto at = [base](size_t offset) {
            return reinterpret_cast<const void*>(static_cast<uintptr_t>(base + offset));
        };
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(V2F_C4B_T2F, x)));
        // GL_TRUE maps the colour bytes 0 to 255 onto 0.0 to 1.0 for the shader.
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              at(offsetof(V2F_C4B_T2F, color)));
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORDS, 2, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(V2F_C4B_T2F, u)));
    };
    const size_t total = quadCount_;
    if (desktopGL_) {
        // The quads' corners are in turn already. GL_QUADS is desktop OpenGL's (not in the ES
        // headers).
        constexpr GLenum kQuads = 0x0007;
        uploadVertices(quads_.get(), total * sizeof(V2F_C4B_T2F_Quad));
        pointAttribs(0);
        glDrawArrays(kQuads, 0, static_cast<GLsizei>(total * 4));
        addDrawCallStats(1, static_cast<unsigned>(total * 4));
    } else if (submission_ == Submission::Arrays) {
        // (bl, br, tl) and (tr, tl, br), as the indices of the indexed form.
        triangles_.resize(total * 6);
        V2F_C4B_T2F* t = triangles_.data();
        for (size_t i = 0; i < total; ++i, t += 6) {
            const V2F_C4B_T2F_Quad& q = quads_[i];
            t[0] = q.bl, t[1] = q.br, t[2] = q.tl, t[3] = q.tr, t[4] = q.tl, t[5] = q.br;
        }
        uploadVertices(triangles_.data(), triangles_.size() * sizeof(V2F_C4B_T2F));
        pointAttribs(0);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(total * 6));
        addDrawCallStats(1, static_cast<unsigned>(total * 6));
    } else {
        uploadVertices(quads_.get(), total * sizeof(V2F_C4B_T2F_Quad));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        for (size_t first = 0; first < total; first += kMaxQuadsPerDraw) {
            size_t n = std::min<size_t>(kMaxQuadsPerDraw, total - first);
            // Indices restart at 0 for every draw, so the attributes move instead: the second draw
            // starts at byte 16384 * 80 = 1310720.
            pointAttribs(first * sizeof(V2F_C4B_T2F_Quad));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
            addDrawCallStats(1, static_cast<unsigned>(n * 4));
        }
    }
    // Left bound, these would make GL read client-side vertex and index pointers in custom draw
    // code as buffer offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    quadCount_ = 0;
}

void Renderer::uploadVertices(const void* data, size_t size) {
    if (submission_ != Submission::IndexedSubData) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), data, GL_STREAM_DRAW);
        return;
    }
    if (size > vboBytes_) {
        // Grows at least twofold so that slowly rising batch sizes do not reallocate each time;
        // the 0 set by resetGLObjects() forces a first allocation.
        vboBytes_ = std::max(size, vboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(size), data);
}

void Renderer::addDrawCallStats(unsigned drawCalls, unsigned vertices) {
    drawCalls_ += drawCalls;
    vertices_ += vertices;
}

void Renderer::finishStats() {
    lastDrawCalls_ = drawCalls_;
    lastVertices_ = vertices_;
    drawCalls_ = vertices_ = 0;
}

void Renderer::setProjection(const Mat4& projection) {
    // Pending quads belong to the old projection, so they must be drawn before it is replaced.
    flush();
    projection_ = projection;
}

void Renderer::pushRenderTarget(GLuint fbo, int pixelsWide, int pixelsHigh, Size points) {
    flush();
    Target t;
    // Asked of GL rather than remembered, so a framebuffer or viewport set by other code is
    // restored as well.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &t.fbo);
    glGetIntegerv(GL_VIEWPORT, t.viewport);
    t.projection = projection_;
    targets_.push_back(t);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, pixelsWide, pixelsHigh);
    projection_ = Mat4::orthographic(0, points.width, 0, points.height);
}

void Renderer::popRenderTarget() {
    flush();
    if (targets_.empty()) return;
    Target t = targets_.back();
    targets_.pop_back();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(t.fbo));
    glViewport(t.viewport[0], t.viewport[1], t.viewport[2], t.viewport[3]);
    projection_ = t.projection;
}

Image* Renderer::readPixels(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    flush();
    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows run from the bottom.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> tmp(row);
    // Swaps rows from both ends towards the middle; with 5 rows, 0 and 4, then 1 and 3, and row 2
    // stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(tmp.data(), &px[top * row], row);
        std::memcpy(&px[top * row], &px[bottom * row], row);
        std::memcpy(&px[bottom * row], tmp.data(), row);
    }
    Image* image = Image::create();
    image->initWithRawData(px.data(), width, height, true, true);
    return image;
}

}  // namespace eng
