// The node's GL program slot; kept here so the scene-graph core needs no GL header.
#include "engine/nodes/Node.h"
#include "engine/render/GLProgram.h"

namespace engine {

void Node::setShaderProgram(GLProgram* program) {
    if (program == shaderProgram_) return;
    if (program) program->retain();
    if (shaderProgram_) shaderProgram_->release();
    shaderProgram_ = program;
}

}  // namespace engine
