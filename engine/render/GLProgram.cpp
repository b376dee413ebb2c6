/*
 * Builds a program from two shader sources and uploads its uniforms, skipping values it already
 * holds. The calls go in order: initWithVertexShaderByteArray, addAttribute, link, updateUniforms.
 * The GL names belong to the context generation noted at compile time; under any other context the
 * program counts as unlinked, lookups give -1 and setters do nothing. The setters go through
 * use(), so queued quads are drawn before a uniform changes.
 */
#include "engine/render/GLProgram.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLView.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/QuadBatcher.h"

namespace engine {

GLProgram::GLProgram() = default;

GLProgram::~GLProgram() {
    reset();
}

// A new context can hand out the same numeric names again, so a nonzero program_ proves nothing.
// Comparing generations keeps this object from using or deleting another context's objects.
bool GLProgram::live() const {
    GLView* view = GLView::sharedOpenGLView();
    return view->hasGLContext() && generation_ == view->contextGeneration();
}

bool GLProgram::compile(unsigned& shader, unsigned type, const char* source) {
    shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {0};
        glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
        log("GL: %s shader failed to compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        // Zeroing the name after deletion keeps reset() from deleting it again.
        glDeleteShader(shader);
        shader = 0;
        return false;
    }
    return true;
}

// The reset also clears the attribute list, so attributes have to be added after this call. Null
// sources become empty strings.
bool GLProgram::initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource) {
    reset();
    vertexSource_ = vertexSource ? vertexSource : "";
    fragmentSource_ = fragmentSource ? fragmentSource : "";
    GLView* view = GLView::sharedOpenGLView();
    if (!view->hasGLContext()) return true;
    generation_ = view->contextGeneration();
    program_ = glCreateProgram();
    // The fragment shader is not compiled when the vertex shader fails; reset() then deletes the
    // program and whatever did compile.
    if (!compile(vertShader_, GL_VERTEX_SHADER, vertexSource_.c_str()) ||
        !compile(fragShader_, GL_FRAGMENT_SHADER, fragmentSource_.c_str())) {
        reset();
        return false;
    }
    glAttachShader(program_, vertShader_);
    glAttachShader(program_, fragShader_);
    return true;
}

// The binding is recorded even without a context. GL applies it at the next link, so adding one to
// a linked program changes nothing until then.
void GLProgram::addAttribute(const char* name, unsigned index) {
    if (!name) return;
    attributes_.emplace_back(name, index);
    if (program_ && live()) glBindAttribLocation(program_, index, name);
}

bool GLProgram::link() {
    // A program left from an earlier context, say name 7, gives false here, while name 0 gives
    // true.
    if (!program_ || !live()) return program_ == 0;  // uncompiled without a context: success
    for (const auto& a : attributes_) glBindAttribLocation(program_, a.second, a.first.c_str());
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    // The shaders are still attached, so GL only marks them and frees them along with the program.
    // They are dropped whether or not the link succeeded.
    if (vertShader_) glDeleteShader(vertShader_);
    if (fragShader_) glDeleteShader(fragShader_);
    vertShader_ = fragShader_ = 0;
    if (!ok) {
        char info[1024] = {0};
        glGetProgramInfoLog(program_, sizeof info - 1, nullptr, info);
        log("GL: program failed to link: %s", info);
        return false;
    }
    linked_ = true;
    return true;
}

// Call after link: before it both lookups give -1 and the sampler is not set.
void GLProgram::updateUniforms() {
    mvpLocation_ = getUniformLocationForName(kUniformNameMvpMatrix);
    samplerLocation_ = getUniformLocationForName(kUniformNameSampler);
    setUniformLocationWith1i(samplerLocation_, 0);
}

bool GLProgram::isLinked() const {
    return linked_ && live();
}

unsigned GLProgram::getProgram() const {
    return isLinked() ? program_ : 0;
}

int GLProgram::getUniformLocationForName(const char* name) const {
    if (!name || !isLinked()) return -1;
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    // A missing uniform is remembered as -1 too, so GL is asked once per name. The -1 for an
    // unlinked program is not stored, so a lookup after linking still works.
    locations_[name] = loc;
    return loc;
}

// Compares raw bytes and records the new value before it is uploaded, so a caller that gets false
// must upload it. A location seen for the first time has an empty vector, whose size never
// matches.
bool GLProgram::cached(int location, const void* data, size_t size) {
    std::vector<unsigned char>& v = values_[location];
    if (v.size() == size && std::memcmp(v.data(), data, size) == 0) return true;
    v.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
    return false;
}

void GLProgram::setUniformLocationWith1i(int location, int value) {
    if (location < 0 || !isLinked()) return;
    // Comes before the cache check so that the program ends up current even when the value is
    // unchanged; glUniform calls act on the current program.
    use();
    if (cached(location, &value, sizeof value)) return;
    glUniform1i(location, value);
}

void GLProgram::setUniformLocationWith1f(int location, float value) {
    if (location < 0 || !isLinked()) return;
    use();
    if (cached(location, &value, sizeof value)) return;
    glUniform1f(location, value);
}

void GLProgram::setUniformLocationWith4f(int location, float a, float b, float c, float d) {
    if (location < 0 || !isLinked()) return;
    use();
    const float v[4] = {a, b, c, d};
    if (cached(location, v, sizeof v)) return;
    glUniform4f(location, a, b, c, d);
}

void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* matrix) {
    if (location < 0 || !matrix || !isLinked()) return;
    use();
    if (cached(location, matrix, sizeof(float) * 16)) return;
    glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

// The flush is unconditional because GLStateCache::useProgram returns early, without flushing,
// when the program is already current.
void GLProgram::use() {
    if (!isLinked()) return;
    // Quads queued before code that draws with this program itself go first.
    QuadBatcher::getInstance().flush();
    GLStateCache::useProgram(program_);
}

// Takes the stack tops as they are now, so a later change to either stack needs another call.
// Model-view applies to a vertex first, then projection.
void GLProgram::setUniformsForBuiltins() {
    const Mat4 mvp = MatrixStack::projection().top() * MatrixStack::modelView().top();
    setUniformLocationWithMatrix4fv(mvpLocation_, mvp.m);
}

// Names from a lost context are only forgotten, not deleted. Cached values must go too, since a
// newly linked program starts with its uniforms at zero.
void GLProgram::reset() {
    if (live()) {
        if (vertShader_) glDeleteShader(vertShader_);
        if (fragShader_) glDeleteShader(fragShader_);
        if (program_) GLStateCache::deleteProgram(program_);
    }
    program_ = vertShader_ = fragShader_ = 0;
    generation_ = 0;
    linked_ = false;
    mvpLocation_ = samplerLocation_ = -1;
    locations_.clear();
    values_.clear();
    attributes_.clear();
}

}  // namespace engine
