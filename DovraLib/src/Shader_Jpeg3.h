#pragma once

#include "SwfShader.h"

// JPEG bitmaps with a separate alpha plane: colour from the texture on unit 0,
// alpha from the 8-bit alpha texture on unit 1 ("u_alpha").
class Shader_Jpeg3 : public SwfShader {
 public:
  bool Init() override;

  // The location of "u_alpha", -1 until Init.
  int GetUniformAlpha() const { return alpha_location_; }

 private:
  int alpha_location_ = -1;
};
