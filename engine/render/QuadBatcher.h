#pragma once
// Collects quads already in design coordinates and draws consecutive ones that share texture,
// program, blend and scissor state in one draw call. Anything that changes GL state through the
// state cache or a program flushes it first, so the scene graph's drawing order is kept.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class GLProgram;

class QuadBatcher {
public:
    static QuadBatcher& getInstance();

    // texture 0 draws untextured with the given program.
    void addQuad(const V3F_C4B_T2F_Quad& quad, unsigned texture, GLProgram* program, const BlendFunc& blend);
    // Draws what is pending (one draw call, counted on the director).
    void flush();
    // Drops pending quads (the context is gone).
    void discard();
    size_t pendingQuads() const { return quads_.size(); }

private:
    QuadBatcher() = default;
    std::vector<V3F_C4B_T2F_Quad> quads_;
    std::vector<uint16_t> indices_;
    unsigned texture_ = 0;
    GLProgram* program_ = nullptr;
    BlendFunc blend_;
    bool scissor_ = false;
    int scissorBox_[4] = {0, 0, 0, 0};
    bool flushing_ = false;
};

}  // namespace engine
