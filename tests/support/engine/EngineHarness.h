#pragma once
// Test fixture for the engine layer: a director stepped by hand with exact dt, per-test resource
// and writable directories, a manual clock, recorded message boxes and end requests, and a full
// engine reset after each test.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/input/InputQueue.h"
#include "engine/nodes/Node.h"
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
    // Runs f once in the timer phase of the next frame (before that frame's actions).
    void runInTimerPhase(std::function<void()> f);

    // Fresh per test, removed afterwards; FileUtils points at them.
    const std::string& resourceDir() const { return resourceDir_; }
    const std::string& writableDir() const { return writableDir_; }
    // Writes a file under the resource root (sub-folders created).
    void writeResource(const std::string& name, const std::string& bytes);

    engine::ManualClock& clock() { return clock_; }
    // Synthetic touches, keys and text, delivered in the input phase of the next frame.
    engine::InputQueue& input() { return *director()->getInputQueue(); }
    // A tap (began and ended) at p, then one frame.
    void tapAndStep(const engine::Point& p) {
        input().tap(p);
        step();
    }

    // Message boxes shown so far (message, title), cleared by taking them. Any left untaken at
    // the end of a test fail it.
    std::vector<std::pair<std::string, std::string>> takeMessageBoxes();
    int endRequests() const { return endRequests_; }

private:
    std::string resourceDir_;
    std::string writableDir_;
    engine::ManualClock clock_;
    std::vector<std::pair<std::string, std::string>> boxes_;
    int endRequests_ = 0;
};

// --- node lookup ------------------------------------------------------------------------------

// First node with the tag in the subtree (depth first, child order), root included.
engine::Node* findByTag(engine::Node* root, int tag);

// Every node of type T in the subtree, depth first in child order.
template <typename T>
void collect(engine::Node* root, std::vector<T*>& out) {
    if (!root) return;
    if (auto* t = dynamic_cast<T*>(root)) out.push_back(t);
    for (engine::Node* child : root->getChildren()) collect<T>(child, out);
}

template <typename T>
std::vector<T*> findAll(engine::Node* root) {
    std::vector<T*> out;
    collect<T>(root, out);
    return out;
}

// Tags of the direct children in child order.
std::vector<int> childTags(const engine::Node* node);

}  // namespace zolt::test
