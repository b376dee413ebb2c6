#include "Shader_BitsLossless.h"

namespace {

// Colour is divided by alpha only above 0: a fully transparent texel gives
// rgb 0 rather than 0 / 0.
char const* const kFragment = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_addColor;
void main() {
  vec4 t = texture2D(u_texture, v_texCoord).gbar;
  vec3 rgb = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
  gl_FragColor = min(v_fragmentColor * vec4(rgb, t.a) + u_addColor, 1.0);
}
)";

}  // namespace

bool Shader_BitsLossless::Init() { return Build("Shader_BitsLossless", kFragment); }
