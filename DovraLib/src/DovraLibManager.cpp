#include "DovraLibManager.h"

#include "ShaderForSwfManager.h"
#include "SwfDataManager.h"
#include "SwfLibrary.h"
#include "SwfTagParser.h"

DovraLibManager::DovraLibManager() {
  // The player's other singletons exist from library load on, like this one.
  CSingleton<ShaderForSwfManager>::Get();
  CSingleton<SwfDataManager>::Get();
  CSingleton<SwfLibrary>::Get();
  CSingleton<SwfTagParser>::Get();
}

bool DovraLibManager::Init(unsigned int frame_length) {
  frame_length_ = frame_length;
  return CSingleton<ShaderForSwfManager>::Get()->Init();
}
