/*
 * Captures stderr and checks that logAssertion prints file, function and line in one exact line,
 * newline included.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

TEST(Log, AssertionLineNamesFileFunctionAndLine) {
    testing::internal::CaptureStderr();
    eng::logAssertion("HomeView.cpp", "onAssignCCBMemberVariable", 42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "HomeView.cpp function:onAssignCCBMemberVariable line:42\n");
}
