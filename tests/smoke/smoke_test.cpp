/*
 * Shows that GoogleTest builds and runs, using no project code.
 */
#include <gtest/gtest.h>
TEST(Smoke, Adds) { EXPECT_EQ(2, 1 + 1); }
