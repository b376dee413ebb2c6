/*
 * Gives each engine test its own surroundings and takes them down again. SetUp() resets the
 * director, makes new resource and writable directories, and installs a manual clock and handlers
 * that record message boxes and end requests. The test then moves time itself through step(), and
 * TearDown() turns any message box nobody took into a failure. The helpers at the end search a
 * node tree by tag.
 */
#include "support/engine/EngineHarness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/FileUtils.h"
#include "engine/base/MessageBox.h"
#include "engine/base/Scheduler.h"
#include "engine/base/UserDefault.h"

namespace zolt::test {

namespace {
std::string makeTempDir(const char* kind) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolt_engine_XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so it needs a writable buffer ending in a null
    // character rather than the string itself.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char* dir = mkdtemp(buf.data());
    if (!dir) {
        ADD_FAILURE() << "cannot create a temporary " << kind << " directory";
        return "/tmp/";
    }
    return std::string(dir) + "/";
}
}  // namespace

void EngineHarness::SetUp() {
    director()->reset();
    resourceDir_ = makeTempDir("resource");
    writableDir_ = makeTempDir("writable");
    engine::FileUtils::getInstance()->setResourceRoot(resourceDir_);
    engine::FileUtils::getInstance()->setWritablePath(writableDir_);
    engine::FileUtils::getInstance()->setPopupNotify(true);
    engine::UserDefault::purge();
    engine::Clock::set(&clock_);
    engine::setMessageBoxHandler(
        [this](const std::string& m, const std::string& t) { boxes_.emplace_back(m, t); });
    director()->setEndHandler([this] { ++endRequests_; });
}

void EngineHarness::TearDown() {
    // The reset comes first, while the clock and handlers are still installed, so a message box
    // shown during it is also recorded and reported below.
    director()->reset();
    director()->setEndHandler(nullptr);
    director()->setRenderer(nullptr);
    engine::setMessageBoxHandler(nullptr);
    engine::Clock::set(nullptr);
    engine::UserDefault::purge();
    for (const auto& box : boxes_)
        ADD_FAILURE() << "unexpected message box: " << box.second << ": " << box.first;
    // With an error code, remove_all() reports a failed clean-up there instead of throwing.
    std::error_code ec;
    std::filesystem::remove_all(resourceDir_, ec);
    std::filesystem::remove_all(writableDir_, ec);
}

void EngineHarness::step(int n, float dt) {
    for (int i = 0; i < n; ++i) director()->stepFrame(dt);
}

engine::Scene* EngineHarness::startScene() {
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    step();
    return scene;
}

namespace {
// A non-node timer target: never paused, so it runs in the next frame's timer phase.
class OneShot : public engine::Ref {
public:
    explicit OneShot(std::function<void()> f) : f_(std::move(f)) {}
    void fire(float) {
        // Unscheduling first limits the shot to a single run.
        engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
        // release() may destroy this object together with f_, so the function is moved to a local
        // before that and called from there.
        auto f = std::move(f_);
        release();
        if (f) f();
    }

private:
    std::function<void()> f_;
};
}  // namespace

void EngineHarness::runInTimerPhase(std::function<void()> f) {
    auto* shot = new OneShot(std::move(f));
    director()->getScheduler()->scheduleSelector(static_cast<engine::ScheduleSelector>(&OneShot::fire), shot,
                                                 0, false);
}

void EngineHarness::writeResource(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = std::filesystem::path(resourceDir_) / name;
    std::filesystem::create_directories(p.parent_path());
    std::FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr) << p;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<std::pair<std::string, std::string>> EngineHarness::takeMessageBoxes() {
    auto out = std::move(boxes_);
    // A moved-from vector has no guaranteed content; clearing it makes sure that TearDown() does
    // not report boxes already taken.
    boxes_.clear();
    return out;
}

engine::Node* findByTag(engine::Node* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* hit = findByTag(child, tag)) return hit;
    }
    return nullptr;
}

std::vector<int> childTags(const engine::Node* node) {
    std::vector<int> tags;
    for (const engine::Node* child : node->getChildren()) tags.push_back(child->getTag());
    return tags;
}

}  // namespace zolt::test
