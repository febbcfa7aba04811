#pragma once
// The shooter at the bottom of the battle screen: idles in a loop and plays its firing whenever a
// gesture launches missiles. Both run under kAnimTag, so a new firing cuts the one before short,
// and the idle loop comes back when a firing ends. Game-loop thread only.

#include "engine/scene/scene.h"

class PlayerView : public eng::Sprite {
public:
    static constexpr int kAnimTag = 1;

    // A new autoreleased shooter, already idling; null when its frames are missing.
    static PlayerView* createView();

    // Frames 1 .. 9 of "npc%04d.png", forever.
    void runNormalAnim();
    // "SHOOT.wav", frames 10 .. 15, then the idle loop again.
    void runFireAction();
    void fireCallBack(eng::Node* sender);
    // runFireAction(); the array is not used.
    void fire(eng::Array* targets);

private:
    PlayerView() = default;
};
