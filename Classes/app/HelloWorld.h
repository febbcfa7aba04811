#pragma once
// The main layer of the one scene the game runs: it holds the three containers (built by the game
// controller) and the background, opens the home screen, routes the touch manager's clicks and
// gestures to the running battle, credits gold from the store and the offer wall, re-reports
// unlocked achievements after each game-service login, and runs the per-frame heartbeat (deferred
// save, the controller's tick, the trail-canvas rebuild after a return from the background).
// Game-loop thread only.

#include <functional>

#include "engine/base/base.h"
#include "engine/scene/scene.h"
#include "game/GameShell.h"

class CTouchManager;
class CustomerLayer;

class HelloWorld : public eng::Layer, public GameShell {
public:
    // A new scene with the main layer and, above it, the touch manager.
    static eng::Scene* scene();
    ENG_CREATE_FUNC(HelloWorld)
    ~HelloWorld() override;
    bool init() override;

    // Opens the home screen, then removes the running battle, if any; when the home screen does
    // not open, logs it and leaves the battle as it was.
    bool showHomeView() override;

    // The touch manager's callbacks.
    void ClickCallBack(int kind, eng::Point* location);
    void GestureCallBack(int kind, float score);

    // Notification handlers; each checks the object's type.
    void buyGoldSucc(eng::Ref* object);
    void getFreeGoldSucc(eng::Ref* object);
    void googleServerLoginSucc(eng::Ref* object);

    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override { return true; }
    void keyBackClicked() override;

    CTouchManager* getTouchManager() override { return touchManager_; }

    // Replaces how the home screen opens (tests): the opener puts it on the stage and returns it, or
    // returns null. Without one HomeView::open() opens it. A home screen that does not open is
    // reported (logged) and the game goes on with the background alone.
    using HomeViewOpener = std::function<CustomerLayer*()>;
    static void setHomeViewOpener(HomeViewOpener opener);

    static constexpr int kTouchPriority = -1;

private:
    HelloWorld() = default;
    void regeditListeners();
    // Starts decoding the pictures the start shows, on worker threads: the background and the home
    // screen's sheet. The other sprite sheets (the battle's) are read now and decoded from the
    // second frame on (update); every sheet's frames join the cache when first asked for.
    static void preloadPictures();

    CTouchManager* touchManager_ = nullptr;  // the scene's child
    int updates_ = 0;                        // counted up to 2
};
