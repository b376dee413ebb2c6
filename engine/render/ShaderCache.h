#pragma once
// The standard GL programs, built on first use and rebuilt in place after a context change.
#include <map>
#include <string>

namespace engine {

class GLProgram;

// Vertex program for textured, coloured vertices: a_position by u_mvpMatrix; a_color and
// a_texCoord passed on as v_fragmentColor and v_texCoord.
extern const char* const kPositionTextureColorVert;
// v_fragmentColor x texel of u_texture.
extern const char* const kPositionTextureColorFrag;
// Untextured: a_position and a_color.
extern const char* const kPositionColorVert;
extern const char* const kPositionColorFrag;
// Labels: an alpha-only texture drawn in the vertex colour.
extern const char* const kLabelFrag;

class ShaderCache {
public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionColor = "ShaderPositionColor";
    static constexpr const char* kLabel = "ShaderLabel";

    static ShaderCache& getInstance();
    static void destroyInstance();

    // Null for an unknown key.
    GLProgram* programForKey(const std::string& key);
    void addProgram(GLProgram* program, const std::string& key);
    // Rebuilds every standard program into the same objects (for a new GL context).
    void reloadDefaultShaders();

private:
    ShaderCache();
    ~ShaderCache();
    void loadDefaultShaders();
    static bool build(GLProgram* p, const std::string& key);

    std::map<std::string, GLProgram*> programs_;
    bool loaded_ = false;
};

}  // namespace engine
