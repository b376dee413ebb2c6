/*
 * Runs the game inside a test on a controlled clock, random source, platform and audio output,
 * then undoes all of it. SetUp installs these hooks once the engine harness is up and resets the
 * singletons. TearDown saves the frame of a failed test while GL is still there, stops the
 * network, and then takes down the engine, the application and the view in that order. In between,
 * the driving helpers find visible nodes in the running scene, queue input and step a frame, and
 * stepUntil is the polling loop behind every wait.
 */
#include "support/game/GameHarness.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/GameApplication.h"
#include "app/SceneTable.h"
#include "assets/ImageWriter.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/host/Application.h"
#include "engine/render/GLView.h"
#include "support/engine/Mp3Fixture.h"
#include "foundation/TimeUtil.h"
#include "net/MobileNetwork.h"
#include "shell/Logger.h"
#include "shell/Migration.h"
#include "shell/Platform.h"
#include "shell/RandomWrapper.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/UserInfo.h"
#include "support/game/FailureFrames.h"
#include "support/game/NodeLookup.h"
#include "support/game/SceneLookup.h"

#ifndef ZOLT_RESOURCE_TREE
// With no tree configured the path is empty, which hasGeneratedResources answers with false before
// it looks at the disk.
#define ZOLT_RESOURCE_TREE ""
#endif

