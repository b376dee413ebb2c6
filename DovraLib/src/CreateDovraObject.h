#pragma once

#include "DovraAssert.h"

// Two-phase creation of the player's engine objects: construct (from the
// class's pool where it has one), Init, hand to the engine's reference
// counting. A failed Init shows the "Assert error" box, deletes the object
// and gives none.
template <class T, class A1>
T* CreateDovraObject(A1 a1) {
  T* object = new T(a1);
  if (object->Init()) {
    object->autorelease();
    return object;
  }
  DOVRA_ASSERT_BOX();
  delete object;
  return nullptr;
}

template <class T, class A1, class A2>
T* CreateDovraObject(A1 a1, A2 a2) {
  T* object = new T(a1, a2);
  if (object->Init()) {
    object->autorelease();
    return object;
  }
  DOVRA_ASSERT_BOX();
  delete object;
  return nullptr;
}
