/*
 * Gathers quads and draws each run of them with one glDrawElements call. The first quad of a run
 * records the texture, program, blend and scissor state; a later quad that differs makes addQuad
 * flush before it starts a new run. flush draws with the recorded scissor state and the projection
 * on the stack at that moment, then puts the scissor state back. The program is retained from the
 * first quad until flush or discard.
 */
#include "engine/render/QuadBatcher.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "engine/base/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLView.h"
#include "engine/render/MatrixStack.h"

namespace engine {
namespace {
// 16-bit indices address at most 65536 vertices.
constexpr size_t kMaxQuads = 65536 / 4;
}  // namespace

QuadBatcher& QuadBatcher::getInstance() {
    static QuadBatcher* b = new QuadBatcher();
    return *b;
}

void QuadBatcher::addQuad(const V3F_C4B_T2F_Quad& quad, unsigned texture, GLProgram* program,
                          const BlendFunc& blend) {
    if (!program || !GLView::sharedOpenGLView()->hasGLContext()) return;
    // The scissor state is read from GL at the time of adding, since it may have changed again by
    // the time the run is drawn.
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    int box[4] = {0, 0, 0, 0};
    if (scissor) glGetIntegerv(GL_SCISSOR_BOX, box);
    // The box counts only while the test is on. The quad limit keeps indices within 16 bits: 16384
    // quads end at index 65535.
    if (!quads_.empty() &&
        (texture != texture_ || program != program_ || blend.src != blend_.src || blend.dst != blend_.dst ||
         scissor != scissor_ || (scissor && std::memcmp(box, scissorBox_, sizeof box) != 0) ||
         quads_.size() >= kMaxQuads)) {
        flush();
    }
    if (quads_.empty()) {
        texture_ = texture;
        program_ = program;
        program_->retain();
        blend_ = blend;
        scissor_ = scissor;
        std::memcpy(scissorBox_, box, sizeof box);
    }
    quads_.push_back(quad);
}

void QuadBatcher::discard() {
    quads_.clear();
    if (program_) program_->release();
    program_ = nullptr;
}

void QuadBatcher::flush() {
    // State changes made while drawing can call flush again; flushing_ turns those nested calls
    // into no-ops instead of drawing the same quads twice.
    if (quads_.empty() || flushing_) return;
    flushing_ = true;
    GLProgram* program = program_;
    if (GLView::sharedOpenGLView()->hasGLContext() && program->isLinked()) {
        const size_t n = quads_.size();
        // The index pattern is the same for every run, so the list only grows and is reused by
        // smaller runs.
        if (indices_.size() < n * 6) {
            indices_.resize(n * 6);
            for (size_t i = 0; i < n; ++i) {
                // Two triangles share the corners v + 1 and v + 2: the second quad has v = 4 and
                // gets 4, 5, 6, 7, 6, 5.
                const auto v = static_cast<uint16_t>(i * 4);
                uint16_t* q = &indices_[i * 6];
                q[0] = v;
                q[1] = static_cast<uint16_t>(v + 1);
                q[2] = static_cast<uint16_t>(v + 2);
                q[3] = static_cast<uint16_t>(v + 3);
                q[4] = static_cast<uint16_t>(v + 2);
                q[5] = static_cast<uint16_t>(v + 1);
            }
        }
        // The scissor state the quads were added under.
        const bool scissorNow = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        int boxNow[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, boxNow);
        if (scissor_) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(scissorBox_[0], scissorBox_[1], scissorBox_[2], scissorBox_[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        program->use();
        program->setUniformLocationWithMatrix4fv(program->getMvpLocation(),
                                                 MatrixStack::projection().top().m);
        GLStateCache::blendFunc(blend_.src, blend_.dst);
        if (texture_) {
            GLStateCache::bindTexture2D(texture_);
            GLStateCache::enableVertexAttribs(GLStateCache::VertexAttribPosColorTex);
        } else {
            GLStateCache::enableVertexAttribs(GLStateCache::VertexAttribPosition |
                                              GLStateCache::VertexAttribColor);
        }
        const auto* base = reinterpret_cast<const unsigned char*>(quads_.data());
        const GLsizei stride = sizeof(V3F_C4B_T2F);
        // The pointers lead into quads_ itself, which must stay unchanged until glDrawElements has
        // read it. Colour starts at byte 12, after three floats, and texture coordinates at 16,
        // after four colour bytes.
        glVertexAttribPointer(GLProgram::VertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, base);
        glVertexAttribPointer(GLProgram::VertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 12);
        if (texture_)
            glVertexAttribPointer(GLProgram::VertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + 16);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, indices_.data());
        Director::getInstance()->addDrawCalls(1);
        if (scissorNow)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
        glScissor(boxNow[0], boxNow[1], boxNow[2], boxNow[3]);
    }
    // Reached also when nothing could be drawn, so quads are dropped rather than kept for a later
    // flush.
    quads_.clear();
    program_ = nullptr;
    flushing_ = false;
    // Released last, through the local copy, when the batcher no longer refers to the program.
    program->release();
}

}  // namespace engine
