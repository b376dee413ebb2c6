#pragma once

// Placement matrix handed to a node: the SWF MATRIX terms, translation in
// pixels with y growing downward as in SWF.
struct TransformData {
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  float rotate_skew0 = 0.0f;
  float rotate_skew1 = 0.0f;
  float translate_x = 0.0f;
  float translate_y = 0.0f;
};

// Colour multipliers; 1.0 leaves a channel unchanged.
struct SwfColorMultParam {
  SwfColorMultParam(float r, float g, float b, float a) : red(r), green(g), blue(b), alpha(a) {}
  float red;
  float green;
  float blue;
  float alpha;
};

// Colour add terms.
struct SwfColorAddParam {
  SwfColorAddParam(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
      : red(r), green(g), blue(b), alpha(a) {}
  unsigned char red;
  unsigned char green;
  unsigned char blue;
  unsigned char alpha;
};
