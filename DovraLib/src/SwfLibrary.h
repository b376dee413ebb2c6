#pragma once

#include "SwfData.h"
#include "foundation/Singleton.h"
#include "foundation/StringHash.h"

// Cache of parsed files by path, compared case-insensitively. Entries are
// never removed: a file is parsed once and kept until the process ends.
// Main thread only.
class SwfLibrary {
 public:
  SwfLibrary() {}
  SwfLibrary(const SwfLibrary&) = delete;
  SwfLibrary& operator=(const SwfLibrary&) = delete;

  // The cached data of the path, else the file parsed by path; none when it
  // cannot be read or parsed, and then nothing is stored.
  SwfData* Load(char const* path);

 private:
  SwfData* GetFromMap(char const* path) const;
  static SwfData* LoadFromFile(char const* path);
  // Stores a copy of the path that the cache keeps for the entry's life.
  void InsertToMap(char const* path, SwfData* data);

  bc::RawStringCIUnorderedMap<SwfData*> map_;
};
