#include "SpriteAni.h"

SpriteAni::SpriteAni(AniType type, char const* name) : type_(type), name_(name != nullptr ? name : "") {}

unsigned int SpriteAni::UpdateTime(float dt, unsigned int frame_length) {
  if (frame_length == 0) return 0;
  // Single precision, as dt comes: 0.033 s is 33 ms here, where the exact
  // product of the nearest float (32.99999...) would drop a millisecond.
  float total = static_cast<float>(time_) + (dt > 0.0f ? dt * 1000.0f : 0.0f);
  time_ = total < 4294967040.0f ? static_cast<uint32_t>(total) : 0xFFFFFFFFu;
  if (time_ < frame_length) return 0;
  unsigned int frames = time_ / frame_length;
  time_ %= frame_length;
  return frames;
}
