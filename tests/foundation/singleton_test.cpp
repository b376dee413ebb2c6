#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "foundation/Singleton.h"
#include "singleton_probe.h"

namespace {

// A singleton written as a class deriving from CSingleton of itself.
class SelfSingleton : public CSingleton<SelfSingleton> {
public:
    int value = 42;
};

TEST(SingletonTest, BuiltOnceAtLoadAndSharedAcrossSourceFiles) {
    // Nothing in this test process called Get() before this line: the static creators did.
    EXPECT_EQ(1, LoadProbe::constructions);
    LoadProbe* here = CSingleton<LoadProbe>::Get();
    EXPECT_EQ(here, PeerGetLoadProbe());
    EXPECT_EQ(here, CSingleton<LoadProbe>::Get());
    EXPECT_EQ(1, LoadProbe::constructions);
}

TEST(SingletonTest, DerivedFormNamesItsInstance) {
    EXPECT_EQ(SelfSingleton::Get(), CSingleton<SelfSingleton>::Get());
    EXPECT_EQ(42, SelfSingleton::Get()->value);
}

TEST(SingletonTest, InnerSingletonIsBuiltFirstAndDestroyedLast) {
    OuterSingleton* outer = CSingleton<OuterSingleton>::Get();
    EXPECT_EQ(CSingleton<InnerSingleton>::Get(), outer->inner);
    EXPECT_LT(outer->inner->builtAt, outer->builtAt);

    // At exit the instances go in the reverse order of their completed construction.
    EXPECT_EXIT(
        {
            NestedLog::printDestruction = true;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "\\[outer gone\\]\\[inner gone\\]");
}

}  // namespace
