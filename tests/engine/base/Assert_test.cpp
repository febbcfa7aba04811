/*
 * Checks in a death test, whose statement runs in a child process, that a failing ENG_ASSERT
 * prints its function and line and then ends the process.
 */
#include <gtest/gtest.h>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "support/EngineTest.h"

class AssertTest : public gftest::EngineTest {};

TEST_F(AssertTest, DefaultHandlerLogsTheAssertionLineAndAborts) {
    if (!gftest::assertsEnabled()) GTEST_SKIP() << "assertions are compiled out in this build";
    EXPECT_DEATH(
        {
            eng::setLogSink(nullptr);
            eng::setAssertHandler(nullptr);
            ENG_ASSERT(1 + 1 == 3, "arithmetic");
        },
        "function:.*line:[0-9]+");
}
