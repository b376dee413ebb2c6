#pragma once

#include "SwfShader.h"

// Lossless bitmaps: the texture holds the SWF's premultiplied A, R, G, B bytes
// in its R, G, B, A channels; the program reorders them and undoes the
// premultiplication.
class Shader_BitsLossless : public SwfShader {
 public:
  bool Init() override;
};
