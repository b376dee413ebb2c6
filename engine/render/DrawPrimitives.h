#pragma once
// The debug-drawing program (positions in a uniform colour), rebuilt by init for a new context.

namespace engine {

class GLProgram;

class DrawPrimitives {
public:
    static void init();
    static GLProgram* program();
    static void free();
};

}  // namespace engine