namespace zolt::test {

using namespace zolt::assets;

namespace {

std::time_t wallClock() {
    return static_cast<std::time_t>(engine::Clock::get()->wallTime());
}

void localTime(std::time_t t, std::tm& out) {
    gmtime_r(&t, &out);
}

// Shown: the node and every ancestor visible.
bool shown(const engine::Node* node) {
    // A node can be visible itself and still be hidden by a parent, so the walk goes up to the
    // root.
    for (; node != nullptr; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

engine::Node* firstShown(const std::vector<engine::Node*>& nodes) {
    for (engine::Node* n : nodes)
        if (shown(n)) return n;
    return nullptr;
}

engine::Node* shownWithImage(const std::string& image) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? firstShown(findByImage(scene, image)) : nullptr;
}

engine::Node* shownWithText(const std::string& text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? firstShown(findByText(scene, text)) : nullptr;
}

}  // namespace

std::string GameHarness::generatedResourceDir() {
    return ZOLT_RESOURCE_TREE;
}

bool GameHarness::hasGeneratedResources() {
    std::error_code ec;
    std::string dir = generatedResourceDir();
    return !dir.empty() && std::filesystem::is_directory(dir, ec);
}

void GameHarness::SetUp() {
    EngineHarness::SetUp();
    setWallTime(kStartTime);
    scl::SetWallClock(&wallClock);
    scl::SetLocalTimeConverter(&localTime);
    RandomWrapper::instance()->Seed(1);
    // As the launch does, so scenes can be changed to without starting the game.
    SceneTable::Install();
    Logger::Reset();
    Platform::Reset();
    platform_.reset();
    Platform::SetBackend(&platform_);
    // The game's singletons start as in a fresh process.
    ResetGameSingletons();
    engine::AudioEngine::setDefaultOutput(engine::AudioEngine::Output::Null);
    engine::AudioEngine::getInstance()->setRecorder(
        [this](const engine::AudioCall& call) { audioCalls_.push_back(call); });
}

void GameHarness::TearDown() {
    // A game drawn into a GL context leaves the frame of a failed test for a look.
    engine::GLView* view = director()->getOpenGLView();
    // Must come before the engine teardown and the detaching of the view, since the pixels are
    // read back from the GL context.
    if (HasFailure() && view != nullptr && view->hasGLContext()) {
        std::vector<uint8_t> rows;
        int width = 0, height = 0;
        if (view->readFrame(rows, width, height)) writeFailureFrame(rows, width, height);
    }
    // The recorder captures this fixture, so it has to go before the fixture is destroyed.
    engine::AudioEngine::getInstance()->setRecorder(nullptr);
    Logger::Reset();
    Platform::Reset();
    // The backend is a member of this fixture, and a pointer left behind would dangle in the next
    // test.
    Platform::SetBackend(nullptr);
    // Mistakes in a scripted draw sequence turn up here as failures of the test that scripted it,
    // before the reseed.
    for (const std::string& error : RandomWrapper::instance()->TakeScriptErrors()) ADD_FAILURE() << error;
    RandomWrapper::instance()->Seed(1);
    // Its continuation may hold screens; they go before the engine is reset.
    Migration::Reset();
    // The network has to be stopped before ResetGameSingletons resets it below.
    CSingleton<MobileNetwork>::Get()->Quit();
    // Null restores a scene's own create function. The loop covers the whole range of scene types,
    // so a test need not undo its swaps.
    for (int type = SCENE_LOADING; type <= SCENE_NETWORK_ERROR; ++type)
        SceneManager::SetCreateFunction(static_cast<SceneType>(type), nullptr);
    EngineHarness::TearDown();
    // As the host's shutdown does: the engine first, then the application.
    delete dynamic_cast<GameApplication*>(engine::Application::getInstance());
    director()->setOpenGLView(nullptr);
    ResetGameSingletons();
    scl::SetWallClock(nullptr);
    scl::SetLocalTimeConverter(nullptr);
}

void GameHarness::ResetGameSingletons() {
    CSingleton<MobileNetwork>::Get()->Reset();
    UserInfo::Reset();
    SoundSystem::Reset();
    Migration::Reset();
}

bool GameHarness::stepUntil(const std::function<bool()>& done, int maxFrames) {
    // Real time from the steady clock, not the harness clock, which a test sets by hand and which
    // could not bound a wait for a server thread.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int frame = 0; frame < maxFrames && std::chrono::steady_clock::now() < end; ++frame) {
        if (done()) return true;
        step();
        betweenFrames();
    }
    // Checks once more because the last frame may have fulfilled the condition. With maxFrames 1
    // the loop checks, steps and ends, and only this call sees the effect of that step.
    return done();
}

void GameHarness::betweenFrames() {
    std::this_thread::yield();
}

bool GameHarness::stepUntilScene(int sceneType) {
    return stepUntil([sceneType] { return runningSceneType() == sceneType; });
}

engine::Node* GameHarness::stepUntilImage(const std::string& image) {
    engine::Node* found = nullptr;
    // Each check overwrites found, so after a timeout it holds null from the last check and not a
    // node from an earlier frame.
    stepUntil([&] { return (found = shownWithImage(image)) != nullptr; });
    return found;
}

engine::Node* GameHarness::stepUntilText(const std::string& text) {
    engine::Node* found = nullptr;
    stepUntil([&] { return (found = shownWithText(text)) != nullptr; });
    return found;
}

namespace {

bool tapCentre(engine::Node* node, engine::InputQueue& input) {
    if (node == nullptr) return false;
    const engine::Rect r = worldRect(node);
    // This only queues the tap at the middle of the node's world rectangle; the caller's step lets
    // the game handle it.
    input.tap(engine::Point(r.getMidX(), r.getMidY()));
    return true;
}

}  // namespace

bool GameHarness::tapImage(const std::string& image) {
    if (!tapCentre(shownWithImage(image), input())) return false;
    step();
    return true;
}

bool GameHarness::tapText(const std::string& text) {
    if (!tapCentre(shownWithText(text), input())) return false;
    step();
    return true;
}

void GameHarness::typeText(const std::string& text) {
    input().insertText(text);
    step();
}

void GameHarness::pressBack() {
    input().keyBack();
    step();
}

std::string GameHarness::clientLog() const {
    std::string all;
    // Directory order is unspecified, so with several log files a test should search the text and
    // not rely on the order of the files.
    for (const auto& entry : std::filesystem::directory_iterator(writableDir())) {
        if (!Logger::IsLogFileName(entry.path().filename().string())) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        all += out.str();
    }
    return all;
}

void GameHarness::setPlayerUid(int64_t uid) {
    if (uid == 0) {
        UserInfo::instance()->set_user_info(nullptr);
        return;
    }
    auto* info = new bi::UserInfo();
    info->set_uid(uid);
    UserInfo::instance()->set_user_info(info);
}

void GameHarness::startGame(int width, int height) {
    GameRendererInit(width, height);
    step();
}

bool GameHarness::useGeneratedResources() {
    if (!hasGeneratedResources()) return false;
    engine::FileUtils::getInstance()->setResourceRoot(generatedResourceDir());
    return true;
}

std::vector<engine::AudioCall> GameHarness::takeAudioCalls() {
    auto out = std::move(audioCalls_);
    // A moved-from vector is valid but has unspecified contents, so it is cleared before new calls
    // are recorded.
    audioCalls_.clear();
    return out;
}

std::vector<GameHarness::PlayedEffect> GameHarness::takePlayedEffects() {
    std::vector<PlayedEffect> out;
    for (const engine::AudioCall& call : takeAudioCalls()) {
        if (call.op != "playEffect") continue;
        // The recorder keeps everything as text: argument 0 is the file, argument 1 the loop flag
        // as "true" or another word, and the result the effect id in decimal, so "12" becomes 12
        // and an empty result 0.
        out.push_back({call.args.at(0), call.args.at(1) == "true",
                       static_cast<unsigned>(std::strtoul(call.result.c_str(), nullptr, 10))});
    }
    return out;
}

void GameHarness::writeSilentMp3(const std::string& name, int frames) {
    const std::vector<uint8_t> bytes = silentMp3(frames);
    writeResource(name, std::string(bytes.begin(), bytes.end()));
}

void GameHarness::writePng(const std::string& name, int width, int height) {
    const std::vector<uint8_t> png =
        encodePng(solidPixels(width, height, {255, 255, 255, 255}), width, height);
    writeResource(name, std::string(png.begin(), png.end()));
}

}  // namespace zolt::test
