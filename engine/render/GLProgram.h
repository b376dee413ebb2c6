#pragma once
// A GL program built from vertex and fragment sources. Without a GL context it keeps sources and
// attribute bindings, succeeds uncompiled and reports every location as -1; it becomes real when
// it is reset and built again with a context.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class GLProgram : public Ref {
public:
    enum : unsigned { VertexAttribPosition = 0, VertexAttribColor = 1, VertexAttribTexCoords = 2 };
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
    static constexpr const char* kUniformNameMvpMatrix = "u_mvpMatrix";
    static constexpr const char* kUniformNameSampler = "u_texture";

    GLProgram();
    ~GLProgram() override;

    // False when a shader fails to compile (logged); the program is then left unbuilt.
    bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);
    // Bound before link.
    void addAttribute(const char* name, unsigned index);
    bool link();
    // Looks up the built-in uniforms (u_mvpMatrix, u_texture) and puts the sampler on unit 0.
    void updateUniforms();

    int getUniformLocationForName(const char* name) const;
    // Setters make the program current and skip a value equal to the one set last; location -1
    // does nothing.
    void setUniformLocationWith1i(int location, int value);
    void setUniformLocationWith1f(int location, float value);
    void setUniformLocationWith4f(int location, float a, float b, float c, float d);
    void setUniformLocationWithMatrix4fv(int location, const float* matrix);

    void use();
    // u_mvpMatrix = projection x model-view (the tops of the matrix stacks).
    void setUniformsForBuiltins();
    // Deletes the GL objects and forgets locations and cached values; the object can be built again.
    void reset();

    unsigned getProgram() const;
    bool isLinked() const;
    int getMvpLocation() const { return isLinked() ? mvpLocation_ : -1; }

private:
    bool compile(unsigned& shader, unsigned type, const char* source);
    bool cached(int location, const void* data, size_t size);
    bool live() const;

    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<std::pair<std::string, unsigned>> attributes_;
    unsigned program_ = 0;
    unsigned vertShader_ = 0;
    unsigned fragShader_ = 0;
    unsigned long generation_ = 0;  // context the GL objects belong to
    bool linked_ = false;
    int mvpLocation_ = -1;
    int samplerLocation_ = -1;
    mutable std::map<std::string, int> locations_;
    std::map<int, std::vector<unsigned char>> values_;
};

}  // namespace engine
