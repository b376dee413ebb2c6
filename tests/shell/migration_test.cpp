/*
 * Checks the build's version and channel numbers, the update flags, the stored client version and
 * the continuation that runs after the check. SetFinishedCallback holds one action with a
 * reference of its own. CheckProcess sets the flags, stores the version if there is none yet, runs
 * the action and lets go of it. The tests follow this through run counters and reference counts.
 */
#include "shell/Migration.h"

#include "engine/actions/ActionInstant.h"
#include "engine/base/UserDefault.h"
#include "shell/Endpoints.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

class MigrationTest : public GameHarness {
protected:
    // An action counting its runs, with a reference of the test's own.
    engine::CallFunc* counter(int& runs) {
        // The counter is captured by reference, so it has to outlive every run of the action.
        engine::CallFunc* action = engine::CallFunc::create([&runs] { ++runs; });
        // The reference keeps the action alive after the autorelease pool drops its own, so the
        // caller must release it at the end.
        action->retain();
        return action;
    }
};

TEST_F(MigrationTest, BuildIdentity) {
    EXPECT_EQ(Migration::GetPGChannel(), 4);
    EXPECT_EQ(Migration::GetLoginChannel(), 4);
    EXPECT_TRUE(Migration::isNeedPGLogin());
    EXPECT_EQ(Migration::GetDeviceType(), 1);
    // 16907732 is 1 * 2^24 + 130516, the packed form of major 1 and minor 130516.
    EXPECT_EQ(Migration::GetGameVersion(), 16907732u);
    EXPECT_EQ(Migration::GetGameShowingVersion(), 1011);
    uint32_t major = 0, minor = 0;
    // 0x1FFFFFF has 25 bits. The top one is cut off and does not carry into the major part, which
    // stays 3.
    DivideVersion(CombineVersion(3, 0x1FFFFFF), major, minor);
    EXPECT_EQ(major, 3u);
    EXPECT_EQ(minor, 0xFFFFFFu) << "the minor part keeps its low 24 bits";
    EXPECT_EQ(Migration::instance()->GetUpdateApkURL(), GetUpdateURL());
    EXPECT_EQ(GetUpdateURL().substr(GetUpdateURL().size() - 7), "/zoltuc");
}

TEST_F(MigrationTest, ContinuationRunsOnceAndIsReleased) {
    int runs = 0;
    engine::CallFunc* action = counter(runs);
    // Taken as a baseline, because the autorelease pool may still hold a reference beside the
    // test's own.
    const unsigned refs = action->getReferenceCount();
    Migration::instance()->SetFinishedCallback(action);
    EXPECT_EQ(action->getReferenceCount(), refs + 1);
    Migration::instance()->CheckProcess(0, true, false);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(action->getReferenceCount(), refs);
    EXPECT_TRUE(Migration::instance()->is_need_enforce_update());
    EXPECT_FALSE(Migration::instance()->is_need_minor_update());

    // Nothing is registered any more, so the action stays at one run. Both flags are overwritten
    // by the new arguments rather than added to the earlier ones.
    Migration::instance()->CheckProcess(99999999, false, true);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Migration::instance()->is_need_enforce_update());
    EXPECT_TRUE(Migration::instance()->is_need_minor_update());
    // A new registration after the run does not release the old action again.
    int otherRuns = 0;
    engine::CallFunc* other = counter(otherRuns);
    Migration::instance()->SetFinishedCallback(other);
    EXPECT_EQ(action->getReferenceCount(), refs);
    action->release();
    other->release();
}

TEST_F(MigrationTest, ReplacingOrRepeatingARegistration) {
    int firstRuns = 0, secondRuns = 0;
    engine::CallFunc* first = counter(firstRuns);
    const unsigned refs = first->getReferenceCount();
    Migration::instance()->SetFinishedCallback(first);
    Migration::instance()->SetFinishedCallback(engine::CallFunc::create([&secondRuns] { ++secondRuns; }));
    EXPECT_EQ(first->getReferenceCount(), refs) << "the replaced action is released";
    // Held by the migration alone, the same action handed in again stays alive.
    engine::AutoreleasePool::getInstance()->clear();
    // Drops the second action before it ever ran, so the final value of 10 can come only from the
    // action registered next.
    Migration::instance()->SetFinishedCallback(nullptr);
    engine::CallFunc* only = engine::CallFunc::create([&secondRuns] { secondRuns += 10; });
    Migration::instance()->SetFinishedCallback(only);
    engine::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(only->getReferenceCount(), 1u);
    // The migration holds the last reference, so releasing the old action before retaining the new
    // one would destroy it here.
    Migration::instance()->SetFinishedCallback(only);
    Migration::instance()->CheckProcess(0, false, false);
    EXPECT_EQ(firstRuns, 0);
    EXPECT_EQ(secondRuns, 10);
    first->release();
}

// The new registration is made while the old action is running. The slot therefore has to be
// emptied before the run; clearing it afterwards would lose the later action, which has to wait
// for the next CheckProcess.
TEST_F(MigrationTest, ContinuationMayRegisterTheNextOne) {
    int laterRuns = 0;
    engine::CallFunc* later = counter(laterRuns);
    Migration::instance()->SetFinishedCallback(
        engine::CallFunc::create([later] { Migration::instance()->SetFinishedCallback(later); }));
    Migration::instance()->CheckProcess(0, false, false);
    EXPECT_EQ(laterRuns, 0);
    Migration::instance()->CheckProcess(0, false, false);
    EXPECT_EQ(laterRuns, 1);
    later->release();
}

TEST_F(MigrationTest, ClientVersionIsWrittenOnce) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    Migration::instance()->CheckProcess(0, false, false);
    EXPECT_EQ(store->getIntegerForKey("ClientVersion"), 16907732);
    // The 5 serves as a marker: a second write by CheckProcess would turn it back into 16907732.
    store->setIntegerForKey("ClientVersion", 5);
    Migration::instance()->CheckProcess(0, false, false);
    EXPECT_EQ(store->getIntegerForKey("ClientVersion"), 5);
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("ClientVersion"), 5) << "flushed to the file";
}

// The update link goes to the external browser.
TEST_F(MigrationTest, DoUpdateOpensTheLinkInTheBrowser) {
    Migration::instance()->DoUpdate();
    ASSERT_FALSE(platform().calls().empty());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the rest of the record after the link is left open.
    EXPECT_EQ(platform().calls().back().rfind("OpenWebBrowser(" + GetUpdateURL(), 0), 0u)
        << platform().calls().back();
}

}  // namespace
}  // namespace zolt::test
