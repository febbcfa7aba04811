/*
 * Drives the game one frame at a time and owns the change from one scene to the next. mainLoop()
 * measures the frame, swaps in a waiting scene, steps the scheduler and then the actions, draws,
 * and drains the autorelease pool. Scene changes meet in setNextScene(), which takes the old scene
 * out before the new one enters. end() shuts the run down, while reset() also clears the scheduler
 * and actions and restores the starting values.
 */
#include "engine/director/Director.h"

#include "engine/base/Assert.h"
#include "engine/base/Clock.h"
#include "engine/core/GameThread.h"
#include "engine/core/Scheduler.h"
#include "engine/input/GLView.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRenderer.h"

namespace eng {

Director* Director::getInstance() {
    static Director* director = new Director();
    return director;
}

// These pointers are kept for good, so resetting must empty the objects in place and not replace
// them.
Director::Director()
    : scheduler_(Scheduler::getInstance()),
      actionManager_(ActionManager::getInstance()),
      touchDispatcher_(TouchDispatcher::getInstance()),
      keyDispatcher_(KeyDispatcher::getInstance()) {}

void Director::reset() {
    getInstance()->resetState();
}

void Director::resetState() {
    nextScene_ = nullptr;
    // The scene leaves before the registrations below are cleared, so whatever its onExit() or
    // cleanup() still schedules is cleared with them.
    if (runningScene_) {
        if (runningScene_->isRunning()) runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_ = nullptr;
    }
    Scheduler::reset();
    actionManager_->removeAllActions();
    TouchDispatcher::reset();
    keyDispatcher_->removeAllDelegates();
    GLView::setCurrent(nullptr);
    drawHook_ = nullptr;
    drawingSkipped_ = false;
    animationInterval_ = 1.0 / 60;
    fixedDelta_ = 0;
    gameTime_ = 0;
    lastMicros_ = -1;
    deltaTime_ = 0;
    totalFrames_ = 0;
    paused_ = false;
    animating_ = true;
    ended_ = false;
    // Comes last so that objects autoreleased during the steps above are let go before reset
    // returns.
    AutoreleasePool::getInstance()->drain();
}

// ---- View and sizes

void Director::setOpenGLView(GLView* view) {
    GLView::setCurrent(view);
}
GLView* Director::getOpenGLView() const {
    return GLView::getCurrent();
}

Size Director::getWinSize() const {
    return GLView::getCurrentDesignSize();
}
Size Director::getVisibleSize() const {
    GLView* view = GLView::getCurrent();
    return view ? view->getVisibleSize() : getWinSize();
}
Vec2 Director::getVisibleOrigin() const {
    GLView* view = GLView::getCurrent();
    return view ? view->getVisibleOrigin() : Vec2{};
}

Vec2 Director::convertToGL(Vec2 p) const {
    return GLView::convertViewToGL(p);
}
Vec2 Director::convertToUI(Vec2 p) const {
    return GLView::convertGLToView(p);
}

void Director::installRendererDrawHook() {
    // The view is looked up at each draw, not captured, so a later setOpenGLView() takes effect
    // without installing the hook again.
    setDrawHook([](Scene* scene) { renderScene(scene, GLView::getCurrent()); });
}

// ---- Scenes

void Director::runWithScene(Scene* scene) {
    ENG_ASSERT(scene, "runWithScene(nullptr)");
    if (!scene) return;
    // A scene already running is ended first, at once.
    nextScene_ = scene;
    setNextScene();
}

// With no running scene there is nothing to wait for and the scene starts at once. Otherwise it
// waits for the next mainLoop(), and of several calls before that the last one wins.
void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    nextScene_ = scene;
}

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(nextScene_);
    // Emptied before any scene callback runs, so a replaceScene() made from onExit() or onEnter()
    // stays queued for the next frame.
    nextScene_ = nullptr;
    if (runningScene_ == next) return;
    if (runningScene_) {
        if (runningScene_->isRunning()) runningScene_->onExit();
        runningScene_->cleanup();
    }
    // Set before onEnter() so that getRunningScene() already gives the new scene inside it.
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

// ---- Loop

void Director::computeDeltaTime() {
    long long now = Clock::get()->nowMicros();
    double dt;
    if (fixedDelta_ > 0)
        dt = fixedDelta_;
    else if (lastMicros_ < 0)
        dt = 0;
    else
        dt = static_cast<double>(now - lastMicros_) / 1e6;
    // Updated under a fixed step as well, so going back to the clock does not count the time in
    // between as one long frame.
    lastMicros_ = now;
    // A clock that steps backwards gives 0, not a negative step. A gap of 20000 microseconds gives
    // 0.02.
    deltaTime_ = dt > 0 ? static_cast<float>(dt) : 0.0f;
}

void Director::mainLoop() {
    setGameLoopThread();
    if (!animating_) {
        AutoreleasePool::getInstance()->drain();
        return;
    }
    computeDeltaTime();
    // Swapping before the update lets the new scene take part in this whole frame. A
    // replaceScene() from a callback below waits, and this frame still draws the old scene.
    if (nextScene_) setNextScene();

    if (paused_) {
        // computeDeltaTime() has already moved lastMicros_ on, so the time spent paused does not
        // show up in the first frame after resume().
        deltaTime_ = 0;
        scheduler_->runFunctionsFromMainThread();
    } else {
        scheduler_->update(deltaTime_);
        actionManager_->update(deltaTime_);
        // Adds the unscaled delta; the scheduler's time scale does not slow game time.
        gameTime_ += deltaTime_;
    }

    // The scene is tested again here because a callback above may have called end(), which clears
    // it.
    if (runningScene_ && drawHook_ && !drawingSkipped_) drawHook_(runningScene_.get());
    ++totalFrames_;
    AutoreleasePool::getInstance()->drain();
}

void Director::startAnimation() {
    animating_ = true;
    lastMicros_ = -1;  // the first frame after a stop does not count the time spent stopped
}

void Director::stopAnimation() {
    // Called from inside a frame, this lets the frame finish; the next mainLoop() returns early.
    animating_ = false;
}

void Director::end() {
    stopAnimation();
    // startAnimation() does not lower this flag; reset() does.
    ended_ = true;
    nextScene_ = nullptr;
    if (runningScene_) {
        if (runningScene_->isRunning()) runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_ = nullptr;
    }
    TouchDispatcher::reset();
    keyDispatcher_->removeAllDelegates();
    if (GLView* view = GLView::getCurrent()) {
        // Must precede setCurrent(nullptr), which gives up the reference that keeps the current
        // view alive.
        view->end();
        GLView::setCurrent(nullptr);
    }
    AutoreleasePool::getInstance()->drain();
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

}  // namespace eng
