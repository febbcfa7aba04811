#pragma once
// The renderer module: OpenGL ES 2.0 drawing for the scene graph.
//   Renderer          quad batching, the frame's draw, render targets, stats, read-back (Renderer.h)
//   GLProgram         shader programs from source texts, built-in MVP uniform      (GLProgram.h)
//   GLProgramCache    the standard programs by name ("ShaderPositionTextureColor") (GLProgramCache.h)
//   shaders::         the standard programs' source texts                          (Shaders.h)
//   GLStateCache      bound texture, program, blend function, enabled attributes   (GLStateCache.h)
//   Texture2D         GL textures from images or raw pixels, sub-image writes      (Texture2D.h)
//   TextureCache      shared textures by path or key, reload after context loss    (TextureCache.h)
//   Image             decoded pictures (SDL2_image), PNG/JPEG writing              (Image.h)
//   FontCache         system fonts (fontconfig + SDL2_ttf), text into pictures     (FontCache.h)
//   BlendFunc, V2F_C4B_T2F_Quad, Mat4   plain drawing data                         (RenderTypes.h)

#include "engine/render/FontCache.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
