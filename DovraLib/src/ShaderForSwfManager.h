#pragma once

#include "SwfImage.h"
#include "engine/base/Ref.h"
#include "foundation/Containers.h"
#include "foundation/Singleton.h"

class SwfShader;

// The three GL programs of the SWF bitmaps, one per image type, rebuilt when
// the application returns to the foreground with a new GL context. Lives in
// static storage and is never released to zero; its constructor registers
// for "event_come_to_foreground" at library load. Main (GL) thread only.
class ShaderForSwfManager : public engine::Ref {
 public:
  ShaderForSwfManager();
  ~ShaderForSwfManager() override;

  // Creates the three programs. False when any of them failed to build; a
  // failed one stays in place for its type all the same. A second call
  // rebuilds the programs it made the first time.
  bool Init();
  // The program of an image type; none for a type outside 0 to 2 or before Init.
  SwfShader* GetShader(SwfImage::Type type) const;
  // Rebuilds every program into the same objects; false when any failed.
  bool Reload();
  void NotiResume(engine::Ref* object);

 private:
  bc::vector<SwfShader*> shaders_;
};
