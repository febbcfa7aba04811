#pragma once
// A cache of the GL state the engine changes most: the bound texture of unit 0, the program in
// use, the blend function and the enabled vertex attributes. Calls that would not change the
// state skip the GL call. Code that changes this state behind the cache's back (or a re-created
// GL context) must call invalidate() before the next cached call. Game-loop thread only.

#include <GLES2/gl2.h>

#include <cstdint>

namespace eng {

class GLStateCache {
public:
    // Vertex attribute flags for enableVertexAttribs; bit i is attribute location i.
    enum : uint32_t {
        VERTEX_ATTRIB_FLAG_NONE = 0,
        VERTEX_ATTRIB_FLAG_POSITION = 1u << 0,
        VERTEX_ATTRIB_FLAG_COLOR = 1u << 1,
        VERTEX_ATTRIB_FLAG_TEX_COORDS = 1u << 2,
        VERTEX_ATTRIB_FLAG_POS_COLOR_TEX =
            VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORDS,
    };

    // Forgets everything cached and restores the engine's defaults (no program, no texture,
    // blending on with the premultiplied-alpha function, every attribute off).
    static void invalidate();

    static void useProgram(GLuint program);
    // Deletes the program and forgets it if it is the cached one.
    static void deleteProgram(GLuint program);

    // Binds to texture unit 0.
    static void bindTexture2D(GLuint texture);
    static void deleteTexture(GLuint texture);

    // GL_ONE / GL_ZERO turns blending off.
    static void blendFunc(GLenum src, GLenum dst);
    // Resets the cached blend function to the engine default.
    static void blendResetToCache();

    // Enables exactly the attributes whose bits are set (locations 0..15).
    static void enableVertexAttribs(uint32_t flags);

    static GLuint currentProgram();
    static GLuint currentTexture();
};

}  // namespace eng
