/*
 * Builds a program that joins colour and alpha from two textures, then binds the alpha sampler to
 * its unit.
 */
#include "Shader_Jpeg3.h"

namespace {

char const* const kFragment = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_alpha;
uniform vec4 u_addColor;
void main() {
  vec4 t = vec4(texture2D(u_texture, v_texCoord).rgb, texture2D(u_alpha, v_texCoord).a);
  gl_FragColor = min(v_fragmentColor * t + u_addColor, 1.0);
}
)";

}  // namespace

bool Shader_Jpeg3::Init() {
  // Reset first, so a failed build leaves -1 rather than an earlier location.
  alpha_location_ = -1;
  if (!Build("Shader_Jpeg3", kFragment)) return false;
  alpha_location_ = getUniformLocationForName("u_alpha");
  setUniformLocationWith1i(alpha_location_, 1);
  return true;
}
