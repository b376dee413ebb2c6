#include "support/engine/EngineHarness.h"

namespace zolt::test {

void EngineHarness::SetUp() { director()->reset(); }

void EngineHarness::TearDown() { director()->reset(); }

void EngineHarness::step(int n, float dt) {
  for (int i = 0; i < n; ++i) director()->stepFrame(dt);
}

engine::Scene* EngineHarness::startScene() {
  engine::Scene* scene = engine::Scene::create();
  director()->runWithScene(scene);
  step();
  return scene;
}

}  // namespace zolt::test
