#pragma once
// The engine test fixture: a clean director on a manual clock with a fixed frame step, a running
// scene, a temporary writable folder, and the build's generated resources as the resource root. Every engine
// singleton is reset before and after each test, so cases do not see each other.
//
//   class MyTest : public gftest::EngineTest {};
//   TEST_F(MyTest, MovesInTwelveFrames) {
//       auto* n = eng::Node::create();
//       scene()->addChild(n);
//       n->runAction(eng::MoveBy::create(0.2f, {100, 0}));
//       advanceFrames(12);
//       EXPECT_EQ(n->getPosition(), eng::Vec2(100, 0));
//   }

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/input/GLView.h"
#include "support/TempDir.h"

namespace eng {
class Director;
class Scene;
class Touch;
}  // namespace eng

namespace gftest {

// A GL view without a surface: sizes and input only. swapBuffers counts its calls.
class StubGLView : public eng::GLView {
public:
    static StubGLView* create(float frameWidth, float frameHeight);
    bool isOpenGLReady() override { return true; }
    void makeCurrent() override {}
    void swapBuffers() override { ++swaps; }
    void pollEvents() override {}
    void end() override {}
    int swaps = 0;
};

class EngineTest : public testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60;

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs n frames of dt seconds each (the clock advances by dt before each frame).
    void advanceFrames(int n, double dt = kFrame);
    // Runs frames of kFrame until `seconds` have passed (rounded to whole frames).
    void advanceSeconds(double seconds);

    eng::Director* director() const;
    // The running scene, created for every test.
    eng::Scene* scene() const;
    eng::ManualClock& clock() { return clock_; }
    const TempDir& writableDir() const { return dir_; }

    // One finger, in GL design coordinates, through the director's touch dispatcher.
    eng::Touch* touchBegin(eng::Vec2 glPoint, int64_t id = 0);
    eng::Touch* touchMove(eng::Vec2 glPoint, int64_t id = 0);
    eng::Touch* touchEnd(eng::Vec2 glPoint, int64_t id = 0);
    eng::Touch* touchCancel(eng::Vec2 glPoint, int64_t id = 0);
    // A tap: begin and end at the same point.
    void tap(eng::Vec2 glPoint, int64_t id = 0);
    void pressBack();

    // Log lines written since the test started (they are still printed to standard error).
    const std::vector<std::string>& logLines() const;
    bool logContains(const std::string& fragment) const;

private:
    eng::ManualClock clock_{1'000'000'000};
    TempDir dir_;
};

// Makes failed ENG_ASSERTs throw AssertionFailure for the scope's lifetime, so a test can say
// EXPECT_THROW(node->addChild(nullptr), gftest::AssertionFailure). Without asserts compiled in,
// nothing throws; check gftest::assertsEnabled() first.
struct AssertionFailure {
    std::string expression;
};
class ScopedAssertThrows {
public:
    ScopedAssertThrows();
    ~ScopedAssertThrows();

private:
    void* previous_;
};
bool assertsEnabled();

}  // namespace gftest
