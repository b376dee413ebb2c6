/*
 * Keeps one shader program in a file-level pointer. A repeated init reuses the object and rebuilds
 * its contents, while free drops the reference so that the next init allocates a new one.
 */
#include "engine/render/DrawPrimitives.h"

#include "engine/render/GLProgram.h"

namespace engine {
namespace {

GLProgram* g_program = nullptr;

const char* const kVert = R"(
attribute vec4 a_position;
uniform mat4 u_mvpMatrix;
void main() {
    gl_Position = u_mvpMatrix * a_position;
}
)";

const char* const kFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color;
}
)";

}  // namespace

void DrawPrimitives::init() {
    if (!g_program) g_program = new GLProgram();
    g_program->reset();
    if (!g_program->initWithVertexShaderByteArray(kVert, kFrag)) return;
    // Attribute locations must be bound before link, because GL applies them at link time.
    g_program->addAttribute(GLProgram::kAttributeNamePosition, GLProgram::VertexAttribPosition);
    if (!g_program->link()) return;
    g_program->updateUniforms();
}

GLProgram* DrawPrimitives::program() {
    return g_program;
}

void DrawPrimitives::free() {
    if (g_program) g_program->release();
    g_program = nullptr;
}

}  // namespace engine
