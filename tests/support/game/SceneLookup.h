#pragma once
// The SceneType of a scene, found by the class test of its scene-table row (several scenes set
// no tag of their own).

#include "engine/nodes/Scene.h"

namespace zolt::test {

// 1..20 by the scene's class; -1 for null or a scene of another class.
int sceneTypeOf(const engine::Scene* scene);
// The type of the director's running scene, -1 when none.
int runningSceneType();

}  // namespace zolt::test
