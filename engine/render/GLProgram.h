#pragma once
// A GLSL ES program built from vertex and fragment source texts.
//
// Use: create(vert, frag) compiles both stages; bindAttribLocation for each attribute; link();
// updateUniforms() (finds the built-in uniforms and points "u_texture" at unit 0); then, each
// time it draws, use() and setUniformsForBuiltins(). The program keeps its sources and
// bindings, so reload() rebuilds it in a new GL context.

#include <GLES2/gl2.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class GLProgram : public Ref {
public:
    // Names of the standard programs in the program cache.
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST =
        "ShaderPositionTextureColorAlphaTest";
    static constexpr const char* SHADER_POSITION_COLOR = "ShaderPositionColor";
    static constexpr const char* SHADER_POSITION_TEXTURE = "ShaderPositionTexture";

    // The standard attribute locations and names.
    enum : GLuint { VERTEX_ATTRIB_POSITION = 0, VERTEX_ATTRIB_COLOR = 1, VERTEX_ATTRIB_TEX_COORDS = 2 };
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    // Built-in uniforms.
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_SAMPLER = "u_texture";

    // Compiled, not yet linked; null (logged with the compiler's message) when a stage fails.
    static GLProgram* create(const char* vertexSource, const char* fragmentSource);
    // Compiled with the three standard attributes bound, linked and uniforms updated.
    static GLProgram* createStandard(const char* vertexSource, const char* fragmentSource);
    ~GLProgram() override;

    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
    // Takes effect at the next link().
    void bindAttribLocation(const char* name, GLuint index);
    // Binds a_position, a_color and a_texCoord to 0, 1 and 2.
    void bindStandardAttributes();
    bool link();
    // Looks up the built-in uniforms; sets the sampler to unit 0.
    void updateUniforms();
    void use();

    // Sets u_MVPMatrix to the renderer's projection (vertices already in world space) or to
    // the projection times modelView (vertices in a node's space). The program must be in use.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const AffineTransform& modelView);
    void setUniformsForBuiltins(const Mat4& modelView);

    // -1 when the program has no such active uniform.
    GLint getUniformLocation(const char* name) const;
    GLint getAttribLocation(const char* name) const;
    // The program must be in use. A location of -1 is ignored.
    void setUniformLocationWith1i(GLint location, GLint v);
    void setUniformLocationWith1f(GLint location, GLfloat v);
    void setUniformLocationWith2f(GLint location, GLfloat v0, GLfloat v1);
    void setUniformLocationWith3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2);
    void setUniformLocationWith4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix, GLsizei count = 1);

    GLuint getProgram() const { return program_; }
    bool isLinked() const { return linked_; }
    // The last compiler or linker message.
    const std::string& getLog() const { return log_; }

    // Rebuilds the GL objects from the kept sources, bindings and link state. Used after the
    // GL context was re-created: the old names are dropped, not deleted.
    bool reload();
    // Calls reload() on every live program.
    static void reloadAll();

private:
    GLProgram();
    GLuint compile(GLenum type, const std::string& source);
    void forgetGLObjects();

    GLuint program_ = 0;
    GLuint vertShader_ = 0;
    GLuint fragShader_ = 0;
    bool linked_ = false;
    GLint uMVP_ = -1;
    GLint uSampler_ = -1;
    Mat4 lastMVP_;
    bool mvpKnown_ = false;
    std::string vertSource_, fragSource_;
    std::vector<std::pair<std::string, GLuint>> bindings_;
    std::string log_;
};

}  // namespace eng
