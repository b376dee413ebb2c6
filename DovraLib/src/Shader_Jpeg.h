#pragma once

#include "SwfShader.h"

// JPEG bitmaps: plain colour.
class Shader_Jpeg : public SwfShader {
 public:
  bool Init() override;
};
