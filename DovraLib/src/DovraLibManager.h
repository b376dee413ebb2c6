#pragma once

#include "foundation/Singleton.h"

// The player library's settings: the animation frame length, fixed at
// start-up, whose initialisation also builds the bitmap shaders.
class DovraLibManager {
 public:
  DovraLibManager();
  DovraLibManager(const DovraLibManager&) = delete;
  DovraLibManager& operator=(const DovraLibManager&) = delete;

  // Stores the frame length in milliseconds and builds the three GL
  // programs; false when a program failed to build (callers may ignore it).
  bool Init(unsigned int frame_length);
  // 0 until Init.
  unsigned int frame_length() const { return frame_length_; }

 private:
  unsigned int frame_length_ = 0;
};
