#pragma once

#include "SwfData.h"
#include "foundation/Singleton.h"
#include "foundation/StringHash.h"

// Cache of parsed files by resource path, compared case-sensitively, through
// which every animation of one file shares one parse and one set of
// textures. Entries are never removed. Main thread only.
class SwfDataManager {
 public:
  SwfDataManager() {}
  SwfDataManager(const SwfDataManager&) = delete;
  SwfDataManager& operator=(const SwfDataManager&) = delete;

  // The cached data of the path, else the file read through the engine's
  // file utilities and parsed; none when it cannot be read or parsed, and
  // then nothing is stored (a later load tries again).
  SwfData* Load(char const* path);

 private:
  SwfData* GetSwfDataFromMap(char const* path) const;
  static SwfData* LoadSwfDataFromFile(char const* path);
  // Stores a copy of the path that the cache keeps for the entry's life.
  void InsertToMap(char const* path, SwfData* data);

  bc::RawStringUnorderedMap<SwfData*> map_;
};
