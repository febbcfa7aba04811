#pragma once
// The renderer: batches quads and draws the scene.
//
// Nodes draw by appending quads in world coordinates (addQuads). Consecutive quads that share
// texture, program and blend function go to the GPU in one draw call; a change of any of them,
// a render target switch or flush() sends the batch. A node with its own GL code calls flush()
// first, then draws with its own program (setUniformsForBuiltins gives it the projection) and
// reports what it drew with addDrawCallStats().
//
// Per frame, beginFrame() clears the surface, the caller draws (the scene renderer visits the
// scene: engine/scene/SceneRenderer.h) and endFrame() sends the last batch; the counts of draw
// calls and vertices of the last finished frame are kept for statistics.
// Game-loop thread only, with the GL context current.

#include <GLES2/gl2.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class GLProgram;

class Renderer {
public:
    // 16-bit indices address 65 536 vertices: larger batches are split into draws of this many.
    static constexpr int kMaxQuadsPerDraw = 16384;

    static Renderer* getInstance();

    // The GL state the engine draws with: no depth test, blending on, black clear colour; the
    // state cache is invalidated. Call when a context becomes current for the first time.
    void setDefaultGLValues();
    // Forgets the renderer's GL buffers (they belonged to a lost context); new ones are made on
    // the next draw.
    void resetGLObjects();
    // Everything after the GL context was re-created: buffers, state cache, every program,
    // every texture, the default GL values.
    void onContextRecreated();
    // Counts the renderer's GL object sets: it changes whenever resetGLObjects() runs, so objects
    // holding GL names (buffers, framebuffers) know to make new ones.
    unsigned getContextGeneration() const { return contextGeneration_; }

    // ---- GL contexts. A view calls contextMadeCurrent() whenever its context becomes current.
    // Contexts of one share group share textures, buffers and programs; when a context of another
    // group becomes current, every such object is made again there (as after a context loss).
    // Framebuffers are never shared: their owners also compare getCurrentContext().
    void contextMadeCurrent(unsigned context, unsigned shareGroup);
    // The id of the current context; 0 before any view made one current.
    unsigned getCurrentContext() const { return currentContext_; }
    // The current context is desktop OpenGL (2.1 or later, compatibility), not OpenGL ES: shaders
    // are compiled as GLSL 1.20 and batches drawn as quads. Views set it when they make a
    // context current.
    void setDesktopGL(bool desktop) { desktopGL_ = desktop; }
    bool isDesktopGL() const { return desktopGL_; }
    // A new process-wide id for a context or a share group; never 0.
    static unsigned newContextId();

    // A frame onto whatever framebuffer is bound: beginFrame sets the viewport and the projection
    // of the design area and clears; endFrame sends the last batch and ends the statistics window.
    void beginFrame(const Rect& viewportPixels, Size designSize);
    void endFrame();
    // Runs draw and sends what it added, without counting it in the statistics.
    void drawUncounted(const std::function<void()>& draw);

    // Room for count quads in the current batch, to be filled by the caller before the next
    // call to the renderer. texture 0 draws untextured (a position-colour program).
    V2F_C4B_T2F_Quad* addQuads(GLuint texture, GLProgram* program, BlendFunc blend, int count) {
        joinBatch(texture, program, blend);
        size_t at = quadCount_;
        quadCount_ += static_cast<size_t>(count);
        if (quadCount_ > quadCapacity_) grow(quadCount_);
        return &quads_[at];
    }
    // Room for up to count quads of one batch, filled in order from the pointer returned; the
    // caller ends with endQuads(one past the last quad it wrote) before the next call to the
    // renderer. The same batches as addQuads one at a time.
    V2F_C4B_T2F_Quad* beginQuads(GLuint texture, GLProgram* program, BlendFunc blend, size_t count) {
        joinBatch(texture, program, blend);
        if (quadCount_ + count > quadCapacity_) grow(quadCount_ + count);
        return &quads_[quadCount_];
    }
    void endQuads(const V2F_C4B_T2F_Quad* end) { quadCount_ = static_cast<size_t>(end - quads_.get()); }
    void addQuad(const V2F_C4B_T2F_Quad& quad, GLuint texture, GLProgram* program, BlendFunc blend) {
        *addQuads(texture, program, blend, 1) = quad;
    }
    // Sends the pending batch.
    void flush();
    // Counts draws made outside the batch (custom GL code) in the frame's statistics.
    void addDrawCallStats(unsigned drawCalls, unsigned vertices);

