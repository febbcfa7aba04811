/*
 * Brings the engine to a known state around each test and drives it by hand. SetUp installs the
 * log sink, the assert handler and the manual clock, resets the singletons and starts an empty
 * scene; the advance helpers then move that clock and run the director's loop frame by frame.
 * Touches and the back key go straight to the director's dispatchers, without running a frame.
 * TearDown resets the engine while the hooks are still in place and removes them last.
 */
#include "support/EngineTest.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"

namespace gftest {

namespace {

std::mutex logMutex;
std::vector<std::string> capturedLog;

// Outside a ScopedAssertThrows a failed assertion fails the test and the code goes on.
void failTest(const char* expression, const char* message, const char* file, const char* function, int line) {
    ADD_FAILURE_AT(file, line) << "ENG_ASSERT(" << expression << ") failed in " << function << ": "
                               << (message ? message : "");
}

// The exception leaves through the engine code that asserted, so nothing after the failed
// assertion runs there.
void throwAssert(const char* expression, const char*, const char*, const char*, int) {
    throw AssertionFailure{expression};
}

void resetEngine() {
    eng::Director::reset();
    eng::NotificationCenter::reset();
    eng::UserDefault::reset();
    eng::FileUtils::reset();
    // Drained last, so that objects the resets above leave in the pool are released too.
    eng::AutoreleasePool::getInstance()->drain();
}

}  // namespace

StubGLView* StubGLView::create(float w, float h) {
    auto* v = new StubGLView();
    v->setFrameSize(w, h);
    v->autorelease();
    return v;
}

void EngineTest::SetUp() {
    {
        std::lock_guard<std::mutex> lock(logMutex);
        capturedLog.clear();
    }
    // Recorded and still printed, so a failing test shows its log.
    eng::setLogSink([](const char* line) {
        capturedLog.emplace_back(line);
        std::fprintf(stderr, "%s\n", line);
    });
    eng::setAssertHandler(&failTest);
    eng::Clock::set(&clock_);
    resetEngine();
    // Set after the reset of FileUtils, which would otherwise discard the root and the writable
    // path.
    eng::FileUtils::getInstance()->setResourceRoot(GLYPHFALL_RESOURCES_DIR);
    eng::FileUtils::getInstance()->setWritablePath(dir_.path());
    auto* d = director();
    d->setFixedDeltaTime(kFrame);
    d->runWithScene(eng::Scene::create());
}

void EngineTest::TearDown() {
    resetEngine();
    // clock_ is a member of this fixture, so the engine must let go of it before the fixture is
    // destroyed.
    eng::Clock::set(nullptr);
    eng::setAssertHandler(nullptr);
    eng::setLogSink(nullptr);
}

// dt holds for this call only: the step set before is put back at the end. advanceFrames(3, 0.5)
// moves the clock by 1.5 s in three steps.
void EngineTest::advanceFrames(int n, double dt) {
    auto* d = director();
    double previous = d->getFixedDeltaTime();
    d->setFixedDeltaTime(dt);
    for (int i = 0; i < n; ++i) {
        clock_.advance(dt);
        d->mainLoop();
    }
    d->setFixedDeltaTime(previous);
}

void EngineTest::advanceSeconds(double seconds) {
    // The quotient need not be exact in floating point: 0.2 s must give 12 frames, and truncating
    // 11.999 would give 11. Less than half a frame runs none.
    advanceFrames(static_cast<int>(std::lround(seconds / kFrame)));
}

eng::Director* EngineTest::director() const {
    return eng::Director::getInstance();
}
eng::Scene* EngineTest::scene() const {
    return director()->getRunningScene();
}

eng::Touch* EngineTest::touchBegin(eng::Vec2 p, int64_t id) {
    return director()->getTouchDispatcher()->touchBegan(id, director()->convertToUI(p));
}
eng::Touch* EngineTest::touchMove(eng::Vec2 p, int64_t id) {
    return director()->getTouchDispatcher()->touchMoved(id, director()->convertToUI(p));
}
eng::Touch* EngineTest::touchEnd(eng::Vec2 p, int64_t id) {
    return director()->getTouchDispatcher()->touchEnded(id, director()->convertToUI(p));
}
eng::Touch* EngineTest::touchCancel(eng::Vec2 p, int64_t id) {
    return director()->getTouchDispatcher()->touchCancelled(id, director()->convertToUI(p));
}
void EngineTest::tap(eng::Vec2 p, int64_t id) {
    touchBegin(p, id);
    touchEnd(p, id);
}
void EngineTest::pressBack() {
    director()->getKeyDispatcher()->dispatchBackClicked();
}

const std::vector<std::string>& EngineTest::logLines() const {
    return capturedLog;
}

bool EngineTest::logContains(const std::string& fragment) const {
    for (const auto& line : capturedLog)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

ScopedAssertThrows::ScopedAssertThrows()
    : previous_(reinterpret_cast<void*>(eng::setAssertHandler(&throwAssert))) {}
// Puts back whatever handler was there, so scopes may nest: the inner one restores throwAssert,
// the outer one failTest.
ScopedAssertThrows::~ScopedAssertThrows() {
    eng::setAssertHandler(reinterpret_cast<eng::AssertHandler>(previous_));
}

bool assertsEnabled() {
    return ENG_ASSERTS_ENABLED != 0;
}

}  // namespace gftest
