/*
 * GLSL ES source strings for drawing with texture and colour, colour alone or texture alone, plus
 * an alpha-tested fragment stage that fits the first vertex text. Varyings must agree in name and
 * type between the two stages of a program, so change them together.
 */
#include "engine/render/Shaders.h"

namespace eng::shaders {

// Colours fit lowp, whose guaranteed step is 1/256; texture coordinates need the finer mediump.
const char* const positionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const positionTextureColorFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

const char* const positionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const positionColorFrag = R"(
varying lowp vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

const char* const positionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const positionTextureFrag = R"(
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// The test uses the texture's alpha before the vertex colour is applied, so fading a node does not
// change its outline. With u_alphaValue 0.5, a texel of alpha 0.5 is discarded.
const char* const positionTextureColorAlphaTestFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 texColor = texture2D(u_texture, v_texCoord);
    if (texColor.a <= u_alphaValue) discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

}  // namespace eng::shaders