    // The projection of the current target (screen or render texture) in design units.
    const Mat4& getProjection() const { return projection_; }
    void setProjection(const Mat4& projection);

    // Render targets: flushes, binds framebuffer fbo with a viewport of its pixel size and a
    // projection of width x height points; popRenderTarget() flushes and restores the previous.
    void pushRenderTarget(GLuint fbo, int pixelsWide, int pixelsHigh, Size points);
    void popRenderTarget();

    // Statistics of the last finished frame.
    unsigned getDrawCalls() const { return lastDrawCalls_; }
    unsigned getDrawnVertices() const { return lastVertices_; }
    // So far in the current frame (or since the last resetStats).
    unsigned getCurrentDrawCalls() const { return drawCalls_; }
    unsigned getCurrentDrawnVertices() const { return vertices_; }
    // Ends the current statistics window: its counts become the last frame's.
    void finishStats();

    // Shows the last frame's draw calls, vertices and frames per second in the lower-left
    // corner (off by default; the scene renderer draws it). The counts shown do not include the
    // display itself.
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }

    // For measurements: with false, batches are built and counted as usual but never sent to GL,
    // so the engine's own cost of a frame can be told from the driver's.
    void setSubmitToGL(bool submit) { submitToGL_ = submit; }

    // How a batch reaches the driver (for measurements; the default is the one that measured
    // best on Mesa). Indexed: the vertex buffer is orphaned and refilled with glBufferData, one
    // indexed draw per 16384 quads. IndexedSubData: the same with glBufferSubData into a buffer
    // that keeps its storage. Arrays: six vertices a quad, non-indexed glDrawArrays.
    // On a desktop OpenGL context batches always go as GL_QUADS, non-indexed, the quads as they
    // are (llvmpipe bins indexed quads as triangles).
    enum class Submission { Indexed, IndexedSubData, Arrays };
    void setSubmission(Submission submission) { submission_ = submission; }
    Submission getSubmission() const { return submission_; }

    // Pixels of the bound framebuffer, rows from the top, RGBA with premultiplied alpha.
    // Flushes first. Null for an empty rectangle.
    Image* readPixels(int x, int y, int width, int height);

private:
    Renderer() = default;
    void ensureBuffers();
    // Fills the bound vertex buffer with size bytes as the submission form says.
    void uploadVertices(const void* data, size_t size);
    void grow(size_t needed);
    // Sends the batch so far unless it has this texture, program and blend, which the next starts with.
    void joinBatch(GLuint texture, GLProgram* program, BlendFunc blend) {
        if (quadCount_ && texture == batchTexture_ && program == batchProgram_ && blend == batchBlend_)
            return;
        flush();
        batchTexture_ = texture;
        batchProgram_ = program;
        batchBlend_ = blend;
    }

    struct Target {
        GLint fbo;
        GLint viewport[4];
        Mat4 projection;
    };

    // The pending batch: quadCount_ quads of 80 bytes, in one array.
    std::unique_ptr<V2F_C4B_T2F_Quad[]> quads_;
    size_t quadCount_ = 0;
    size_t quadCapacity_ = 0;
    GLuint batchTexture_ = 0;
    GLProgram* batchProgram_ = nullptr;
    BlendFunc batchBlend_;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    size_t vboBytes_ = 0;  // storage of vbo_ for sub-data updates
    Submission submission_ = Submission::Indexed;
    std::vector<V2F_C4B_T2F> triangles_;  // the batch as six vertices a quad (Arrays)
    Mat4 projection_;
    std::vector<Target> targets_;
    unsigned contextGeneration_ = 1;
    unsigned currentContext_ = 0;
    unsigned shareGroup_ = 0;
    bool submitToGL_ = true;
    bool desktopGL_ = false;
    bool displayStats_ = false;
    unsigned drawCalls_ = 0, vertices_ = 0;
    unsigned lastDrawCalls_ = 0, lastVertices_ = 0;
};

}  // namespace eng
