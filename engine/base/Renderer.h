#pragma once
// What the director and the nodes need from the drawing back end. The director draws a frame
// only while a renderer with a GL context is installed; without one no visit or draw is called.

#include "engine/base/Types.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual bool hasGLContext() const = 0;
    // Blending (ONE, ONE_MINUS_SRC_ALPHA), no depth or scissor test, projection reset, black clear.
    virtual void setGLDefaultValues() {}
    // Start of the draw phase (after the draw-call count was reset): clear, scissor off.
    virtual void beginFrame() {}
    virtual void endFrame() {}
    // Model-view matrix: push and multiply by a node's transform, then pop after its subtree.
    virtual void pushTransform(const AffineTransform& transform) = 0;
    virtual void popTransform() = 0;
};

}  // namespace engine
