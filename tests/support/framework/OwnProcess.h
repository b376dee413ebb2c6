#pragma once
// The connection framework's threads start once per process and its stage singletons keep what
// passed through them, so a framework test cannot follow another in the same process. When the
// test binary runs more than one test, InOwnProcess() runs the current test again in a child
// process of the same binary (only this test selected), waits for it (bounded), records its
// failure here, and returns true: the caller then returns without running the test a second time.
// In the child, or when the binary runs this one test, it returns false and the test runs here.

namespace framework {

bool InOwnProcess();

}  // namespace framework

// First statement of a framework test's body (or of its fixture's SetUp, with a flag the body and
// TearDown test).
#define ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS()     \
    do {                                         \
        if (::framework::InOwnProcess()) return; \
    } while (false)
