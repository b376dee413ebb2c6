/*
 * Supplies a fragment program that multiplies the texel by the vertex colour, adds u_addColor and
 * caps each channel at 1.
 */
#include "Shader_Jpeg.h"

namespace {

char const* const kFragment = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_addColor;
void main() {
  gl_FragColor = min(v_fragmentColor * texture2D(u_texture, v_texCoord) + u_addColor, 1.0);
}
)";

}  // namespace

bool Shader_Jpeg::Init() { return Build("Shader_Jpeg", kFragment); }
