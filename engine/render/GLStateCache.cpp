/*
 * Keeps a process-wide record of current GL state so that repeated settings cost no GL call. A
 * setter returns if there is no context or the value is already in force; otherwise it flushes
 * queued quads, which still need the old state, then records the value and calls GL.
 */
#include "engine/render/GLStateCache.h"

#include <GLES2/gl2.h>

#include "engine/render/GLView.h"
#include "engine/render/QuadBatcher.h"

namespace engine {
namespace {

// A false known flag means GL's value is uncertain. Without the flags, useProgram(0) on a fresh
// record would look like a match and be skipped.
struct State {
    bool programKnown = false;
    unsigned program = 0;
    bool blendKnown = false;
    unsigned src = 0, dst = 0;
    bool textureKnown = false;
    unsigned texture = 0;
    bool attribsKnown = false;
    unsigned attribs = 0;
    unsigned serverState = 0;
};

State g_state;

bool live() {
    return GLView::sharedOpenGLView()->hasGLContext();
}

}  // namespace

void GLStateCache::useProgram(unsigned program) {
    if (!live()) return;
    if (g_state.programKnown && g_state.program == program) return;
    QuadBatcher::getInstance().flush();
    g_state.programKnown = true;
    g_state.program = program;
    glUseProgram(program);
}

// Queued quads may still need the program, so they are drawn first. The record is forgotten
// because GL may give the same name to a later program.
void GLStateCache::deleteProgram(unsigned program) {
    if (!live()) return;
    QuadBatcher::getInstance().flush();
    if (g_state.program == program) g_state.programKnown = false;
    glDeleteProgram(program);
}

void GLStateCache::blendFunc(unsigned src, unsigned dst) {
    if (!live()) return;
    if (g_state.blendKnown && g_state.src == src && g_state.dst == dst) return;
    QuadBatcher::getInstance().flush();
    g_state.blendKnown = true;
    g_state.src = src;
    g_state.dst = dst;
    // One and zero simply replace the destination, so blending is switched off. Any other pair
    // switches it on again as well as setting the factors.
    if (src == GL_ONE && dst == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(src, dst);
    }
}

void GLStateCache::bindTexture2D(unsigned texture) {
    if (!live()) return;
    if (g_state.textureKnown && g_state.texture == texture) return;
    QuadBatcher::getInstance().flush();
    g_state.textureKnown = true;
    g_state.texture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

// Deleting the bound texture makes GL bind 0, and the name may be reused, so the record must not
// go on matching it.
void GLStateCache::deleteTexture(unsigned texture) {
    if (!live() || texture == 0) return;
    QuadBatcher::getInstance().flush();
    if (g_state.texture == texture) g_state.textureKnown = false;
    glDeleteTextures(1, &texture);
}

void GLStateCache::enableVertexAttribs(unsigned flags) {
    if (!live()) return;
    if (g_state.attribsKnown && g_state.attribs == flags) return;
    QuadBatcher::getInstance().flush();
    // The position in this array is the attribute index. Going from flags 7 to 5 only disables
    // index 1; with the state unknown all three are set.
    const unsigned bits[3] = {VertexAttribPosition, VertexAttribColor, VertexAttribTexCoords};
    for (unsigned i = 0; i < 3; ++i) {
        const bool on = (flags & bits[i]) != 0;
        if (!g_state.attribsKnown || on != ((g_state.attribs & bits[i]) != 0)) {
            if (on)
                glEnableVertexAttribArray(i);
            else
                glDisableVertexAttribArray(i);
        }
    }
    g_state.attribsKnown = true;
    g_state.attribs = flags;
}

void GLStateCache::enableServerState(unsigned flags) {
    g_state.serverState = flags;
}

void GLStateCache::invalidateStateCache() {
    g_state = State();
}

}  // namespace engine
