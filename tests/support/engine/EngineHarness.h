#pragma once
// Test fixture for the engine layer: a director stepped by hand with exact dt, a fresh running
// scene, and a full reset after each test.

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

namespace zolt::test {

// 1/64 s keeps float sums exact.
constexpr float kFrame = 1.0f / 64;

class EngineHarness : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::Director* director() { return engine::Director::getInstance(); }
  // Steps n frames of dt each.
  void step(int n = 1, float dt = kFrame);
  // Makes a scene, runs it and steps one frame so it is running.
  engine::Scene* startScene();
};

}  // namespace zolt::test
