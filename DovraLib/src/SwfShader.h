#pragma once

#include "engine/render/GLProgram.h"

// A GL program of the SWF bitmaps: the engine's textured-vertex program with
// a fragment program that applies the SWF colour transform, its multipliers
// through the vertex colour and its add terms through "u_addColor".
class SwfShader : public engine::GLProgram {
 public:
  SwfShader() {}

  // Builds, binds the attributes, links and looks up the uniforms. False
  // (with a line on standard error) when the program fails to build. Without
  // a GL context the program is kept uncompiled and this succeeds.
  virtual bool Init() = 0;
  // Drops the GL objects and builds the program again (a new GL context).
  bool Reload();

  // The location of "u_addColor", -1 until Init.
  int GetUniformAddColor() const { return add_color_location_; }

 protected:
  // The shared steps of Init with the class's fragment program.
  bool Build(char const* name, char const* fragment_source);

  int add_color_location_ = -1;
};
