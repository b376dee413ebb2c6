#include "SpriteAni.h"

SpriteAni::SpriteAni(AniType type, char const* name) : type_(type), name_(name != nullptr ? name : "") {}

unsigned int SpriteAni::UpdateTime(float dt, unsigned int frame_length) {
  if (frame_length == 0) return 0;
  double total = static_cast<double>(time_) + (dt > 0.0f ? static_cast<double>(dt) * 1000.0 : 0.0);
  time_ = total < 4294967295.0 ? static_cast<uint32_t>(total) : 0xFFFFFFFFu;
  if (time_ < frame_length) return 0;
  unsigned int frames = time_ / frame_length;
  time_ %= frame_length;
  return frames;
}
