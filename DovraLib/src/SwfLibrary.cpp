/*
 * Answers from the map when it can, and otherwise lets SwfParser open and parse the path itself,
 * caching a successful result.
 */
#include "SwfLibrary.h"

#include <cstring>

#include "SwfParser.h"

SwfData* SwfLibrary::Load(char const* path) {
  if (path == nullptr) return nullptr;
  SwfData* data = GetFromMap(path);
  if (data != nullptr) return data;
  data = LoadFromFile(path);
  if (data != nullptr) InsertToMap(path, data);
  return data;
}

SwfData* SwfLibrary::GetFromMap(char const* path) const {
  auto it = map_.find(path);
  return it == map_.end() ? nullptr : it->second;
}

SwfData* SwfLibrary::LoadFromFile(char const* path) { return SwfParser::Parse(path); }

void SwfLibrary::InsertToMap(char const* path, SwfData* data) {
  size_t length = std::strlen(path);
  char* key = new char[length + 1];
  std::memcpy(key, path, length + 1);
  // Relies on Load having just missed this path: insert would keep an existing entry and leave the
  // new key and data without an owner.
  map_.insert(std::make_pair(static_cast<char const*>(key), data));
}
