/*
 * Compiles a vertex and a fragment source, links them into a GL program and feeds it uniforms,
 * skipping a matrix upload that would repeat the last one. The order is compile, bind attributes,
 * link, look up uniforms, then use() before setting values, since glUniform calls write to the
 * program in use. Sources and bindings are stored so that reload() can repeat these steps in a new
 * context. Each object enters a shared set when constructed, which is how reloadAll() finds it.
 */
#include "engine/render/GLProgram.h"

#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// Holds plain pointers, not references: the constructor adds and the destructor removes, so being
// listed does not keep a program alive.
std::unordered_set<GLProgram*>& livePrograms() {
    static std::unordered_set<GLProgram*> programs;
    return programs;
}

}  // namespace

GLProgram::GLProgram() {
    livePrograms().insert(this);
}

GLProgram::~GLProgram() {
    livePrograms().erase(this);
    // Zero names are skipped, which covers a half-built program and one whose context was lost. A
    // shader still attached is only marked for deletion here and goes with the program.
    if (vertShader_) glDeleteShader(vertShader_);
    if (fragShader_) glDeleteShader(fragShader_);
    if (program_) GLStateCache::deleteProgram(program_);
}

GLProgram* GLProgram::create(const char* vertexSource, const char* fragmentSource) {
    auto* p = new GLProgram();
    // On failure the object is not yet in the autorelease pool, so it is deleted directly.
    if (!p->initWithByteArrays(vertexSource, fragmentSource)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

GLProgram* GLProgram::createStandard(const char* vertexSource, const char* fragmentSource) {
    GLProgram* p = create(vertexSource, fragmentSource);
    if (!p) return nullptr;
    // Bindings count only from the next link, so they come before it; uniform locations can be
    // looked up only after it.
    p->bindStandardAttributes();
    if (!p->link()) return nullptr;  // the autorelease pool frees it
    p->updateUniforms();
    return p;
}

GLuint GLProgram::compile(GLenum type, const std::string& source) {
    std::string text = source;
    if (Renderer::getInstance()->isDesktopGL()) {
        // GLSL 1.20 has no precision qualifiers: they become empty words, and default
        // precision statements are dropped.
        text = "#version 120\n#define lowp\n#define mediump\n#define highp\n";
        size_t at = 0;
        while (at < source.size()) {
            // Copies line by line, newline included. If the source starts with "precision mediump
            // float;\n", end becomes 25, that line is left out and the scan resumes at 25. The
            // whole line goes, so no other code may share it.
            size_t end = source.find('\n', at);
            end = end == std::string::npos ? source.size() : end + 1;
            size_t first = source.find_first_not_of(" \t", at);
            if (first == std::string::npos || source.compare(first, 10, "precision ") != 0)
                text.append(source, at, end - at);
            at = end;
        }
    } else if (type == GL_FRAGMENT_SHADER && source.find("precision") == std::string::npos) {
        // OpenGL ES gives fragment floats no default precision. The word anywhere in the source,
        // even in a comment, counts as the shader setting its own.
        text = "precision mediump float;\n" + source;
    }
    GLuint shader = glCreateShader(type);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetShaderInfoLog(shader, sizeof buf, nullptr, buf);
        log_ = buf;
        log("SHADER: %s shader failed to compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment", buf);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    if (!vertexSource || !fragmentSource) return false;
    vertSource_ = vertexSource;
    fragSource_ = fragmentSource;
    vertShader_ = compile(GL_VERTEX_SHADER, vertSource_);
    // Skipped when the vertex stage failed, so log_ keeps that stage's message. A shader compiled
    // before the failure stays in its field for the destructor to delete.
    fragShader_ = vertShader_ ? compile(GL_FRAGMENT_SHADER, fragSource_) : 0;
    if (!vertShader_ || !fragShader_) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vertShader_);
    glAttachShader(program_, fragShader_);
    return true;
}

void GLProgram::bindAttribLocation(const char* name, GLuint index) {
    // Binding a name again replaces its index, so reload() replays each name once, with the latest
    // value.
    for (auto& [n, i] : bindings_)
        if (n == name) {
            i = index;
            glBindAttribLocation(program_, index, name);
            return;
        }
    bindings_.emplace_back(name, index);
    glBindAttribLocation(program_, index, name);
}

void GLProgram::bindStandardAttributes() {
    bindAttribLocation(ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION);
    bindAttribLocation(ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR);
    bindAttribLocation(ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORDS);
}

bool GLProgram::link() {
    if (!program_) return false;
    glLinkProgram(program_);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    linked_ = ok == GL_TRUE;
    if (!linked_) {
        char buf[1024] = {};
        glGetProgramInfoLog(program_, sizeof buf, nullptr, buf);
        log_ = buf;
        log("SHADER: program failed to link: %s", buf);
    }
    // Linking resets uniforms to zero, so the remembered matrix no longer matches what the program
    // holds.
    mvpKnown_ = false;
    return linked_;
}

void GLProgram::updateUniforms() {
    if (!linked_) return;
    uMVP_ = glGetUniformLocation(program_, UNIFORM_NAME_MVP_MATRIX);
    uSampler_ = glGetUniformLocation(program_, UNIFORM_NAME_SAMPLER);
    mvpKnown_ = false;
    // The sampler is written to the program in use, so this one must be current first; it stays
    // current afterwards.
    use();
    setUniformLocationWith1i(uSampler_, 0);
}

void GLProgram::use() {
    GLStateCache::useProgram(program_);
}

void GLProgram::setUniformsForBuiltins() {
    if (uMVP_ < 0) return;
    const Mat4& mvp = Renderer::getInstance()->getProjection();
    // Uniform values belong to the program and survive a switch to another one, so an equal matrix
    // need not be sent again. The overloads share lastMVP_, which must mirror the uploaded value.
    if (mvpKnown_ && mvp == lastMVP_) return;
    lastMVP_ = mvp;
    mvpKnown_ = true;
    glUniformMatrix4fv(uMVP_, 1, GL_FALSE, mvp.m);
}

void GLProgram::setUniformsForBuiltins(const AffineTransform& modelView) {
    setUniformsForBuiltins(Mat4::fromAffine(modelView));
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    if (uMVP_ < 0) return;
    // Right to left: modelView takes a vertex from node space to world space, then the projection
    // applies.
    Mat4 mvp = Renderer::getInstance()->getProjection() * modelView;
    if (mvpKnown_ && mvp == lastMVP_) return;
    lastMVP_ = mvp;
    mvpKnown_ = true;
    glUniformMatrix4fv(uMVP_, 1, GL_FALSE, mvp.m);
}

GLint GLProgram::getUniformLocation(const char* name) const {
    return linked_ ? glGetUniformLocation(program_, name) : -1;
}

GLint GLProgram::getAttribLocation(const char* name) const {
    return linked_ ? glGetAttribLocation(program_, name) : -1;
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint v) {
    if (location >= 0) glUniform1i(location, v);
}
void GLProgram::setUniformLocationWith1f(GLint location, GLfloat v) {
    if (location >= 0) glUniform1f(location, v);
}
void GLProgram::setUniformLocationWith2f(GLint location, GLfloat v0, GLfloat v1) {
    if (location >= 0) glUniform2f(location, v0, v1);
}
void GLProgram::setUniformLocationWith3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2) {
    if (location >= 0) glUniform3f(location, v0, v1, v2);
}
void GLProgram::setUniformLocationWith4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
    if (location >= 0) glUniform4f(location, v0, v1, v2, v3);
}
void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix, GLsizei count) {
    // GL_FALSE means the floats are already in column order, the only form OpenGL ES 2.0 accepts;
    // matrix must hold 16 floats per count.
    if (location >= 0) glUniformMatrix4fv(location, count, GL_FALSE, matrix);
}

