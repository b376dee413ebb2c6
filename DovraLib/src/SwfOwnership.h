#pragma once

// Ownership helpers of the foundation library; a local stand-in with the same
// names is used while the foundation header is not in the tree.
#if __has_include("foundation/Ownership.h")
#include "foundation/Ownership.h"
#else
template <typename T>
void SafeDelete(T* p) {
  if (p != nullptr) delete p;
}

template <typename T>
void SafeDeleteArray(T* p) {
  if (p != nullptr) delete[] p;
}

template <typename C>
void ClearContainer(C& c) {
  for (auto& p : c)
    if (p != nullptr) delete p;
  c.clear();
}

template <typename C>
void ClearAssociateContainer(C& c) {
  for (auto& kv : c) SafeDelete(kv.second);
  c.clear();
}
#endif
