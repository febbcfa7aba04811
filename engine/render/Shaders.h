#pragma once
// Source texts of the standard programs. Vertex shaders take "a_position" (vec4; z and w default
// to 0 and 1), "a_color" (normalised bytes) and "a_texCoord", and hand "v_fragmentColor" and
// "v_texCoord" to the fragment stage; "u_MVPMatrix" is the model-view-projection matrix and
// "u_texture" the sampler of unit 0. Fragment texts without a precision statement get
// "precision mediump float;" put in front when compiled.

namespace eng::shaders {

extern const char* const positionTextureColorVert;
extern const char* const positionTextureColorFrag;
extern const char* const positionColorVert;
extern const char* const positionColorFrag;
extern const char* const positionTextureVert;
extern const char* const positionTextureFrag;
// Texture colour times vertex colour, fragments with alpha at or below "u_alphaValue" discarded.
extern const char* const positionTextureColorAlphaTestFrag;

}  // namespace eng::shaders