// Zeroes the names without deleting them: in a new context the same numbers may belong to other
// objects, which a delete would destroy.
void GLProgram::forgetGLObjects() {
    program_ = vertShader_ = fragShader_ = 0;
    uMVP_ = uSampler_ = -1;
    mvpKnown_ = false;
}

bool GLProgram::reload() {
    bool wasLinked = linked_;
    forgetGLObjects();
    linked_ = false;
    // Copies, because initWithByteArrays assigns to the very fields these texts come from.
    std::string v = vertSource_, f = fragSource_;
    if (!initWithByteArrays(v.c_str(), f.c_str())) return false;
    auto bindings = bindings_;
    for (auto& [name, index] : bindings) glBindAttribLocation(program_, index, name.c_str());
    // A program that was never linked stays unlinked, with its bindings in place for a later
    // link().
    if (!wasLinked) return true;
    if (!link()) return false;
    // Restores the sampler only. The matrix follows at the next setUniformsForBuiltins; other
    // uniforms start at zero, and locations saved by callers must be looked up again.
    updateUniforms();
    return true;
}

void GLProgram::reloadAll() {
    // Needs the new context to be current. reload() neither adds nor removes programs, so the set
    // can be walked, and one failure does not stop the rest.
    for (GLProgram* p : livePrograms()) p->reload();
}

}  // namespace eng
