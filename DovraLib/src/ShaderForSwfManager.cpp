/*
 * Owns the shader programs for the bitmap types: Init builds them, GetShader looks them up by
 * type, and the foreground notification rebuilds them in place, so pointers already handed out
 * stay valid. A notification before Init finds an empty list and does nothing.
 */
#include "ShaderForSwfManager.h"

#include "Shader_BitsLossless.h"
#include "Shader_Jpeg.h"
#include "Shader_Jpeg3.h"
#include "engine/base/NotificationCenter.h"

ShaderForSwfManager::ShaderForSwfManager() {
  engine::NotificationCenter::getInstance()->addObserver(
      this, static_cast<engine::NotificationSelector>(&ShaderForSwfManager::NotiResume), "event_come_to_foreground",
      nullptr);
}

ShaderForSwfManager::~ShaderForSwfManager() {
  for (SwfShader* shader : shaders_) shader->release();
  shaders_.clear();
}

bool ShaderForSwfManager::Init() {
  if (!shaders_.empty()) return Reload();
  // The order must match the SwfImage::Type values, because GetShader uses the type as the index.
  SwfShader* shaders[] = {new Shader_BitsLossless(), new Shader_Jpeg(), new Shader_Jpeg3()};
  bool ok = true;
  for (SwfShader* shader : shaders) {
    if (!shader->Init()) ok = false;
    shaders_.push_back(shader);
  }
  return ok;
}

SwfShader* ShaderForSwfManager::GetShader(SwfImage::Type type) const {
  // The unsigned cast turns a negative type into a huge index, which the check below rejects.
  unsigned int index = static_cast<unsigned int>(type);
  if (index > SwfImage::kJpegAlpha || index >= shaders_.size()) return nullptr;
  return shaders_[index];
}

bool ShaderForSwfManager::Reload() {
  bool ok = true;
  for (SwfShader* shader : shaders_) {
    if (!shader->Reload()) ok = false;
  }
  return ok;
}

void ShaderForSwfManager::NotiResume(engine::Ref*) { Reload(); }
