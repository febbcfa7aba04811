#pragma once
// The director runs the game loop: it steps the scheduler (core) and the action manager (scene),
// hands out them and the input dispatchers (input), holds the running scene, sets the view in
// use (GLView::setCurrent) and steps one frame per mainLoop():
//   clock -> scheduler (updates, timers, queued main-thread functions) -> actions
//         -> draw hook -> autorelease pool drain
// While paused, game time, scheduled updates, timers and actions stop; queued main-thread
// functions still run and drawing goes on. While the animation is stopped, mainLoop() only drains
// the pool. Game-loop thread only.

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class ActionManager;
class GLView;
class KeyDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
public:
    static Director* getInstance();

    // Ends the running scene (exit and cleanup), drops the view, the draw hook and every
    // registration, and restores the start-up state. The scheduler, action manager and dispatchers
    // stay the same objects (their own getInstance()). Tests call it between cases.
    static void reset();

    // ---- View and sizes
    // The view in use (GLView::getCurrent).
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const;
    // The design size: 720 x 1280 unless the view was given another.
    Size getWinSize() const;
    // The part of the design area that shows, in GL design coordinates.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // View coordinates (design units, origin top left, y down) to GL coordinates and back.
    Vec2 convertToGL(Vec2 viewPoint) const;
    Vec2 convertToUI(Vec2 glPoint) const;

    // ---- Scenes
    // Runs the scene at once: it enters the stage before this returns, after the scene that was
    // running (if any) has left it and been cleaned up.
    void runWithScene(Scene* scene);
    // Swaps the running scene at the start of the next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    // ---- Loop
    void mainLoop();
    // The host's frame pacing; 1/60 s by default.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }
    // With dt > 0 every frame lasts exactly dt, whatever the clock says (tests, headless runs);
    // 0 returns to the clock.
    void setFixedDeltaTime(double dt) { fixedDelta_ = dt; }
    double getFixedDeltaTime() const { return fixedDelta_; }

    // Ends the run: stops the loop, ends the running scene and releases the view (view->end()).
    // The host leaves its loop when isEnded() turns true.
    void end();
    bool isEnded() const { return ended_; }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Seconds of the last frame: the fixed step when one is set, else the clock's delta (0 for the
    // first frame); 0 while paused.
    float getDeltaTime() const { return deltaTime_; }
    // Game time: the sum of unpaused frame deltas since start or reset.
    double getGameTime() const { return gameTime_; }
    unsigned getTotalFrames() const { return totalFrames_; }

    // Draws the running scene and presents it (the hook swaps the view's buffers). Called every
    // frame that has a scene, paused or not.
    void setDrawHook(std::function<void(Scene*)> hook) { drawHook_ = std::move(hook); }
    // Installs the renderer's frame as the draw hook: renderScene onto the view in use.
    void installRendererDrawHook();
    // While set, frames run without the draw hook: nothing is drawn or presented (runs that need
    // no pictures). Cleared by reset().
    void setDrawingSkipped(bool skipped) { drawingSkipped_ = skipped; }
    bool isDrawingSkipped() const { return drawingSkipped_; }

    // The loop's parts, each its module's own process-wide object.
    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_; }
    KeyDispatcher* getKeyDispatcher() const { return keyDispatcher_; }

private:
    void resetState();
    Director();
    ~Director() = delete;  // lives for the whole process
    void computeDeltaTime();
    void setNextScene();

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    TouchDispatcher* touchDispatcher_;
    KeyDispatcher* keyDispatcher_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::function<void(Scene*)> drawHook_;
    bool drawingSkipped_ = false;
    double animationInterval_ = 1.0 / 60;
    double fixedDelta_ = 0;
    double gameTime_ = 0;
    long long lastMicros_ = -1;
    float deltaTime_ = 0;
    unsigned totalFrames_ = 0;
    bool paused_ = false;
    bool animating_ = true;
    bool ended_ = false;
};

}  // namespace eng
