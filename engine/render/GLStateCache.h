#pragma once
// Caches the GL state that drawing changes most: current program, blend factors, unit 0's 2D
// texture and the enabled vertex attributes. Unit 0 is assumed active; code that binds another
// unit makes unit 0 active again. Every change first flushes pending batched quads, so code that
// draws with GL itself keeps its place in the drawing order.
#include <cstdint>

namespace engine {

class GLStateCache {
public:
    enum VertexAttribFlag : unsigned {
        VertexAttribNone = 0,
        VertexAttribPosition = 1 << 0,
        VertexAttribColor = 1 << 1,
        VertexAttribTexCoords = 1 << 2,
        VertexAttribPosColorTex = VertexAttribPosition | VertexAttribColor | VertexAttribTexCoords,
    };

    static void useProgram(unsigned program);
    static void deleteProgram(unsigned program);
    static void blendFunc(unsigned src, unsigned dst);
    static void bindTexture2D(unsigned texture);
    static void deleteTexture(unsigned texture);
    static void enableVertexAttribs(unsigned flags);
    // Server-side capabilities of nodes; OpenGL ES 2.0 has none the engine switches, so this only
    // records the value.
    static void enableServerState(unsigned flags);
    // Forgets everything cached (a new context, or code that changed GL state behind the cache).
    static void invalidateStateCache();
};

}  // namespace engine
