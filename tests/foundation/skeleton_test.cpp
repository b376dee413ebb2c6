#include <gtest/gtest.h>
// Placeholder until the foundation suites land.
TEST(Skeleton, Builds) { SUCCEED(); }
