/*
 * Serves parsed files by path: Load looks in the map first and, on a miss, reads the file into a
 * temporary buffer, parses it and stores a successful result.
 */
#include "SwfDataManager.h"

#include <cstring>

#include "SwfParser.h"
#include "engine/base/FileUtils.h"

SwfData* SwfDataManager::Load(char const* path) {
  if (path == nullptr) return nullptr;
  SwfData* data = GetSwfDataFromMap(path);
  if (data != nullptr) return data;
  data = LoadSwfDataFromFile(path);
  if (data != nullptr) InsertToMap(path, data);
  return data;
}

SwfData* SwfDataManager::GetSwfDataFromMap(char const* path) const {
  auto it = map_.find(path);
  return it == map_.end() ? nullptr : it->second;
}

SwfData* SwfDataManager::LoadSwfDataFromFile(char const* path) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  unsigned long size = 0;
  // A missing file is logged by the file utilities, not shown.
  unsigned char* buffer = files->getFileData(files->fullPathForFilename(path), "rb", &size);
  if (buffer == nullptr) return nullptr;
  SwfData* data = nullptr;
  // The limit is tested before the size is narrowed to unsigned int; an empty or oversized file
  // skips the parser and gives null.
  if (size > 0 && size <= static_cast<unsigned long>(kSwfMaxFileSize)) {
    data = SwfParser::Parse(buffer, static_cast<unsigned int>(size));
  }
  delete[] buffer;
  return data;
}

void SwfDataManager::InsertToMap(char const* path, SwfData* data) {
  size_t length = std::strlen(path);
  // The extra byte holds the terminator, so a 5-character path takes 6 bytes.
  char* key = new char[length + 1];
  std::memcpy(key, path, length + 1);
  map_.insert(std::make_pair(static_cast<char const*>(key), data));
}
