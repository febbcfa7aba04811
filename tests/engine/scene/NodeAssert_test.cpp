// A broken contract of a node reaches the handler that tests replace.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "support/EngineTest.h"

class AssertTest : public gftest::EngineTest {};

TEST_F(AssertTest, BrokenContractReachesTheReplaceableHandler) {
    if (!gftest::assertsEnabled()) GTEST_SKIP() << "assertions are compiled out in this build";
    gftest::ScopedAssertThrows throws;
    auto* parent = eng::Node::create();
    EXPECT_THROW(parent->addChild(nullptr), gftest::AssertionFailure);
}
