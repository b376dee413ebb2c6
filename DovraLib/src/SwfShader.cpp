/*
 * Builds a GL program from the engine's shared vertex program and a caller's fragment source, and
 * on Reload rebuilds it through Init.
 */
#include "SwfShader.h"

#include <cstdio>

#include "engine/render/ShaderCache.h"

bool SwfShader::Reload() {
  reset();
  return Init();
}

bool SwfShader::Build(char const* name, char const* fragment_source) {
  add_color_location_ = -1;
  if (!initWithVertexShaderByteArray(engine::kPositionTextureColorVert, fragment_source)) {
    std::fprintf(stderr, "%s: the GL program failed to build\n", name);
    return false;
  }
  // GL applies attribute bindings at link time, so they must come before link().
  addAttribute(kAttributeNamePosition, VertexAttribPosition);
  addAttribute(kAttributeNameColor, VertexAttribColor);
  addAttribute(kAttributeNameTexCoord, VertexAttribTexCoords);
  if (!link()) {
    std::fprintf(stderr, "%s: the GL program failed to link\n", name);
    return false;
  }
  add_color_location_ = getUniformLocationForName("u_addColor");
  updateUniforms();
  return true;
}
