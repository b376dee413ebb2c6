#pragma once

#include <cstdint>
#include <string>

#include "engine/nodes/Node.h"

// An engine node that plays an animation on a millisecond frame clock.
class SpriteAni : public engine::Node {
 public:
  enum AniType {
    kSwf = 0,
  };

  SpriteAni(AniType type, char const* name);

  virtual bool Init() = 0;

  // The frames to advance after dt seconds: whole milliseconds are added to
  // the accumulator (the fraction is dropped on every call), and every full
  // frame length is taken out of it. A frame length of 0 advances nothing.
  unsigned int UpdateTime(float dt, unsigned int frame_length);
  // Sets the accumulator to 0.
  void Clear() { time_ = 0; }

  AniType ani_type() const { return type_; }
  char const* ani_name() const { return name_.c_str(); }
  uint32_t accumulated_time() const { return time_; }

 private:
  AniType type_;
  std::string name_;
  uint32_t time_ = 0;
};
