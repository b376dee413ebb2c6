/*
 * Owns the shared GL programs, stored by key, and compiles the three standard ones from the
 * sources below. The first lookup, addition or reload creates all three objects, even if building
 * them fails. A lookup tries an unlinked standard program again once a GL context exists, and a
 * reload rebuilds them after a context change. Both work on the existing objects, so pointers that
 * nodes already hold stay valid.
 */
#include "engine/render/ShaderCache.h"

#include "engine/base/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLView.h"

namespace engine {

const char* const kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvpMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_mvpMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// GLSL ES has no default float precision in fragment shaders, so one must be declared there; GL_ES
// is predefined only by ES compilers.
const char* const kPositionTextureColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

const char* const kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvpMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main() {
    gl_Position = u_mvpMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const kPositionColorFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

// Only the texel's alpha is read, and the colour is not multiplied by it: vertex alpha 0.5 over
// texel alpha 0.5 gives 0.25 with the rgb unchanged.
const char* const kLabelFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(u_texture, v_texCoord).a);
}
)";

namespace {
ShaderCache* g_cache = nullptr;
}

ShaderCache& ShaderCache::getInstance() {
    if (!g_cache) {
        g_cache = new ShaderCache();
        // Reset (tests, shutdown) forgets the programs; nodes keep the ones they hold.
        Director::getInstance()->addResetHook([] { ShaderCache::destroyInstance(); });
    }
    return *g_cache;
}

// Deleting null does nothing, so this may run before the cache exists; the next getInstance starts
// with an empty one.
void ShaderCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

ShaderCache::ShaderCache() = default;

ShaderCache::~ShaderCache() {
    for (auto& kv : programs_) kv.second->release();
}

// Compiles, binds attributes, links and then reads uniforms, in that order: GL applies attribute
// bindings at link time, and uniform locations exist only after it. Keys other than the two tested
// get the textured program. The colour-only program has no a_texCoord to bind.
bool ShaderCache::build(GLProgram* p, const std::string& key) {
    bool ok;
    if (key == kPositionColor) {
        ok = p->initWithVertexShaderByteArray(kPositionColorVert, kPositionColorFrag);
    } else if (key == kLabel) {
        ok = p->initWithVertexShaderByteArray(kPositionTextureColorVert, kLabelFrag);
    } else {
        ok = p->initWithVertexShaderByteArray(kPositionTextureColorVert, kPositionTextureColorFrag);
    }
    if (!ok) return false;
    p->addAttribute(GLProgram::kAttributeNamePosition, GLProgram::VertexAttribPosition);
    p->addAttribute(GLProgram::kAttributeNameColor, GLProgram::VertexAttribColor);
    if (key != kPositionColor)
        p->addAttribute(GLProgram::kAttributeNameTexCoord, GLProgram::VertexAttribTexCoords);
    if (!p->link()) return false;
    p->updateUniforms();
    return true;
}

void ShaderCache::loadDefaultShaders() {
    loaded_ = true;
    for (const char* key : {kPositionTextureColor, kPositionColor, kLabel}) {
        auto* p = new GLProgram();
        // The result is ignored on purpose: without a context the build fails, but the object
        // stays in the map for programForKey to build later.
        build(p, key);
        programs_[key] = p;
    }
}

GLProgram* ShaderCache::programForKey(const std::string& key) {
    if (!loaded_) loadDefaultShaders();
    auto it = programs_.find(key);
    if (it == programs_.end()) return nullptr;
    GLProgram* p = it->second;
    // A standard program first asked for without a context is built once one exists.
    if (!p->isLinked() && GLView::sharedOpenGLView()->hasGLContext() &&
        (key == kPositionTextureColor || key == kPositionColor || key == kLabel)) {
        // Clears what the failed attempt left before building into the same object.
        p->reset();
        build(p, key);
    }
    return p;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
    // The standard programs go in first; loaded later, they would overwrite a program added under
    // one of their keys without releasing it.
    if (!loaded_) loadDefaultShaders();
    if (!program) return;
    // Retaining first keeps a program alive when it is added again under the key it already has.
    program->retain();
    auto it = programs_.find(key);
    if (it != programs_.end()) it->second->release();
    programs_[key] = program;
}

void ShaderCache::reloadDefaultShaders() {
    if (!loaded_) {
        loadDefaultShaders();
        return;
    }
    for (const char* key : {kPositionTextureColor, kPositionColor, kLabel}) {
        auto it = programs_.find(key);
        if (it == programs_.end()) continue;
        it->second->reset();
        build(it->second, key);
    }
}

}  // namespace engine
